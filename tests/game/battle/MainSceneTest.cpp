// The battle scene's tables, background scrolling, coin display and music.
#include "player/MainRole_Armature.h"
#include "game/GameHarness.h"

#include "app/CoinText.h"
#include "app/GameScenes.h"
#include "app/LoadingScene.h"
#include "app/ResourceLists.h"
#include <cmath>
#include <ostream>

#include "armature/Armature.h"
#include "battle/MainScene.h"
#include "base/RefPtr.h"
#include "scene/Sprite.h"
#include "ui/Text.h"

using namespace engine;
using gametest::GameTest;

namespace {

using MainSceneTest = GameTest;

// Starts battles through the shared fixture and compares the scene's public fields with expected
// numbers. The multiplier cases build their expected table in a function and run once for every
// character and level pair. The other scene tests set fields, tiles or touches by hand, then
// either call a scene method directly or step frames and measure the difference. An ASSERT on the
// scene pointer ends a test where going on would dereference null. The coin text check at the end
// needs no battle.
struct MultiplierCase {
    int character, level, enemy, enemy2, boss, bombDamage;
};

class MultiplierTest : public MainSceneTest, public ::testing::WithParamInterface<MultiplierCase> {};

TEST_P(MultiplierTest, FollowsTheCharacterAndLevelTable) {
    const MultiplierCase& c = GetParam();
    // The arguments are level first, character second, the reverse of the order in MultiplierCase.
    // Both are ints, so swapping them would compile and quietly test another pair.
    MainScene* scene = startBattle(c.level, c.character);
    ASSERT_TRUE(scene);
    EXPECT_EQ(scene->enemyHpScale, c.enemy);
    EXPECT_EQ(scene->enemyHpScale2, c.enemy2);
    EXPECT_EQ(scene->bossHpScale, c.boss);
    EXPECT_EQ(scene->bombDamage, c.bombDamage);
}

// Every character × level pair: rows that apply halve the bomb damage; the rest keep 1, 1, 1.
std::vector<MultiplierCase> allPairs() {
    // Base bomb damage for levels 1 to 6, read at level - 1.
    const int bomb[6] = {15, 30, 70, 150, 150, 120};
    std::vector<MultiplierCase> cases;
    for (int character = 1; character <= 4; ++character) {
        for (int level = 1; level <= 6; ++level) {
            MultiplierCase c{character, level, 1, 1, 1, bomb[level - 1]};
            // Writes into c by reference. The bomb is halved from the table, not from c, with
            // integer division: level 1 gives 15 / 2 = 7.
            auto row = [&](int e, int e2, int b) {
                c.enemy = e;
                c.enemy2 = e2;
                c.boss = b;
                c.bombDamage = bomb[level - 1] / 2;
            };
            // The conditions for one character never overlap, so at most one row applies to a
            // pair. Character 2 on level 1 becomes 2, 3, 3 with a bomb of 7; on level 2 no row
            // applies, so it stays 1, 1, 1 with the full 30.
            if (character == 1 && level >= 2) row(2, 2, 2);
            if (character == 2 && level == 1) row(2, 3, 3);
            if (character == 2 && level >= 3) row(2, 2, 2);
            if (character == 3 && level == 1) row(4, 6, 4);
            if (character == 3 && level >= 5) row(2, 2, 2);
            if (character == 4 && level == 1) row(12, 10, 10);
            if (character == 4 && (level == 2 || level == 3)) row(12, 2, 2);
            cases.push_back(c);
        }
    }
    return cases;
}

// GoogleTest finds this by argument type and prints it with a failure, in place of the struct's
// raw bytes.
void PrintTo(const MultiplierCase& c, std::ostream* os) {
    *os << "character " << c.character << ", level " << c.level;
}

INSTANTIATE_TEST_SUITE_P(CharacterByLevel, MultiplierTest, ::testing::ValuesIn(allPairs()),
                         [](const auto& p) { return "C" + std::to_string(p.param.character) + "L" + std::to_string(p.param.level); });

TEST_F(MainSceneTest, LevelCountersAndInitialisation) {
    MainScene* scene = startBattle(3, 1);
    ASSERT_TRUE(scene);
    // The two counters start one apart. A cleared wave leaves the same gap, so changing one number
    // without the other upsets the wave script.
    EXPECT_EQ(scene->enemiesToKill, 160);
    EXPECT_EQ(scene->enemiesLeft, 159);
    EXPECT_EQ(scene->carriersLeft, 2);
    EXPECT_TRUE(isInMainScene);
    EXPECT_FALSE(isInPause);
    EXPECT_FALSE(scene->roleRects.empty()); // the character's contour was read
    EXPECT_EQ(scene->iconFileName, "MLIcon.png");
    EXPECT_FALSE(scene->contourRects["boss_motuo_3_1"].empty());
}

TEST_F(MainSceneTest, BackgroundWrapsOneTileAFrame) {
    MainScene* scene = startBattle(2, 3);
    ASSERT_TRUE(scene && scene->bgSpriteA && scene->bgSpriteB);
    // Both tiles below zero in the same frame: only A wraps now, B on the next frame.
    scene->bgSpriteA->setPositionY(3);
    scene->bgSpriteB->setPositionY(2);
    // The time passed is 0 and the tiles still move 6 points: scrolling counts calls, not seconds.
    scene->bgMove(0);
    // A is placed 800 above B's new position, not above its own old one. B went from 2 to -4, so A
    // lands on 796. The second call takes A to 790 and puts B on 1590.
    EXPECT_FLOAT_EQ(scene->bgSpriteA->getPositionY(), -4 + 800);
    EXPECT_FLOAT_EQ(scene->bgSpriteB->getPositionY(), -4);
    scene->bgMove(0);
    EXPECT_FLOAT_EQ(scene->bgSpriteB->getPositionY(), 790 + 800);
}

TEST_F(MainSceneTest, BackgroundScrollsOnceThePlayStartsAndTheCoinStageFourTimesFaster) {
    MainScene* scene = startBattle(1, 2);
    ASSERT_TRUE(scene && scene->bgSpriteA);
    float y = scene->bgSpriteA->getPositionY();
    step(1);
    EXPECT_FLOAT_EQ(y - scene->bgSpriteA->getPositionY(), 6);
    scene->addBg_money();
    float coin = scene->coinBgA->getPositionY();
    float tile = scene->bgSpriteA->getPositionY();
    step(1);
    // Four times the road's 6 points a frame. The factor follows scrollSpeed, so setting it to 12
    // below gives 48 from the next frame on.
    EXPECT_FLOAT_EQ(coin - scene->coinBgA->getPositionY(), 24);
    EXPECT_FLOAT_EQ(scene->bgSpriteA->getPositionY(), tile); // the road waits under the coin stage
    scene->scrollSpeed = 12;
    coin = scene->coinBgA->getPositionY();
    step(1);
    EXPECT_FLOAT_EQ(coin - scene->coinBgA->getPositionY(), 48);
    scene->gemDone();
    EXPECT_EQ(scene->coinBgA, nullptr);
}

TEST_F(MainSceneTest, SteeringClampsAndLeansOnlyOnAChangeOfDirection) {
    MainScene* scene = startBattle(1, 1);
    ASSERT_TRUE(scene && scene->mainRole);
    scene->mainRole->setPosition(390, 100);
    Director::instance().touchBegan({200, 200});
    Director::instance().touchMoved({230, 150});
    // The role moves by the finger's offset, not to the finger. The offset of (30, -50) would take
    // it from (390, 100) to (420, 50); the limits hold it at x 400 and y 62.
    EXPECT_FLOAT_EQ(scene->mainRole->getPositionX(), 400);
    EXPECT_FLOAT_EQ(scene->mainRole->getPositionY(), 62);
    EXPECT_EQ(scene->leanState, MainScene::Lean::Right);
    Director::instance().touchMoved({231, 150}); // one point: straight again
    EXPECT_EQ(scene->leanState, MainScene::Lean::Straight);
    Director::instance().touchMoved({200, 150});
    EXPECT_EQ(scene->leanState, MainScene::Lean::Left);
    Director::instance().touchEnded({200, 150});
    EXPECT_EQ(scene->leanState, MainScene::Lean::Straight);
}

TEST_F(MainSceneTest, MusicOfTheBossAndTheCoinStageOnlyWithSound) {
    settings().setBool("sound", true);
    MainScene* scene = startBattle(1, 1);
    scene->playBGM(2);
    EXPECT_EQ(audio_->currentMusic(), "sound/boss1.mp3");
    scene->playBGM(3);
    EXPECT_EQ(audio_->currentMusic(), "sound/moneyBGM.mp3");
    scene->soundOn = false;
    // Stopped by hand because the coin stage music is still playing from the call above. Without
    // this the last check could not tell whether playBGM(2) started anything.
    AudioEngine::shared().stopBackgroundMusic();
    scene->playBGM(2);
    EXPECT_FALSE(audio_->isMusicPlaying());
}

TEST_F(MainSceneTest, LivesShowHeartsThenAPlusAndTheRest) {
    MainScene* scene = startBattle(1, 1);
    ASSERT_TRUE(scene && scene->hud);
    // A widget that is absent counts as hidden, so a wrong name fails only where the widget is
    // expected to show.
    auto shown = [&](const char* name) {
        ui::Widget* w = ui::seekWidgetByName(scene->hud, name);
        return w && w->isVisible();
    };
    struct Case {
        int lives;
        bool heart1, heart2, plus;
        const char* number;
    };
    // The number counts the lives beyond the two hearts: 5 lives show both hearts, the plus and 5
    // - 2 = 3. With 1 or 2 lives the label is hidden and its text is not checked.
    for (const Case& c : {Case{1, true, false, false, ""}, Case{2, true, true, false, ""}, Case{5, true, true, true, "3"}}) {
        scene->mainRole->lives = c.lives;
        scene->setLabelLife();
        EXPECT_EQ(shown("lifeHeart1"), c.heart1) << c.lives;
        EXPECT_EQ(shown("lifeHeart2"), c.heart2) << c.lives;
        EXPECT_EQ(shown("plus"), c.plus) << c.lives;
        EXPECT_EQ(shown("Label_life"), c.plus) << c.lives;
        if (c.plus) {
            auto* label = dynamic_cast<ui::Text*>(ui::seekWidgetByName(scene->hud, "Label_life"));
            ASSERT_TRUE(label);
            EXPECT_EQ(label->getString(), c.number);
        }
    }
}

TEST_F(MainSceneTest, StreakRewardPopsTheNumberShakesTheBadgeThenRemovesIt) {
    MainScene* scene = startBattle(1, 1);
    ASSERT_TRUE(scene);
    // The references held here keep the nodes alive after the scene drops them, so their parent
    // and scale can still be read.
    RefPtr<Node> hint = Node::create(), badge = Node::create(), number = Node::create();
    scene->addChild(hint.get());
    scene->addChild(badge.get(), 8002);
    badge->addChild(number.get());
    badge->setPosition(240, 600);
    scene->moneyHintSprite = hint.get();
    scene->moneyContinueBadge = badge.get();
    scene->moneyContinueNumber = number.get();
    scene->removeTishi();
    EXPECT_EQ(hint->getParent(), nullptr);
    EXPECT_FLOAT_EQ(number->getScale(), 2);
    // Half of the 60 frame shake: the badge is still attached and within 15 points of its x of
    // 240.
    step(30);
    EXPECT_EQ(badge->getParent(), scene);
    EXPECT_LE(std::abs(badge->getPositionX() - 240), 15.0f);
    step(30);
    EXPECT_EQ(badge->getParent(), nullptr); // gone after its 1 s shake
    EXPECT_FLOAT_EQ(number->getScale(), 1);
    EXPECT_FALSE(scene->moneyContinueBadge);
}

TEST(CoinText, PadsToSixDigitsAndShowsLongerNumbersWhole) {
    // Six is a minimum width, not a limit: 42 gets four zeros, and the seven digits of 1234567 are
    // not cut.
    EXPECT_EQ(coinText(0), "000000");
    EXPECT_EQ(coinText(42), "000042");
    EXPECT_EQ(coinText(999999), "999999");
    EXPECT_EQ(coinText(1234567), "1234567");
}

} // namespace
