/*
 * Forwards pause and resume to static Java methods, looking up the class and method afresh on each
 * call.
 */
#include "app/android/AndroidJavaBridge.h"

#include <jni.h>

// Set by the library's JNI_OnLoad (the Android start-up); null until then.
JavaVM* zqvJavaVm = nullptr;

namespace {

constexpr const char* kHostClass = "vostrale/smsPack/JniTestHelper";

void callStatic(const char* method) {
    if (!zqvJavaVm) return;
    JNIEnv* env = nullptr;
    // GetEnv succeeds only on a thread attached to the VM; from another the call is dropped.
    if (zqvJavaVm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_4) != JNI_OK || !env) return;
    jclass cls = env->FindClass(kHostClass);
    if (!cls) {
        env->ExceptionClear();
        return;
    }
    jmethodID id = env->GetStaticMethodID(cls, method, "()V");
    if (id) {
        env->CallStaticVoidMethod(cls, id);
    }
    // Clears a failed lookup's error or whatever the Java method threw, so no exception stays
    // pending.
    env->ExceptionClear();
    env->DeleteLocalRef(cls);
}

} // namespace

void AndroidJavaBridge::onPause() { callStatic("BrivoOnPause"); }
void AndroidJavaBridge::onResume() { callStatic("BrivoOnResume"); }
