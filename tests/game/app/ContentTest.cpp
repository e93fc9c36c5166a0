// The strict content test: everything the loading passes register and every layout and picture
// the scenes name exists in the shipped pack and loads without a single complaint.
#include "game/GameHarness.h"

#include "app/LoadingScene.h"
#include "app/MyData.h"
#include "app/ResourceLists.h"
#include "armature/ArmatureDataManager.h"
#include "base/Log.h"
#include "cache/SpriteFrameCache.h"
#include "cache/TextureCache.h"
#include "data/ContentValidator.h"
#include "ui/LayoutReader.h"

using namespace engine;

namespace {

// Gathers everything that goes wrong into one list, problems_, fed from two sides: a log sink that
// keeps messages of Warning or above, and expect(), which adds a line when a load reports failure.
// The fixture's tests run their whole batch first and assert an empty list at the end, so one run
// names all the broken items instead of stopping at the first. The validator test adds its
// returned errors to the same list. The last test needs no fixture and feeds ContentValidator
// small malformed texts directly.
class ContentTest : public gametest::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        setLogSink([this](LogLevel level, std::string_view text) {
            if (level >= LogLevel::Warning) problems_.emplace_back(text);
        });
    }
    void TearDown() override {
        // The sink captured this fixture, so it goes first; otherwise a message logged later would
        // be written into a destroyed problems_.
        setLogSink(nullptr);
        GameTest::TearDown();
    }
    void expect(bool ok, const std::string& what) {
        if (!ok) problems_.push_back(what + ": failed to load");
    }
    std::string report() const {
        std::string out;
        for (const std::string& p : problems_) out += "\n  " + p;
        return out;
    }
    std::vector<std::string> problems_;
};

TEST_F(ContentTest, EveryPassRegistersCompletely) {
    // Calls registerPass itself because registerMenuPasses ignores the results and does nothing
    // after its first call in a process.
    for (int target = 1; target <= 3; ++target) expect(LoadingScene::registerPass(loadingPass(target), true), "pass " + std::to_string(target));
    for (int level = 1; level <= 6; ++level) {
        expect(LoadingScene::registerPass(battleLoadingPass(level), true), "battle pass of level " + std::to_string(level));
    }
    EXPECT_TRUE(problems_.empty()) << report();
}

TEST_F(ContentTest, EveryLayoutAndScenePictureLoads) {
    // Layouts show frames of the sheets the first pass registers.
    for (const LoadStep& step : loadingPass(1).steps) {
        // No result goes to expect() here, so trouble with a sheet reaches the list only if it is
        // logged.
        for (const SheetLoad& sheet : step.sheets) SpriteFrameCache::shared().addSpriteFramesWithFile(sheet.plist, sheet.picture);
    }
    for (const std::string& layout : layoutFiles()) {
        expect(ui::LayoutReader::shared().widgetFromFile(layout) != nullptr, "layout " + layout);
    }
    for (const std::string& picture : scenePictures()) expect(TextureCache::shared().addImage(picture) != nullptr, "picture " + picture);
    for (const char* table : {"data/ZQV_Growup_Data.json", "data/ZQV_RecommendFire_Data.json"}) {
        // A table that parses but holds no rows counts as a failure too; size() is asked only once
        // parse has succeeded.
        expect(MyData::sharedMyData()->parse(table) && MyData::sharedMyData()->size() > 0, std::string("table ") + table);
    }
    ui::LayoutReader::destroyInstance();
    EXPECT_TRUE(problems_.empty()) << report();
}

TEST_F(ContentTest, TheValidatorFindsNothingWrongWithThePack) {
    std::vector<std::string> errors = ContentValidator::validateTree(ZQV_SOURCE_ASSETS);
    problems_.insert(problems_.end(), errors.begin(), errors.end());
    EXPECT_TRUE(problems_.empty()) << report();
}

TEST(ContentValidator, NamesTheFileThePlaceAndTheReason) {
    struct Case {
        const char* path;
        const char* text;
        const char* want;
    };
    const Case cases[] = {
        {"placeholders.json", R"({"pictures": {"a.png": {"size": [0, 4]}}})", "pictures.a.png.size"},
        {"data/ZQV_Growup_Data.json", R"({"rows": 1})", "data/ZQV_Growup_Data.json: $"},
        {"ZQV_UI/ZQV_UI_x.ExportJson", R"({"root": {"type": "Wheel"}})", "ZQV_UI/ZQV_UI_x.ExportJson"},
        {"Animation/X.ExportJson", R"({"version": 1, "armature": "X"})", "Animation/X.ExportJson"},
        {"allUI.plist", R"({"frames": {"a.png": {"rect": [0, 0, -1, 4]}}})", "frames.a.png.rect"},
        {"particle/boom.plist", R"({"emissionRate": "lots"})", "particle/boom.plist"},
        {"data/truncated.json", "[{\"a\": ", "data/truncated.json:1:"},
    };
    for (const Case& c : cases) {
        std::string error = ContentValidator::validateText(c.path, c.text);
        // An accepted text returns an empty error, in which want cannot be found, so the case
        // fails. Only a fragment is compared: the rect with width -1 must yield an error
        // containing "frames.a.png.rect", whatever the wording around it.
        EXPECT_NE(error.find(c.want), std::string::npos) << c.path << " -> " << error;
    }
    // Bytes that are not JSON pass under an .mp3 path.
    EXPECT_EQ(ContentValidator::validateText("sound/a.mp3", "\x01\x02"), "");
}

} // namespace
