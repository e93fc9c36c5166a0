// Character-map labels: glyph cells cut from a real strip; the characters written out for a
// placeholder strip.
#include "engine/EngineHarness.h"

#include "cache/PlaceholderCatalog.h"
#include "cache/TextureCache.h"
#include "render/Renderer.h"
#include "scene/LabelAtlas.h"

using namespace engine;
using enginetest::EngineTest;

namespace {

// Keeps text and texture draws apart, so a test can tell which of the two ways a label took.
struct Recorder : Renderer {
    std::vector<std::string> texts;
    std::vector<Rect> sources;
    void drawText(const std::string& text, float, const AffineTransform&, Color4B) override { texts.push_back(text); }
    void drawTexture(const Texture&, const Rect& source, const Size&, const AffineTransform&, Color4B, bool, bool) override {
        sources.push_back(source);
    }
};

TEST_F(EngineTest, PlaceholderCharacterMapsWriteTheirCharacters) {
    PlaceholderLook strip;
    // With cells 7 wide, a strip of 70 holds ten characters, from '0' to '9'.
    strip.width = 70;
    strip.height = 11;
    PlaceholderCatalog::shared().add("test_digits.png", strip);
    LabelAtlas* label = LabelAtlas::create("042", "test_digits.png", 7, 11, '0');
    ASSERT_TRUE(label);
    // Three characters of 7 by 11 make 21 by 11.
    EXPECT_EQ(label->getContentSize(), Size(21, 11));
    Recorder recorder;
    label->visit(recorder, RenderState{});
    // The label makes one drawText call for each character, in string order, and no texture call.
    EXPECT_EQ(recorder.texts, (std::vector<std::string>{"0", "4", "2"}));
    EXPECT_TRUE(recorder.sources.empty());
    // The cache is shared, so the entry is removed here and does not stay for later tests.
    TextureCache::shared().removeTextureForKey("test_digits.png");
}

} // namespace
