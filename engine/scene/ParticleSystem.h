// A particle emitter: sparks, smoke and stars born around the node at a rate, moving with a speed
// and direction under gravity and radial / tangential acceleration, fading from a start to an end
// colour and size over their life.
//
// Read from our own JSON particle files (docs/formats/particles.md); each file is parsed once and
// kept. The simulation steps once per frame (scheduleUpdate, from onEnter on) by the frame's fixed step, and every
// random number comes from the cosmetic stream (engine::Random), so a fixed seed gives the same particles every run.
#pragma once

#include "base/RefPtr.h"
#include "render/Texture.h"
#include "scene/Node.h"

#include <array>
#include <string>
#include <vector>

namespace engine {

class ParticleSystem : public Node {
public:
    /// Implemented beside Renderer by renderers that can draw additively (the SDL one).
    class BlendingRenderer {
    public:
        virtual ~BlendingRenderer() = default;
        /// Additive (true) or normal alpha blending for what is drawn next; normal again at beginFrame.
        virtual void setAdditiveBlending(bool on) = 0;
    };

    /// Free: particles stay where they were born when the emitter moves; Relative: they move with it.
    enum class PositionType { Free, Relative };

    /// Largest particle count a file may ask for.
    static constexpr int kMaxParticles = 5000;

    /// Everything a particle file says. Times in seconds, lengths in points, angles in degrees
    /// (direction counter-clockwise from +x, spin clockwise), colours 0-255 per channel RGBA.
    struct Definition {
        int maxParticles = 100;
        float emissionRate = -1; ///< particles per second; -1: maxParticles / life
        float duration = -1;     ///< -1: emit forever
        float life = 1, lifeVariance = 0;
        float speed = 0, speedVariance = 0;
        float angle = 90, angleVariance = 0;
        Vec2 gravity;
        float radialAccel = 0, radialAccelVariance = 0;
        float tangentialAccel = 0, tangentialAccelVariance = 0;
        std::array<float, 4> startColor{255, 255, 255, 255}, startColorVariance{0, 0, 0, 0};
        std::array<float, 4> endColor{255, 255, 255, 0}, endColorVariance{0, 0, 0, 0};
        float startSize = 16, startSizeVariance = 0;
        float endSize = -1, endSizeVariance = 0; ///< -1: the start size all along
        float startSpin = 0, startSpinVariance = 0;
        bool hasEndSpin = false; ///< without an end spin a particle keeps its start spin
        float endSpin = 0, endSpinVariance = 0;
        Vec2 positionVariance;
        std::string texture; ///< picture name; "" draws soft round dots
        bool additive = false;
        PositionType positionType = PositionType::Free;
    };

    /// An emitter from `particleFile` (our JSON, whatever its extension), running from the next
    /// frame; null when the file is missing or malformed (reported once per file).
    static ParticleSystem* create(const std::string& particleFile);
    /// An emitter from an already parsed definition; handed to the release pool.
    static ParticleSystem* createWithDefinition(const Definition& definition);
    /// Parses the text of a particle file; false with `error` as "file:line:column: reason" or
    /// "file: json.path: reason". Never throws or crashes on hostile input.
    static bool parseDefinition(const std::string& text, const std::string& fileName, Definition& out, std::string& error);
    /// Forgets every parsed file (tests, or after the content changed).
    static void clearDefinitionCache();

    bool initWithDefinition(const Definition& definition);

    /// Removes the emitter from its parent once it stopped and its last particle died.
    void setAutoRemoveOnFinish(bool on) { autoRemove_ = on; }
    bool isAutoRemoveOnFinish() const { return autoRemove_; }
    /// Kills every particle and starts emitting again from time 0.
    void resetSystem();
    /// Stops emitting; living particles live out their life.
    void stopSystem();
    /// Whether it still emits.
    bool isActive() const { return active_; }
    /// Particles alive now.
    int getParticleCount() const { return int(particles_.size()); }
    /// What the emitter was made from (with any later setDuration / setPositionType).
    const Definition& getDefinition() const { return def_; }
    /// Seconds to emit (-1 forever), counted from the last reset.
    void setDuration(float seconds) { def_.duration = seconds; }
    /// Free or relative particles from now on.
    void setPositionType(PositionType type) { def_.positionType = type; }
    /// The picture each particle shows (owned by the emitter).
    Texture* getTexture() const { return texture_.get(); }

    /// One particle as drawn: centre (design points in the world for Free, in the node for
    /// Relative), size in points, spin in degrees, colour 0-255.
    struct Particle {
        Vec2 origin;   ///< where the emitter was at birth (Free) or (0, 0)
        Vec2 offset;   ///< from the origin
        Vec2 velocity; ///< points per second
        float radialAccel = 0, tangentialAccel = 0;
        std::array<float, 4> color{}, deltaColor{};
        float size = 0, deltaSize = 0;
        float spin = 0, deltaSpin = 0;
        float timeToLive = 0;
        Vec2 position() const { return origin + offset; }
    };
    /// The living particles, valid until the next update.
    const std::vector<Particle>& particles() const { return particles_; }

    void onEnter() override;
    void update(float dt) override;
    void draw(Renderer& renderer, const RenderState& state) override;
    const char* className() const override { return "ParticleSystem"; }

protected:
    ParticleSystem() = default;

private:
    void emit(Vec2 origin);

    Definition def_;
    RefPtr<Texture> texture_;
    std::vector<Particle> particles_;
    float emitBudget_ = 0;
    float elapsed_ = 0;
    bool active_ = true;
    bool autoRemove_ = false;
};

} // namespace engine
