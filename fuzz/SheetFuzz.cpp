// Fuzzes the sprite-sheet and placeholder-catalog loaders.
#include "base/ReleasePool.h"
#include "cache/PlaceholderCatalog.h"
#include "cache/SpriteFrameCache.h"
#include "cache/TextureCache.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    std::string error;
    engine::PlaceholderCatalog catalogue;
    // Both loaders get the same text; either may reject it, and the run goes on regardless.
    bool catalogOk = catalogue.loadFromText(text, "placeholders.json", error);
    size_t pictures = catalogOk ? catalogue.size() : 0;
    engine::SpriteFrameCache& frames = engine::SpriteFrameCache::shared();
    bool sheetOk = frames.addSpriteFramesWithText(text, "fuzz.plist", "", error);
    size_t count = frames.size();
    // The frame and texture caches are process-wide, so they are emptied here to keep one input
    // from affecting the next.
    frames.removeSpriteFrames();
    engine::TextureCache::shared().removeAllTextures();
    engine::PlaceholderCatalog::shared().reset();
    engine::ReleasePool::shared().drain(); // what a frame would free
    // Folding the results into the return value keeps them used; it is 0 unless the sum equals the
    // largest size_t.
    return (pictures + count + (sheetOk ? 1 : 0)) == size_t(-1) ? 1 : 0;
}
