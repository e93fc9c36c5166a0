// Sound over SDL2_mixer: looping background music and effects on a pool of channels.
//
// Files (mp3, ogg, wav) resolve through FileUtils and are recognised by their contents, not their
// names. A missing file stays silent: the first one missing gives one info line, the others a
// debug line each (--verbose); an unreadable file gives one error naming it. With blips on, an
// effect whose file is missing plays a short tone whose pitch comes from its name, so testers
// still hear the cue. Gain maps to channel volume and pan
// to SDL_mixer panning; pitch is ignored (SDL_mixer cannot resample per channel).
#pragma once

#include "audio/AudioBackend.h"

#include <map>
#include <memory>
#include <set>
#include <string>

struct Mix_Chunk;
typedef struct _Mix_Music Mix_Music;

namespace engine {

class SdlAudioBackend : public AudioBackend {
public:
    static constexpr int kChannels = 24;

    /// Opens the audio device; null (after one info line) when there is none, e.g. on CI. What the
    /// sound library prints on the way (ALSA's complaints without a sound card) is kept off the
    /// terminal.
    static std::unique_ptr<SdlAudioBackend> open(bool blips);
    ~SdlAudioBackend() override;
    SdlAudioBackend(const SdlAudioBackend&) = delete;
    SdlAudioBackend& operator=(const SdlAudioBackend&) = delete;

    void preloadMusic(const std::string& file) override;
    void playMusic(const std::string& file, bool loop) override;
    void stopMusic(bool release) override;
    void pauseMusic() override;
    void resumeMusic() override;
    void preloadEffect(const std::string& file) override;
    unsigned playEffect(const std::string& file, bool loop, float pitch, float pan, float gain) override;
    void stopAllEffects() override;
    void unloadEffect(const std::string& file) override;
    void setVolumes(float music, float effects) override;
    const char* name() const override { return "sdl-mixer"; }

    /// The tone played for an effect named `file` when its file is missing: 16-bit mono WAV bytes.
    static std::string blipWav(const std::string& file);

private:
    explicit SdlAudioBackend(bool blips) : blips_(blips) {}
    Mix_Chunk* chunkFor(const std::string& file);
    Mix_Music* musicFor(const std::string& file);
    void reportUnreadable(const std::string& file, const char* what);
    void reportMissing(const std::string& file);

    bool blips_ = false;
    float effectVolume_ = 1;
    bool missingReported_ = false;
    std::map<std::string, Mix_Chunk*> chunks_; ///< null entries: known to be silent
    std::string musicFile_;
    Mix_Music* music_ = nullptr;
    std::set<std::string> reported_;
};

} // namespace engine
