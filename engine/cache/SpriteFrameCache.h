// Sprite frames by name, registered from sprite-sheet descriptions (format in docs/formats.md).
//
// A sheet names its texture and its frames' rectangles. When the sheet's texture has no image
// file (placeholder content), each frame is drawn from its own placeholder instead, so frames
// stay tellable apart.
#pragma once

#include "base/RefPtr.h"
#include "cache/SpriteFrame.h"

#include <map>
#include <string>
#include <utility>
#include <vector>

namespace engine {

class SpriteFrameCache {
public:
    /// The process-wide cache.
    static SpriteFrameCache& shared();

    /// Registers every frame of the sheet description `sheetFile`, whose pixels are `textureFile`
    /// (or, when empty, the texture the sheet names). False with one message naming the file and
    /// the reason when the description is missing or malformed.
    bool addSpriteFramesWithFile(const std::string& sheetFile, const std::string& textureFile = "");
    /// The same from text (validator and tests).
    bool addSpriteFramesWithText(const std::string& text, const std::string& sheetFile, const std::string& textureFile,
                                 std::string& error);
    /// What a sheet description says, checked but not registered.
    struct SheetDescription {
        std::string texture; ///< "" when the description names none
        std::vector<std::pair<std::string, Rect>> frames;
    };
    /// Parses and checks a sheet description (the validator uses it too); false with `error`.
    static bool parseSheet(const std::string& text, const std::string& sheetFile, SheetDescription& out, std::string& error);
    void addSpriteFrame(SpriteFrame* frame, const std::string& name);
    /// The frame, or null (reported once).
    SpriteFrame* getSpriteFrameByName(const std::string& name);
    bool hasSpriteFrame(const std::string& name) const { return frames_.count(name) != 0; }
    void removeSpriteFrames() { frames_.clear(); }
    size_t size() const { return frames_.size(); }

private:
    std::map<std::string, RefPtr<SpriteFrame>> frames_;
};

} // namespace engine
