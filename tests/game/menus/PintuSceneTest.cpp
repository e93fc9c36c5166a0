// The picture collection: the pieces "animalInt" lights (the others dark with their lock), the
// coins, the box, and the ways in from character selection and back to it.
#include "MenuFixture.h"

#include "director/TransitionScene.h"
#include "menus/PintuScene.h"
#include "menus/SeclectBearScene.h"
#include "ui/TextAtlas.h"

#include <algorithm>
#include <string>
#include <vector>

using namespace gametest;

namespace {

// Opens the picture collection on chosen saved values and checks what it makes of them. Each test
// writes its keys to the settings, runs the scene, then compares the layer's widgets, the menu
// dump, the sound count or the name of the scene that follows. The settings have to be written
// before the scene is run, and a loop over cases runs a new scene for each value, so widget
// pointers are fetched again inside the loop.
class PintuSceneTest : public MenuTest {
protected:
    PintuScene* openCollection(int animalInt, int money = 0) {
        settings().setBool("isGuide", true);
        settings().setInt("animalInt", animalInt);
        settings().setInt("money", money);
        run(PintuScene::scene());
        return layer<PintuScene>();
    }
    // Lit means a pure white tint; a piece darkened in a single channel already counts as dark.
    static bool isLit(const engine::ui::Widget* piece) {
        engine::Color3B c = piece->getColor();
        return c.r == 255 && c.g == 255 && c.b == 255;
    }
    /// Ends the fade out of the collection; the scene that follows.
    static std::string sceneAfterTheFade() {
        engine::Director& director = engine::Director::instance();
        auto* fade = dynamic_cast<engine::TransitionScene*>(director.getRunningScene());
        EXPECT_NE(fade, nullptr);
        // EXPECT_NE does not stop the function, and ASSERT_NE cannot be used in one that returns a
        // string, so the null case is guarded by hand.
        if (fade) {
            EXPECT_EQ(fade->getKind(), engine::TransitionScene::Kind::FadeTilesTopRight);
            EXPECT_FLOAT_EQ(fade->getDuration(), 1.0f);
        }
        settle();
        return runningSceneName();
    }
};

// Digits are read from the units up, repeats kept, and when exactly 10 is left it is one piece:
// 105 gives 5 and then 10, while 2004 gives 4, 0, 0, 2. Zero and negative values name no piece.
TEST_F(PintuSceneTest, AnimalIntNamesThePiecesByItsDigits) {
    const std::pair<int, std::vector<int>> cases[] = {
        {0, {}}, {-5, {}}, {1, {1}}, {7, {7}}, {10, {10}}, {11, {1, 1}}, {123, {3, 2, 1}}, {105, {5, 10}}, {2004, {4, 0, 0, 2}},
    };
    for (const auto& [value, pieces] : cases) {
        SCOPED_TRACE(value);
        EXPECT_EQ(PintuScene::piecesOf(value), pieces);
    }
}

TEST_F(PintuSceneTest, LockedAndUnlockedPiecesByAnimalInt) {
    const std::pair<int, std::vector<int>> cases[] = {{0, {}}, {10, {10}}, {9531, {1, 3, 5, 9}}, {1000, {0, 10}}};
    for (const auto& [value, unlocked] : cases) {
        SCOPED_TRACE(value);
        PintuScene* pictures = openCollection(value);
        ASSERT_NE(pictures, nullptr);
        DumpValue dump = menuDump();
        ASSERT_NE(dump.find("unlockedCount"), nullptr);
        // Distinct pieces are counted: 1000 has several zeros yet expects two, piece 0 and piece
        // 10.
        EXPECT_EQ(dump.find("unlockedCount")->asInt(), static_cast<long long>(unlocked.size()));
        const DumpValue* listed = dump.find("pictures");
        ASSERT_NE(listed, nullptr);
        ASSERT_EQ(listed->size(), size_t(PintuScene::kLastPiece - PintuScene::kFirstPiece + 1));
        for (int tag = PintuScene::kFirstPiece; tag <= PintuScene::kLastPiece; ++tag) {
            SCOPED_TRACE(tag);
            bool open = std::find(unlocked.begin(), unlocked.end(), tag) != unlocked.end();
            engine::ui::Widget* piece = pictures->piece(tag);
            engine::ui::Widget* lock = pictures->lockBadge(tag);
            ASSERT_NE(piece, nullptr);
            ASSERT_NE(lock, nullptr);
            EXPECT_EQ(isLit(piece), open);
            EXPECT_EQ(lock->isVisible(), !open);
            // The dump is indexed by the tag itself, which fits its length only while kFirstPiece
            // is 0.
            EXPECT_EQ(listed->at(size_t(tag)).find("tag")->asInt(), tag);
            EXPECT_EQ(listed->at(size_t(tag)).find("unlocked")->asBool(), open);
        }
    }
}

TEST_F(PintuSceneTest, TheCoinsShowSixDigitsOrTheWholeNumber) {
    const std::pair<int, const char*> cases[] = {{0, "000000"}, {3888, "003888"}, {1234567, "1234567"}};
    for (const auto& [coins, shown] : cases) {
        SCOPED_TRACE(coins);
        openCollection(0, coins);
        auto* label = dynamic_cast<engine::ui::TextAtlas*>(widget("Label_money"));
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->getString(), shown);
    }
}

TEST_F(PintuSceneTest, TheBoxOnlyPlaysTheButtonSound) {
    PintuScene* pictures = openCollection(0);
    ASSERT_NE(pictures, nullptr);
    engine::ui::Widget* box = widget("Button_box");
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->getParent(), pictures); // on the layer, above the turning light
    ASSERT_TRUE(tap("Button_box"));
    EXPECT_EQ(buttonSounds(), 1);
    EXPECT_EQ(runningSceneName(), "PintuScene");
    // No scene is waiting to replace this one either, so the box leads nowhere.
    EXPECT_FALSE(engine::Director::instance().getNextScene());
    settings().setBool("sound", false);
    ASSERT_TRUE(tap("Button_box"));
    // The count is still 1 from the first tap: with the sound off the second tap adds nothing.
    EXPECT_EQ(buttonSounds(), 1);
}

TEST_F(PintuSceneTest, BackAndTheBackKeyFadeToCharacterSelection) {
    openCollection(0);
    ASSERT_TRUE(tap("Button_back"));
    EXPECT_EQ(buttonSounds(), 1);
    EXPECT_EQ(sceneAfterTheFade(), "SeclectBearScene");

    openCollection(0);
    engine::Director::instance().keyPressed(engine::KeyCode::Back);
    engine::Director::instance().keyReleased(engine::KeyCode::Back);
    // The transition must already be running when sceneAfterTheFade() looks for it, hence the
    // frame after the key.
    step(1);
    EXPECT_EQ(sceneAfterTheFade(), "SeclectBearScene");
}

TEST_F(PintuSceneTest, CharacterSelectionsAlbumButtonOpensTheCollection) {
    settings().setBool("isGuide", true);
    settings().setInt("animalInt", 2);
    run(SeclectBearScene::scene());
    ASSERT_TRUE(tap("Button_pintu"));
    // The change of scene has to finish before the collection's layer can be looked up.
    settle();
    PintuScene* pictures = layer<PintuScene>();
    ASSERT_NE(pictures, nullptr);
    EXPECT_EQ(menuDump().find("unlockedCount")->asInt(), 1);
    EXPECT_TRUE(isLit(pictures->piece(2)));
}

} // namespace
