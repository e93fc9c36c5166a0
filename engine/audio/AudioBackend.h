// What plays sounds: the SDL mixer on desktop, nothing (null), or a recorder for tests.
#pragma once

#include <string>

namespace engine {

class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    virtual void preloadMusic(const std::string& file) {}
    virtual void playMusic(const std::string& file, bool loop) {}
    /// Stops the music; with `release` its data is freed too.
    virtual void stopMusic(bool release) {}
    virtual void pauseMusic() {}
    virtual void resumeMusic() {}
    virtual void preloadEffect(const std::string& file) {}
    /// Returns an id for the playing effect (0 when none).
    virtual unsigned playEffect(const std::string& file, bool loop, float pitch, float pan, float gain) { return 0; }
    virtual void stopAllEffects() {}
    virtual void unloadEffect(const std::string& file) {}
    /// Volumes from 0 to 1: the music's, and a factor on every effect's gain.
    virtual void setVolumes(float music, float effects) {}
    virtual const char* name() const { return "null"; }
};

} // namespace engine
