/*
 * Holds the bridge in a function-local static, built for the platform on first use and replaced by
 * install().
 */
#include "app/JavaBridge.h"

#ifdef ZQV_ANDROID
#include "app/android/AndroidJavaBridge.h"
#endif

namespace {

std::unique_ptr<JavaBridge> makeDefault() {
#ifdef ZQV_ANDROID
    return std::make_unique<AndroidJavaBridge>();
#else
    return std::make_unique<JavaBridge>();
#endif
}

std::unique_ptr<JavaBridge>& slot() {
    static std::unique_ptr<JavaBridge> bridge = makeDefault();
    return bridge;
}

} // namespace

JavaBridge& JavaBridge::current() { return *slot(); }

// Replacing destroys the old bridge, so don't keep a reference from current() across this.
void JavaBridge::install(std::unique_ptr<JavaBridge> bridge) { slot() = bridge ? std::move(bridge) : makeDefault(); }
