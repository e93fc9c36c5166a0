// The particle burst.
#include "field/bullet_explode1.h"

#include "base/Create.h"
#include "base/Log.h"
#include "files/FileUtils.h"

using namespace engine;

namespace {
// Builds a particle system from a definition file and removes it on a timer. init reads at most 1
// << 20 = 1,048,576 bytes, parses them and only then sets up the particles, so an unreadable or
// malformed file makes init fail.
constexpr size_t kMaxParticleFileBytes = 1u << 20;
}

bullet_explode1* bullet_explode1::create(const Vec2& position, const std::string& file) {
    return initAndAutorelease(new bullet_explode1(position, file));
}

bool bullet_explode1::init() {
    auto text = FileUtils::shared().getStringFromFile(file_, kMaxParticleFileBytes);
    if (!text) return false;
    Definition definition;
    std::string error;
    if (!parseDefinition(*text, file_, definition, error)) {
        logError(error);
        return false;
    }
    if (!initWithDefinition(definition)) return false;
    setPosition(position_);
    // The timer alone ends the burst, whether or not particles are still alive.
    scheduleOnce(&bullet_explode1::removeSelf, 1.0f);
    return true;
}

void bullet_explode1::removeSelf(float) {
    removeFromParentAndCleanup(true);
}
