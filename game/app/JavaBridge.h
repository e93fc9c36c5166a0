// The two notifications the game sends to the Android host when it pauses and resumes.
//
// On desktop both do nothing; tests install a recording form; the Android form (JNI) is
// built only with ZQV_ANDROID.
#pragma once

#include <memory>
#include <string>
#include <vector>

class JavaBridge {
public:
    virtual ~JavaBridge() = default;
    /// The host's "BrivoOnPause".
    virtual void onPause() {}
    /// The host's "BrivoOnResume".
    virtual void onResume() {}

    /// The bridge in use (the desktop no-op unless another one was installed).
    static JavaBridge& current();
    /// Installs `bridge`; null restores the platform's default.
    static void install(std::unique_ptr<JavaBridge> bridge);
};

/// Writes down every notification (tests).
class RecordingJavaBridge : public JavaBridge {
public:
    void onPause() override { calls.emplace_back("BrivoOnPause"); }
    void onResume() override { calls.emplace_back("BrivoOnResume"); }
    std::vector<std::string> calls;
};
