// An audio backend that plays nothing and writes down every call with its frame, for tests.
#pragma once

#include "audio/AudioBackend.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace engine {

class RecordingAudioBackend : public AudioBackend {
public:
    enum class Kind { PreloadMusic, PlayMusic, StopMusic, PauseMusic, ResumeMusic, PreloadEffect, PlayEffect, StopAllEffects };
    struct Call {
        Kind kind;
        std::string file;
        uint64_t frame;
        bool loop = false;
    };

    /// `frameClock` tells the current frame number (the director's by default).
    explicit RecordingAudioBackend(std::function<uint64_t()> frameClock = {});

    void preloadMusic(const std::string& file) override { record(Kind::PreloadMusic, file); }
    void playMusic(const std::string& file, bool loop) override;
    void stopMusic(bool release) override;
    void pauseMusic() override;
    void resumeMusic() override;
    void preloadEffect(const std::string& file) override { record(Kind::PreloadEffect, file); }
    unsigned playEffect(const std::string& file, bool loop, float pitch, float pan, float gain) override;
    void stopAllEffects() override { record(Kind::StopAllEffects, ""); }
    const char* name() const override { return "recording"; }

    const std::vector<Call>& calls() const { return calls_; }
    void clear() { calls_.clear(); }
    /// Effects played in frames [from, to], in order.
    std::vector<std::string> effectsPlayedBetween(uint64_t from, uint64_t to) const;
    /// How many times `file` was played as an effect.
    int timesPlayed(const std::string& file) const;
    /// The music file playing now (not paused), or "".
    std::string currentMusic() const { return musicPaused_ ? "" : music_; }
    bool isMusicPlaying() const { return !music_.empty() && !musicPaused_; }
    bool isMusicPaused() const { return musicPaused_; }

private:
    void record(Kind kind, const std::string& file, bool loop = false);
    std::function<uint64_t()> clock_;
    std::vector<Call> calls_;
    std::string music_;
    bool musicPaused_ = false;
    unsigned nextId_ = 1;
};

} // namespace engine
