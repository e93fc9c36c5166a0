// The JNI form of the bridge: static void methods of the host class, looked up by name and
// signature; a class or method that cannot be found is skipped silently. Built only for Android.
#pragma once

#include "app/JavaBridge.h"

class AndroidJavaBridge : public JavaBridge {
public:
    void onPause() override;
    void onResume() override;
};
