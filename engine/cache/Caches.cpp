// SpriteFrame, Animation and their caches.
#include "base/Log.h"
#include "cache/AnimationCache.h"
#include "cache/PlaceholderCatalog.h"
#include "cache/SpriteFrameCache.h"
#include "cache/TextureCache.h"
#include "data/JsonDocument.h"
#include "files/FileUtils.h"

namespace engine {

SpriteFrame* SpriteFrame::create(Texture* texture, const Rect& rect) {
    auto* f = new SpriteFrame();
    f->texture_ = texture;
    f->rect_ = rect;
    f->autorelease();
    return f;
}

Animation* Animation::create(const std::vector<SpriteFrame*>& frames, float delayPerUnit, unsigned loops) {
    auto* a = new Animation();
    for (SpriteFrame* f : frames) {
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
    if (!addSpriteFramesWithText(*text, sheetFile, textureFile, error)) {
        logError(error);
        return false;
    }
    return true;
}

bool SpriteFrameCache::addSpriteFramesWithText(const std::string& text, const std::string& sheetFile,
                                               const std::string& textureFile, std::string& error) {
    JsonDocument doc;
    if (!doc.parse(text, sheetFile)) {
        error = doc.error();
        return false;
    }
    auto fail = [&](const std::string& path, const std::string& reason) {
        error = sheetFile + ": " + path + ": " + reason;
        return false;
    };
    const auto& root = doc.root();
    if (!root.IsObject()) return fail("$", "expected an object");
    if (!root.HasMember("frames") || !root["frames"].IsObject()) return fail("frames", "expected an object of frames");
    std::string textureName = textureFile;
    if (textureName.empty()) {
        if (!root.HasMember("texture") || !root["texture"].IsString()) return fail("texture", "expected the sheet's picture name");
        textureName = root["texture"].GetString();
    }
    FileUtils& files = FileUtils::shared();
    bool realSheet = files.isFileExist(textureName);
    Texture* sheet = realSheet ? TextureCache::shared().addImage(textureName) : nullptr;
    if (realSheet && !sheet) return fail("texture", "picture \"" + textureName + "\" cannot be read");
    // Validate everything before registering anything: a broken sheet adds no frames.
    struct Parsed {
        std::string name;
        Rect rect;
    };
    std::vector<Parsed> parsed;
    for (const auto& entry : root["frames"].GetObject()) {
        std::string name(entry.name.GetString(), entry.name.GetStringLength());
        std::string path = "frames." + name;
        const auto& v = entry.value;
        if (!v.IsObject() || !v.HasMember("rect") || !v["rect"].IsArray() || v["rect"].Size() != 4) {
            return fail(path + ".rect", "expected [x, y, width, height]");
        }
        int r[4];
        for (unsigned i = 0; i < 4; ++i) {
            if (!v["rect"][i].IsInt()) return fail(path + ".rect[" + std::to_string(i) + "]", "expected a whole number");
            r[i] = v["rect"][i].GetInt();
        }
        if (r[0] < 0 || r[1] < 0 || r[2] <= 0 || r[3] <= 0 || r[2] > 8192 || r[3] > 8192) {
            return fail(path + ".rect", "x, y must be >= 0 and width, height 1 to 8192");
        }
        if (sheet && (r[0] + r[2] > sheet->getPixelsWide() || r[1] + r[3] > sheet->getPixelsHigh())) {
            return fail(path + ".rect", "lies outside the picture " + textureName);
        }
        parsed.push_back({name, Rect(float(r[0]), float(r[1]), float(r[2]), float(r[3]))});
    }
    for (const Parsed& p : parsed) {
        if (realSheet) {
            addSpriteFrame(SpriteFrame::create(sheet, p.rect), p.name);
            continue;
        }
        // Placeholder content: the frame's own placeholder, else a plain labelled box of its size.
        PlaceholderCatalog& catalog = PlaceholderCatalog::shared();
        if (!catalog.find(p.name)) {
            PlaceholderSpec spec;
            spec.width = int(p.rect.size.width);
            spec.height = int(p.rect.size.height);
            spec.label = p.name.substr(0, p.name.rfind('.'));
            catalog.add(p.name, spec);
        }
        Texture* own = TextureCache::shared().addImage(p.name);
        if (!own) return fail("frames." + p.name, "no picture for this frame");
        addSpriteFrame(SpriteFrame::create(own, Rect(0, 0, float(own->getPixelsWide()), float(own->getPixelsHigh()))), p.name);
    }
    return true;
}

} // namespace engine
