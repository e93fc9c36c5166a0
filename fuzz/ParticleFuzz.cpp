// Fuzzes the particle-file loader: parses the input as a particle file and, when it parses, runs
// an emitter of it for a few frames and draws it, so every accepted value is exercised.
#include "base/ReleasePool.h"
#include "render/Renderer.h"
#include "scene/ParticleSystem.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace {

// Touches what the emitter draws so out-of-range transforms would show up under the sanitizers.
class CheckingRenderer : public engine::Renderer {
public:
    void drawTexture(const engine::Texture&, const engine::Rect& source, const engine::Size& size, const engine::AffineTransform& world,
                     engine::Color4B tint, bool, bool) override {
        sum += source.size.width + size.width + world.a + world.tx + float(tint.a);
    }
    float sum = 0;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    engine::ParticleSystem::Definition definition;
    std::string error;
    if (!engine::ParticleSystem::parseDefinition(text, "fuzz.plist", definition, error)) {
        if (error.empty()) __builtin_trap(); // a failure always says why
        return 0;
    }
    definition.texture.clear(); // no file look-ups: draw the built-in dot
    if (engine::ParticleSystem* p = engine::ParticleSystem::createWithDefinition(definition)) {
        CheckingRenderer renderer;
        engine::RenderState state;
        for (int frame = 0; frame < 8; ++frame) {
            p->update(1.0f / 60.0f);
            p->draw(renderer, state);
        }
        p->stopSystem();
        p->update(1.0f / 60.0f);
    }
    engine::ReleasePool::shared().drain();
    return 0;
}
