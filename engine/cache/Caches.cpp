// SpriteFrame, Animation and their caches.
#include "base/Log.h"
#include "cache/AnimationCache.h"
#include "cache/PlaceholderCatalog.h"
#include "cache/SpriteFrameCache.h"
#include "cache/TextureCache.h"
#include "data/JsonDocument.h"
#include "data/JsonReader.h"
#include "files/FileUtils.h"

namespace engine {

SpriteFrame* SpriteFrame::create(Texture* texture, const Rect& rect) {
    auto* f = new SpriteFrame();
    f->texture_ = texture;
    f->rect_ = rect;
    // The construction reference goes to the release pool, so a caller that wants the frame beyond
    // the next drain must retain it.
    f->autorelease();
    return f;
}

Animation* Animation::create(const std::vector<SpriteFrame*>& frames, float delayPerUnit, unsigned loops) {
    auto* a = new Animation();
    for (SpriteFrame* f : frames) {
        // Null entries, such as failed lookups by name, are skipped and shorten the animation:
        // four frames with one null at 0.1 s each last 0.3 s.
        if (f) a->frames_.pushBack(f);
    }
    a->delay_ = delayPerUnit;
    a->loops_ = loops;
    a->autorelease();
    return a;
}

AnimationCache& AnimationCache::shared() {
    static AnimationCache cache;
    return cache;
}

Animation* AnimationCache::getAnimation(const std::string& name) {
    // find() rather than operator[] keeps a failed lookup from inserting an empty entry. The
    // pointer returned on success is borrowed: the cache's reference keeps it alive until the name
    // is replaced or removed.
    auto it = animations_.find(name);
    if (it == animations_.end()) {
        FileUtils::shared().reportMissing("animation:" + name, "frame animation not registered");
        return nullptr;
    }
    return it->second.get();
}

SpriteFrameCache& SpriteFrameCache::shared() {
    static SpriteFrameCache cache;
    return cache;
}

void SpriteFrameCache::addSpriteFrame(SpriteFrame* frame, const std::string& name) {
    // Null is dropped here, so it cannot replace a frame already registered under the name. A
    // second frame with the same name does replace the first.
    if (frame) frames_[name] = frame;
}

SpriteFrame* SpriteFrameCache::getSpriteFrameByName(const std::string& name) {
    auto it = frames_.find(name);
    if (it == frames_.end()) {
        FileUtils::shared().reportMissing("frame:" + name, "sprite frame not registered by any sheet");
        return nullptr;
    }
    return it->second.get();
}

bool SpriteFrameCache::addSpriteFramesWithFile(const std::string& sheetFile, const std::string& textureFile) {
    auto text = FileUtils::shared().getStringFromFile(sheetFile, JsonDocument::kMaxBytes);
    if (!text) return false;
    std::string error;
    // The text version hands its error back to the caller; this file version logs it and returns
    // only success or failure.
    if (!addSpriteFramesWithText(*text, sheetFile, textureFile, error)) {
        logError(error);
        return false;
    }
    return true;
}

// Turns the JSON text into names and rectangles without touching any cache or picture. On failure
// `out` may already hold the frames read before the bad one, so callers use it only when this
// returns true.
bool SpriteFrameCache::parseSheet(const std::string& text, const std::string& sheetFile, SheetDescription& out,
                                  std::string& error) {
    JsonDocument doc;
    if (!doc.parse(text, sheetFile)) {
        error = doc.error();
        return false;
    }
    JsonReader r(sheetFile, error);
    const auto& root = doc.root();
    if (!r.object(root, "$")) return false;
    const auto* frames = JsonReader::find(root, "frames");
    if (!frames || !frames->IsObject()) return r.fail("frames", "expected an object of frames");
    out = {};
    if (const auto* texture = JsonReader::find(root, "texture")) {
        if (!texture->IsString()) return r.fail("texture", "expected the sheet's picture name");
        out.texture = texture->GetString();
    }
    for (const auto& entry : frames->GetObject()) {
        // Passing the length keeps a name whole even if it contains an escaped null character.
        std::string name(entry.name.GetString(), entry.name.GetStringLength());
        std::string path = r.member("frames", name) + ".rect";
        const auto& v = entry.value;
        const auto* rect = v.IsObject() ? JsonReader::find(v, "rect") : nullptr;
        if (!rect || !rect->IsArray() || rect->Size() != 4) return r.fail(path, "expected [x, y, width, height]");
        int xywh[4];
        for (rapidjson::SizeType i = 0; i < 4; ++i) {
            if (!(*rect)[i].IsInt()) return r.fail(JsonReader::index(path, i), "expected a whole number");
            xywh[i] = (*rect)[i].GetInt();
        }
        // Rejecting negative positions here is what lets addSpriteFramesWithText() compare only
        // the far edges with the picture's size.
        if (xywh[0] < 0 || xywh[1] < 0 || xywh[2] <= 0 || xywh[3] <= 0 || xywh[2] > 8192 || xywh[3] > 8192) {
            return r.fail(path, "x, y must be >= 0 and width, height 1 to 8192");
        }
        out.frames.emplace_back(name, Rect(float(xywh[0]), float(xywh[1]), float(xywh[2]), float(xywh[3])));
    }
    return true;
}

// Works in two ways. If the picture file exists, each frame is a region of that one texture; if
// not, each frame gets a texture of its own, looked up under the frame's name. Callers find the
// frames by the same names either way.
bool SpriteFrameCache::addSpriteFramesWithText(const std::string& text, const std::string& sheetFile,
                                               const std::string& textureFile, std::string& error) {
    SheetDescription sheetData;
    if (!parseSheet(text, sheetFile, sheetData, error)) return false;
    JsonReader r(sheetFile, error);
    // A texture name given by the caller overrides the one written in the sheet.
    std::string textureName = textureFile.empty() ? sheetData.texture : textureFile;
    if (textureName.empty()) return r.fail("texture", "expected the sheet's picture name");
    FileUtils& files = FileUtils::shared();
    bool realSheet = files.isFileExist(textureName);
    Texture* sheet = realSheet ? TextureCache::shared().addImage(textureName) : nullptr;
    // A picture that exists but cannot be loaded is an error and does not fall back to
    // placeholders, which are for absent pictures only.
    if (realSheet && !sheet) return r.fail("texture", "picture \"" + textureName + "\" cannot be read");
    // Check everything before registering anything: a broken sheet adds no frames.
    for (const auto& [name, rect] : sheetData.frames) {
        // Touching the edge is allowed: x 1984 with width 64 ends at 2048 and fits a picture 2048
        // wide. Without a real picture there is nothing to measure against, so the test is
        // skipped.
        if (sheet && (rect.getMaxX() > float(sheet->getPixelsWide()) || rect.getMaxY() > float(sheet->getPixelsHigh()))) {
            return r.fail(r.member("frames", name) + ".rect", "lies outside the picture " + textureName);
        }
    }
    for (const auto& [frameName, frameRect] : sheetData.frames) {
        if (realSheet) {
            addSpriteFrame(SpriteFrame::create(sheet, frameRect), frameName);
            continue;
        }
        // Placeholder content: the frame's own placeholder, else a plain labelled box of its size.
        PlaceholderCatalog& catalog = PlaceholderCatalog::shared();
        // A look already in the catalog is kept; only a name it does not know gets the generated
        // box. This must come before addImage(), which is asked for the picture by the frame's
        // name.
        if (!catalog.find(frameName)) {
            PlaceholderLook look;
            look.width = int(frameRect.size.width);
            look.height = int(frameRect.size.height);
            // "hero_01.png" is labelled "hero_01". With no dot, rfind gives npos and the whole
            // name is used.
            look.label = frameName.substr(0, frameName.rfind('.'));
            catalog.add(frameName, look);
        }
        Texture* own = TextureCache::shared().addImage(frameName);
        if (!own) return r.fail(r.member("frames", frameName), "no picture for this frame");
        // The frame covers its whole own texture, because the sheet's x and y have no meaning
        // there and a catalog look may differ in size from the sheet's rectangle.
        addSpriteFrame(SpriteFrame::create(own, Rect(0, 0, float(own->getPixelsWide()), float(own->getPixelsHigh()))), frameName);
    }
    return true;
}

} // namespace engine
