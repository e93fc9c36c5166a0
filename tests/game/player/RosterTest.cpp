// The four characters: the roster by "bearIndex", the damage and the rhythm of their volleys
// at every fire level, the geometry of a volley, the exhausts, the second timers (KV's side
// shots, ML's beams, DRN's homing pairs) and the character-select preview patterns.
#include "game/field/BattleFixture.h"

#include "base/RefPtr.h"
#include "cache/Animation.h"
#include "cache/AnimationCache.h"
#include "cache/SpriteFrame.h"
#include "player/LaserHead.h"
#include "player/MainRoleBullet.h"
#include "player/MainRoleBullet16.h"
#include "player/MainRoleBulletTrace.h"
#include "player/MainRoleBullet_laser.h"
#include "player/MainRoleRoster.h"
#include "player/MainRole_AnimalArmatureDRN.h"
#include "player/MainRole_AnimalArmatureKV.h"
#include "player/MainRole_AnimalArmatureML.h"
#include "player/MainRole_AnimalArmaturePY.h"
#include "scene/Sprite.h"

#include <algorithm>
#include <map>
#include <ostream>
#include <set>
#include <string>
#include <tuple>
#include <vector>

using namespace engine;
using gametest::BattleTest;

namespace {

// The values are the roster indexes themselves: they go unchanged to battle() as the chosen
// character and to MainRoleRoster::createPreview(), so renumbering them would build other
// characters.
enum Character { ML = 1, PY = 2, KV = 3, DRN = 4 };

const char* characterName(int character) {
    // The empty first entry makes the names line up with the values 1 to 4. There is no bounds
    // check, so `character` must lie between 0 and 4.
    static const char* const kNames[] = {"", "ML", "PY", "KV", "DRN"};
    return kNames[character];
}

/// Collects the nodes that appear in a list or among a node's children, each once, and keeps
/// them alive so that a freed one's address cannot pass for a new one.
class NewNodes {
public:
    // Works as a "what is new since last time" filter: the object remembers across calls, so a
    // call whose result is dropped serves to mark the present nodes as old. `nodes` may be one of
    // the scene's lists, a node's children or a vector, and the order of the range is kept in the
    // result.
    template <class Range> std::vector<Node*> take(const Range& nodes) {
        std::vector<Node*> fresh;
        for (Node* node : nodes) {
            // insert() reports false in `second` for a pointer that is already in the set, so a
            // node that stays in a list for many frames is returned only by the first call that
            // meets it.
            if (!seen_.insert(node).second) continue;
            kept_.emplace_back(node);
            fresh.push_back(node);
        }
        return fresh;
    }

private:
    // Both members grow together: each pointer in `seen_` has exactly one reference in `kept_`.
    // Dropping the reference while leaving the pointer would make a new node at the same address
    // look old.
    std::set<Node*> seen_;
    std::vector<RefPtr<Node>> kept_;
};

// Matches by dynamic_cast, so objects of classes derived from T are included too, and the order of
// the input is kept. That is why straight() has to sort out the derived bullet kinds itself after
// asking for MainRoleBullet.
template <class T> std::vector<T*> only(const std::vector<Node*>& nodes) {
    std::vector<T*> out;
    for (Node* node : nodes) {
        if (auto* t = dynamic_cast<T*>(node)) out.push_back(t);
    }
    return out;
}

/// The straight bullets among `nodes` (homing bullets come from a timer of their own).
std::vector<MainRoleBullet*> straight(const std::vector<Node*>& nodes) {
    std::vector<MainRoleBullet*> out;
    for (MainRoleBullet* bullet : only<MainRoleBullet>(nodes)) {
        // Homing bullets and KV's side shots both derive from MainRoleBullet, so they would pass
        // the filter above. Counting them here would disturb the volley damage and the measured
        // gaps between volleys.
        if (!dynamic_cast<MainRoleBulletTrace*>(bullet) && !dynamic_cast<MainRoleBullet16*>(bullet)) out.push_back(bullet);
    }
    return out;
}

// Each test calls fighter() first, which fills `scene`, and then lets nextVolley() or
// volleyFrames() step the battle. Both of these read new bullets through the shared `bullets`, so
// a bullet reported by one is not reported again by the other, nor by a direct bullets.take().
class RosterTest : public BattleTest {
protected:
    void TearDown() override {
        // `bullets` is a member and would otherwise hold its nodes until the fixture object is
        // destroyed, which GoogleTest does after TearDown(). Emptying it first lets go of the
        // nodes before the base class takes the battle down.
        bullets = NewNodes();
        BattleTest::TearDown();
    }
    /// A battle of level 1 with `character` firing at `level` (through "weiliLevel").
    MainRole_Armature* fighter(int character, int level, bool sound = false) {
        // The settings have to be written before battle() is called, because the battle and its
        // character start from them. The fixed values besides level and sound give each battle the
        // same starting point.
        settings().setInt("weiliLevel", level);
        settings().setBool("sound", sound);
        settings().setInt("life", 3);
        settings().setInt("hudunNum", 0);
        settings().setInt("diaolvLevel", 0);
        scene = battle(1, character);
        // An ASSERT macro cannot be used in a function that returns a value, so a failed start is
        // recorded here and null is returned. Callers therefore check the result with ASSERT_TRUE
        // before they touch it or `scene`.
        EXPECT_TRUE(scene);
        return scene ? scene->mainRole : nullptr;
    }
    /// Steps up to `limit` frames until the character's volley leaves; returns its bullets.
    std::vector<MainRoleBullet*> nextVolley(int limit = 12) {
        // The default of 12 frames leaves room for the longest normal gap tested, PY's 7 frames.
        // Bullets that were listed but not yet taken before the call come back with the first
        // step, so a caller that has stepped the battle itself must take them first. If nothing
        // leaves in time the result is empty.
        for (int f = 0; f < limit; ++f) {
            step(1);
            std::vector<MainRoleBullet*> volley = straight(bullets.take(scene->roleBulletList));
            if (!volley.empty()) return volley;
        }
        return {};
    }
    /// Frames (counted from the call) at which the character's volleys leave within `frames`.
    std::vector<int> volleyFrames(int frames) {
        // The numbering starts at 1 for the first frame stepped here. Bullets left untaken from
        // earlier frames would be reported as a volley on frame 1, so callers take them before the
        // measurement begins.
        std::vector<int> out;
        for (int f = 1; f <= frames; ++f) {
            step(1);
            if (!straight(bullets.take(scene->roleBulletList)).empty()) out.push_back(f);
        }
        return out;
    }
    // n frames give n - 1 gaps, for example {51, 102, 153} gives {51, 51}. With no frame or a
    // single one the loop does not run and the result is empty.
    static std::vector<int> gaps(const std::vector<int>& frames) {
        std::vector<int> out;
        for (size_t i = 1; i < frames.size(); ++i) out.push_back(frames[i] - frames[i - 1]);
        return out;
    }
    /// A panel on the battle for a preview character, with the battle's own character stopped.
    Node* previewPanel() {
        // Without the stop, the battle's character would go on firing next to the preview and add
        // to the bullet lists and sounds. Needs a battle, so fighter() must have been called
        // before.
        scene->mainRole->stopAttack();
        Node* panel = Node::create();
        scene->addChild(panel, 20000);
        return panel;
    }
    // Counts the plays since the audio record was last cleared, not since the last call, so tests
    // that start a second battle clear it in between.
    int attackSounds() const { return audio_->timesPlayed("sound/attack.mp3"); }

    // Set by fighter() and replaced by each further call. A test that starts several battles must
    // not go on using the character or nodes of the previous one through old pointers.
    MainScene* scene = nullptr;
    NewNodes bullets;
};

// --- the roster ------------------------------------------------------------------------------

struct RosterCase {
    int bearIndex;
    const char* className;
    const char* armature;
    // The period is a counter limit, not the distance between volleys: a period of 5 gives a
    // volley every 6 frames. DRN is the one character whose preview period (6) differs from its
    // battle period (5).
    int battlePeriod, previewPeriod;
    // Start value of the counter behind the second timer. DRN begins at 0 and sends its first
    // homing pair on frame 51, while ML begins at 500 and has its first pair of emitters in the
    // battle's first frame.
    int auxCounter;
};

class RosterByIndexTest : public RosterTest, public ::testing::WithParamInterface<RosterCase> {};

// Checks the same index twice, once through the battle and once through createPreview(). The two
// results share class, armature and counter start, but a preview has no `scene` and knows its
// panel through `previewParent` instead.
TEST_P(RosterByIndexTest, BuildsTheCharacterOfItsIndexForBattleAndPreview) {
    const RosterCase& c = GetParam();
    MainRole_Armature* role = fighter(c.bearIndex, 0);
    ASSERT_TRUE(role);
    EXPECT_STREQ(role->className(), c.className);
    EXPECT_EQ(role->getArmatureName(), c.armature);
    EXPECT_EQ(role->firePeriod, c.battlePeriod);
    EXPECT_EQ(role->savedFirePeriod, c.battlePeriod);
    EXPECT_EQ(role->auxCounter, c.auxCounter);
    EXPECT_EQ(role->scene, scene);
    EXPECT_EQ(role->getParent(), scene);
    EXPECT_EQ(role->getLocalZOrder(), 1503);
    // The argument of attackOf() is a fire level, not a roster index. fighter() was called with
    // level 0 here, so the attack of level 0 must be the scheduled one.
    EXPECT_TRUE(role->isScheduled(MainRole_Armature::attackOf(0))) << "the battle fires from its start";

    Node* panel = previewPanel();
    MainRole_Armature* preview = MainRoleRoster::createPreview(panel, c.bearIndex);
    ASSERT_TRUE(preview);
    EXPECT_STREQ(preview->className(), c.className);
    EXPECT_EQ(preview->getArmatureName(), c.armature);
    EXPECT_EQ(preview->firePeriod, c.previewPeriod);
    EXPECT_EQ(preview->savedFirePeriod, c.previewPeriod);
    EXPECT_EQ(preview->auxCounter, c.auxCounter);
    EXPECT_EQ(preview->scene, nullptr);
    EXPECT_EQ(preview->previewParent, panel);
    EXPECT_EQ(preview->getParent(), panel);
    EXPECT_EQ(preview->getPosition(), (Vec2{240, 100}));
}

// GoogleTest finds this function by argument-dependent lookup and uses it in failure messages, so
// it has to stand in the same namespace as the type. Without it the parameter would be printed as
// raw bytes.
void PrintTo(const RosterCase& c, std::ostream* os) {
    *os << c.className;
}

// The number at the end of the armature name does not follow the index: indexes 1, 2, 3 and 4 use
// armatures 2, 3, 1 and 4. The lambda supplies the suffix of the test name, which must be unique
// and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Characters, RosterByIndexTest,
                         ::testing::Values(RosterCase{1, "MainRole_AnimalArmatureML", "ZQV_MainRole_AnimalArmature2", 5, 5, 500},
                                           RosterCase{2, "MainRole_AnimalArmaturePY", "ZQV_MainRole_AnimalArmature3", 6, 6, 500},
                                           RosterCase{3, "MainRole_AnimalArmatureKV", "ZQV_MainRole_AnimalArmature1", 5, 5, 500},
                                           RosterCase{4, "MainRole_AnimalArmatureDRN", "ZQV_MainRole_AnimalArmature4", 5, 6, 0}),
                         [](const auto& p) { return std::string(characterName(p.param.bearIndex)); });

TEST_F(RosterTest, IndexesOutsideTheRosterBuildNothing) {
    ASSERT_TRUE(fighter(ML, 0));
    Node* panel = previewPanel();
    // Counted after the panel was added, so the panel is part of both numbers and only a node
    // added by the failed calls could change the result.
    size_t children = scene->getChildrenCount();
    // The values 0 and 5 are the direct neighbours of the valid range 1 to 4, and -1 covers
    // negative input. Both factories must return null and leave their parent without a new child.
    for (int index : {-1, 0, 5}) {
        EXPECT_EQ(MainRoleRoster::create(scene, index), nullptr) << index;
        EXPECT_EQ(MainRoleRoster::createPreview(panel, index), nullptr) << index;
    }
    EXPECT_EQ(scene->getChildrenCount(), children);
    EXPECT_EQ(panel->getChildrenCount(), 0u);
}

TEST_F(RosterTest, CharacterFieldsStartAsEachOneNeeds) {
    auto* kv = dynamic_cast<MainRole_AnimalArmatureKV*>(fighter(KV, 0));
    ASSERT_TRUE(kv);
    EXPECT_EQ(kv->sideVolleyCounter, 0) << "it counts only at the top level";
    auto* ml = dynamic_cast<MainRole_AnimalArmatureML*>(fighter(ML, 0));
    ASSERT_TRUE(ml);
    // Armed with no emitters yet: at level 0 no beams are made, so the flag keeps its start value.
    // The level 9 test below shows it turning false once a pair has been made.
    EXPECT_TRUE(ml->beamArmed);
    EXPECT_FALSE(ml->beamLeft);
    EXPECT_FALSE(ml->beamRight);
}

// --- volleys ---------------------------------------------------------------------------------

// The damage of one volley of every character at every fire level, and how many bullets make it.
TEST_F(RosterTest, VolleyDamageOfEveryCharacterAndLevel) {
    struct Row {
        int damage, bullets;
    };
    // The position in a row is the fire level, 0 to 9. Damage is not meant to rise with each
    // level: KV drops from 21 at level 3 to 13 at level 4, and from 45 at level 6 to 26 at level
    // 7. DRN's homing pairs are not in the sums, because nextVolley() returns straight bullets
    // only.
    const std::map<int, std::array<Row, 10>> kExpected = {
        {KV, {{{19, 3}, {16, 2}, {16, 2}, {21, 3}, {13, 3}, {29, 5}, {45, 7}, {26, 5}, {36, 7}, {36, 7}}}},
        {ML, {{{2, 1}, {6, 3}, {6, 4}, {8, 5}, {9, 5}, {11, 7}, {11, 5}, {13, 7}, {13, 7}, {13, 7}}}},
        {PY, {{{2, 1}, {4, 2}, {4, 2}, {8, 3}, {12, 5}, {14, 3}, {20, 4}, {28, 5}, {30, 7}, {30, 8}}}},
        {DRN, {{{24, 2}, {24, 2}, {24, 2}, {24, 2}, {36, 3}, {48, 4}, {48, 4}, {72, 6}, {88, 7}, {92, 7}}}},
    };
    for (const auto& [character, rows] : kExpected) {
        MainRole_Armature* role = fighter(character, 0);
        ASSERT_TRUE(role);
        for (int level = 0; level <= 9; ++level) {
            // One battle serves the ten levels of a character. The level is set between the stop
            // and the new start because swithAttack() schedules the attack that fits
            // `firePowerLevel` at that moment, which the assertion below confirms before a volley
            // is awaited.
            role->stopAttack();
            role->firePowerLevel = level;
            role->swithAttack();
            ASSERT_TRUE(role->isScheduled(MainRole_Armature::attackOf(level)));
            std::vector<MainRoleBullet*> volley = nextVolley();
            int damage = 0;
            // A volley that never leaves gives an empty vector, so damage and count are both 0 and
            // both checks below fail with the character and level named.
            for (MainRoleBullet* bullet : volley) damage += bullet->damage;
            EXPECT_EQ(damage, rows[size_t(level)].damage) << characterName(character) << " level " << level;
            EXPECT_EQ(int(volley.size()), rows[size_t(level)].bullets) << characterName(character) << " level " << level;
        }
    }
}

struct Shot {
    std::string kind;
    float dx, dy, tilt;
    // The defaulted operator compares kind, dx, dy and tilt in this order and brings a defaulted
    // == with it, so std::sort and EXPECT_EQ both work. Floats are compared exactly, which suits
    // the whole-number offsets and tilts in the table.
    auto operator<=>(const Shot&) const = default;
};

struct RowCase {
    const char* name;
    int character, level;
    // The order of the shots is free, since the test sorts both sides before it compares them.
    // Equal shots still count separately, so a missing or doubled bullet is noticed.
    std::vector<Shot> shots;
};

class VolleyRowTest : public RosterTest, public ::testing::WithParamInterface<RowCase> {};

// Each bullet leaves from the character's position plus its offset, with its tilt, and flies
// straight up at 15 points a frame (tilted upright kinds included).
TEST_P(VolleyRowTest, BulletsLeaveFromTheirOffsetsAndRiseStraight) {
    const RowCase& c = GetParam();
    MainRole_Armature* role = fighter(c.character, c.level);
    ASSERT_TRUE(role);
    step(180); // the fly-in is over: the character stands at (240, 300)
    ASSERT_EQ(role->getPosition(), (Vec2{240, 300}));
    // During the 180 frames many volleys have left and some of their bullets may still be listed.
    // Marking them as old makes nextVolley() return one volley instead of a mix.
    bullets.take(scene->roleBulletList);
    std::vector<MainRoleBullet*> volley = nextVolley();
    std::vector<Shot> shots;
    for (MainRoleBullet* b : volley)
        shots.push_back({b->className(), b->getPositionX() - 240, b->getPositionY() - 300, b->getRotation()});
    std::vector<Shot> expected = c.shots;
    // The order in which a volley creates its bullets is not part of the rule, so both vectors are
    // put into the order of Shot's own comparison.
    std::sort(shots.begin(), shots.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(shots, expected);
    std::vector<Vec2> before;
    for (MainRoleBullet* b : volley) before.push_back(b->getPosition());
    // The raw pointers in `volley` stay valid across this step even if a bullet leaves its list,
    // because `bullets` holds a reference to each of them.
    step(1);
    for (size_t i = 0; i < volley.size(); ++i) {
        // The tilt turns only the picture. A bullet tilted by 15 degrees that flew along its tilt
        // would move about 3.9 points sideways and 14.5 up in this frame, which is far outside the
        // tolerance.
        EXPECT_NEAR(volley[i]->getPositionX(), before[i].x, 1e-4) << volley[i]->className();
        EXPECT_NEAR(volley[i]->getPositionY(), before[i].y + 15, 1e-4) << volley[i]->className();
    }
}

void PrintTo(const Shot& s, std::ostream* os) {
    *os << s.kind << " (" << s.dx << ", " << s.dy << ") tilt " << s.tilt;
}

void PrintTo(const RowCase& c, std::ostream* os) {
    *os << c.name;
}

// Each row is mirrored about dx = 0, with opposite tilts on the two sides. The five rows have
// seven shots each, in agreement with the bullet counts for these levels in the volley damage
// table, so a change to a volley has to be made in both tables.
INSTANTIATE_TEST_SUITE_P(Rows, VolleyRowTest,
                         ::testing::Values(RowCase{"ML7",
                                                   ML,
                                                   7,
                                                   {{"MainRoleBullet2", -36, 70, -15},
                                                    {"MainRoleBullet2", 36, 70, 15},
                                                    {"MainRoleBullet1", -26, 80, -5},
                                                    {"MainRoleBullet1", 26, 80, 5},
                                                    {"MainRoleBullet1", -16, 90, -10},
                                                    {"MainRoleBullet1", 16, 90, 10},
                                                    {"MainRoleBullet3", 0, 100, 0}}},
                                           RowCase{"ML5",
                                                   ML,
                                                   5,
                                                   {{"MainRoleBullet1", -16, 60, 0},
                                                    {"MainRoleBullet1", 16, 60, 0},
                                                    {"MainRoleBullet3", 0, 70, 0},
                                                    {"MainRoleBullet2", -30, 50, -10},
                                                    {"MainRoleBullet2", 30, 50, 10},
                                                    {"MainRoleBullet2", -47, 50, -20},
                                                    {"MainRoleBullet2", 47, 50, 20}}},
                                           RowCase{"PY8",
                                                   PY,
                                                   8,
                                                   {{"MainRoleBullet10", 0, 110, 0},
                                                    {"MainRoleBullet8", -20, 100, 0},
                                                    {"MainRoleBullet8", 20, 100, 0},
                                                    {"MainRoleBullet7", -40, 85, 0},
                                                    {"MainRoleBullet7", 40, 85, 0},
                                                    {"MainRoleBullet11", -55, 60, 0},
                                                    {"MainRoleBullet11", 55, 60, 0}}},
                                           RowCase{"KV6",
                                                   KV,
                                                   6,
                                                   {{"MainRoleBullet13", 30, 70, 0},
                                                    {"MainRoleBullet14", 20, 80, 0},
                                                    {"MainRoleBullet13", 10, 70, 0},
                                                    {"MainRoleBullet13", -30, 70, 0},
                                                    {"MainRoleBullet14", -20, 80, 0},
                                                    {"MainRoleBullet13", -10, 70, 0},
                                                    {"MainRoleBullet12", 0, 85, 0}}},
                                           RowCase{"DRN9",
                                                   DRN,
                                                   9,
                                                   {{"MainRoleBullet18", 15, 120, 0},
                                                    {"MainRoleBullet18", -15, 120, 0},
                                                    {"MainRoleBullet17", 30, 85, 0},
                                                    {"MainRoleBullet17", -30, 85, 0},
                                                    {"MainRoleBullet17", 40, 85, 15},
                                                    {"MainRoleBullet17", -40, 85, -15},
                                                    {"MainRoleBullet17", 0, 100, 0}}}),
                         [](const auto& p) { return std::string(p.param.name); });

struct RhythmCase {
    int character;
    // Both are distances in frames. `gap` is the period plus 1, and `rageGap` is half the period,
    // rounded down, plus 1: ML's period 5 gives 6 and 5 / 2 + 1 = 3, PY's period 6 gives 7 and 6 /
    // 2 + 1 = 4.
    int gap, rageGap;
};

class RhythmTest : public RosterTest, public ::testing::WithParamInterface<RhythmCase> {};

// A volley every period + 1 frames; rage halves the period at once (a counter already past the
// new period fires on the next frame) and after its 4 s the old rhythm comes back.
TEST_P(RhythmTest, VolleysFollowThePeriodAndRageHalvesIt) {
    const RhythmCase& c = GetParam();
    MainRole_Armature* role = fighter(c.character, 2);
    ASSERT_TRUE(role);
    // Eight gaps' worth of frames hold at least seven volleys whatever value the counter starts
    // from, so the check of the gaps has enough to compare.
    std::vector<int> frames = volleyFrames(8 * c.gap);
    EXPECT_EQ(gaps(frames), std::vector<int>(frames.size() - 1, c.gap));
    ASSERT_GE(frames.size(), 7u);

    while (role->volleyCounter != c.gap - 2) step(1);
    // The loop above may have let a volley leave while it waited for the counter, and that volley
    // must not be taken for the first one in rage.
    bullets.take(scene->roleBulletList);
    role->baoZou();
    // The counter now stands at the period minus 1. For ML that is 4 against a halved period of 2,
    // for PY 5 against 3, so the next frame already fires. The full period stays in
    // `savedFirePeriod` while rage lasts.
    EXPECT_EQ(role->firePeriod, (c.gap - 1) / 2);
    EXPECT_EQ(role->savedFirePeriod, c.gap - 1);
    std::vector<int> rage = volleyFrames(4 * 60 - 1);
    ASSERT_FALSE(rage.empty());
    EXPECT_EQ(rage.front(), 1) << "the counter is already past the halved period";
    EXPECT_EQ(gaps(rage), std::vector<int>(rage.size() - 1, c.rageGap));

    step(1); // rage ends on its 240th frame
    EXPECT_EQ(role->firePeriod, c.gap - 1);
    // Keeps a volley that left on the last frame of rage from being reported as frame 1 of the
    // normal rhythm.
    bullets.take(scene->roleBulletList);
    std::vector<int> after = volleyFrames(6 * c.gap);
    std::vector<int> afterGaps = gaps(after);
    EXPECT_EQ(afterGaps, std::vector<int>(afterGaps.size(), c.gap));
    EXPECT_GE(afterGaps.size(), 4u);
}

void PrintTo(const RhythmCase& c, std::ostream* os) {
    *os << characterName(c.character);
}

INSTANTIATE_TEST_SUITE_P(Characters, RhythmTest,
                         ::testing::Values(RhythmCase{ML, 6, 3}, RhythmCase{PY, 7, 4}, RhythmCase{KV, 6, 3},
                                           RhythmCase{DRN, 6, 3}),
                         [](const auto& p) { return std::string(characterName(p.param.character)); });

// --- exhausts --------------------------------------------------------------------------------

struct TailCase {
    int character;
    bool preview;
    // Offsets from the character's position in its parent's coordinates. The two sides are
    // measured separately and are not mirror images, for example -20 and 17 for ML.
    Vec2 left, right;
    float scale;
    int z;
    const char* animation;
};

class TailTest : public RosterTest, public ::testing::WithParamInterface<TailCase> {};

TEST_P(TailTest, ExhaustsSitAtTheirOffsetsAndRunTheirAnimation) {
    const TailCase& c = GetParam();
    MainRole_Armature* role = fighter(c.character, 0);
    ASSERT_TRUE(role);
    if (c.preview) {
        // From here on `role` is the preview, so the checks below run on it alone. The battle has
        // to exist already, because previewPanel() hangs the panel into it.
        role = MainRoleRoster::createPreview(previewPanel(), c.character);
        ASSERT_TRUE(role);
    }
    // One frame gives the running animation the chance to put one of its pictures on the exhausts
    // before their textures are compared.
    step(1);
    Animation* animation = AnimationCache::shared().getAnimation(c.animation);
    ASSERT_TRUE(animation);
    std::vector<Texture*> frames;
    for (SpriteFrame* frame : animation->getFrames()) frames.push_back(frame->getTexture());
    for (auto [tail, offset] : {std::pair{role->tailLeft, c.left}, std::pair{role->tailRight, c.right}}) {
        ASSERT_TRUE(tail);
        EXPECT_EQ(tail->getParent(), role);
        // A child's position counts from its parent's own origin, not from the parent's position.
        // The transform brings it into the coordinates the character itself stands in, so that the
        // offset can be compared directly.
        Vec2 at = role->getNodeToParentTransform().apply(tail->getPosition());
        EXPECT_NEAR(at.x, role->getPositionX() + offset.x, 1e-3);
        EXPECT_NEAR(at.y, role->getPositionY() + offset.y, 1e-3);
        EXPECT_EQ(tail->getScale(), c.scale);
        EXPECT_EQ(tail->getLocalZOrder(), c.z);
        EXPECT_EQ(tail->getNumberOfRunningActions(), 1u);
        // Any picture of the animation will do, so the test does not depend on how far the
        // animation has run.
        EXPECT_NE(std::find(frames.begin(), frames.end(), tail->getTexture()), frames.end()) << "shows its animation";
    }
    role->setParticleVisible(false);
    EXPECT_FALSE(role->tailLeft->isVisible());
    EXPECT_FALSE(role->tailRight->isVisible());
}

void PrintTo(const TailCase& c, std::ostream* os) {
    *os << characterName(c.character) << (c.preview ? " preview" : " battle");
}

// After the two offsets come the scale and then the z-order. PY's exhausts have half size only in
// the preview, and DRN's are half size in both but lie at z 100 in battle and 10 in the preview.
INSTANTIATE_TEST_SUITE_P(Characters, TailTest,
                         ::testing::Values(TailCase{ML, false, {-20, -64}, {17, -64}, 1, 1, "carTailAnimation"},
                                           TailCase{ML, true, {-20, -64}, {17, -64}, 1, 1, "carTailAnimation"},
                                           TailCase{PY, false, {-14, -77}, {18, -77}, 1, 1, "carTailAnimation"},
                                           TailCase{PY, true, {-14, -77}, {18, -77}, 0.5f, 1, "carTailAnimation"},
                                           TailCase{KV, false, {-21, -75}, {22, -74}, 1, 1, "carTailAnimation"},
                                           TailCase{KV, true, {-21, -75}, {22, -74}, 1, 1, "carTailAnimation"},
                                           TailCase{DRN, false, {-8, -48}, {7, -59}, 0.5f, 100, "DRNTailAnimation"},
                                           TailCase{DRN, true, {-8, -48}, {7, -59}, 0.5f, 10, "DRNTailAnimation"}),
                         [](const auto& p) {
                             return std::string(characterName(p.param.character)) + (p.param.preview ? "Preview" : "Battle");
                         });

// --- KV's side shots -------------------------------------------------------------------------

TEST_F(RosterTest, KvTopLevelAddsTwoSideShotsOnTheVolleyRhythmWithoutSound) {
    auto* role = dynamic_cast<MainRole_AnimalArmatureKV*>(fighter(KV, 9, true));
    ASSERT_TRUE(role);
    // Side shots go into `spinBulletList` and volleys into `roleBulletList`, so each list gets its
    // own record of known nodes.
    NewNodes spins;
    std::vector<int> salvoFrames;
    int volleys = 0;
    // 84 frames are 14 volleys at a gap of 6, which is two full rounds of the seven-volley sound
    // counter.
    for (int f = 1; f <= 7 * 6 * 2; ++f) {
        // Read before the step because the shots leave from where the character stood at the start
        // of the frame, and it may move within that frame while it flies in.
        Vec2 at = role->getPosition();
        step(1);
        if (!straight(bullets.take(scene->roleBulletList)).empty()) ++volleys;
        std::vector<MainRoleBullet16*> shots = only<MainRoleBullet16>(spins.take(scene->spinBulletList));
        if (shots.empty()) continue;
        salvoFrames.push_back(f);
        ASSERT_EQ(shots.size(), 2u) << "frame " << f;
        for (MainRoleBullet16* shot : shots) {
            EXPECT_FALSE(scene->roleBulletList.contains(shot));
            EXPECT_EQ(shot->speed, 15);
            EXPECT_EQ(shot->getPositionY(), at.y);
            // The side is told by position, not by order in the list. Each heading step has the
            // opposite sign to its heading, so both headings run towards 0, and from 90 in steps
            // of 5 that takes 18 steps.
            if (shot->getPositionX() > at.x) {
                EXPECT_EQ(shot->getPositionX(), at.x + 40);
                EXPECT_EQ(shot->heading, 90);
                EXPECT_EQ(shot->headingStep, -5);
                EXPECT_FALSE(shot->sweepRight);
            } else {
                EXPECT_EQ(shot->getPositionX(), at.x - 40);
                EXPECT_EQ(shot->heading, -90);
                EXPECT_EQ(shot->headingStep, 5);
                EXPECT_TRUE(shot->sweepRight);
            }
        }
    }
    EXPECT_EQ(gaps(salvoFrames), std::vector<int>(salvoFrames.size() - 1, 6));
    EXPECT_EQ(salvoFrames.size(), 14u);
    EXPECT_EQ(volleys, 14);
    EXPECT_EQ(attackSounds(), 2) << "every 7th volley sounds; the side shots count for nothing";

    // In rage they come twice as often; a level below the top has none.
    role->baoZou();
    step(1);
    // The first frame of rage and its overdue shots are set aside here. The 30 frames that follow
    // hold 30 / 3 = 10 salvos at KV's rage gap of 3.
    spins.take(scene->spinBulletList);
    int salvos = 0;
    for (int f = 0; f < 30; ++f) {
        step(1);
        if (!spins.take(scene->spinBulletList).empty()) ++salvos;
    }
    EXPECT_EQ(salvos, 10);
    role->stopAttack();
    // Level 8 is the closest level without side shots. The 60 frames below hold about ten volleys
    // even at the normal gap, so shots on the volley rhythm would show up.
    role->firePowerLevel = 8;
    role->swithAttack();
    step(60);
    EXPECT_TRUE(spins.take(scene->spinBulletList).empty());
}

// --- ML's beams ------------------------------------------------------------------------------

class MlBeamTest : public RosterTest {
protected:
    // Emitters and beams are both children of the character, which is how these helpers find them.
    // Beams are also entered in the scene's `roleLaserList`, which listed() reads. A beam can be
    // in one place and not in the other, since stopping empties the list at once while the ended
    // beams stay children for a few frames.
    std::vector<LaserHead*> emitters() const { return only<LaserHead>(role->getChildren()); }
    std::vector<MainRoleBullet_laser*> beamsOn() const { return only<MainRoleBullet_laser>(role->getChildren()); }
    std::vector<MainRoleBullet_laser*> listed() const {
        return only<MainRoleBullet_laser>(std::vector<Node*>(scene->roleLaserList.begin(), scene->roleLaserList.end()));
    }
    /// The two emitters sit at (±51, 40) from the character, on it.
    void expectPairAtItsSides() {
        std::vector<LaserHead*> heads = emitters();
        ASSERT_EQ(heads.size(), 2u);
        // The order of the children matters: the left emitter is added before the right one.
        // `beamLeft` and `beamRight` must point to the newest pair, so the check fails if a repeat
        // pair is made without updating them.
        EXPECT_EQ(heads[0], role->beamLeft.get());
        EXPECT_EQ(heads[1], role->beamRight.get());
        for (auto [head, dx] : {std::pair{heads[0], -51.0f}, std::pair{heads[1], 51.0f}}) {
            Vec2 at = role->getNodeToParentTransform().apply(head->getPosition());
            EXPECT_NEAR(at.x, role->getPositionX() + dx, 1e-3);
            EXPECT_NEAR(at.y, role->getPositionY() + 40, 1e-3);
        }
    }
    // A dynamic_cast of null gives null, so ASSERT_TRUE on the result covers both a battle that
    // did not start and a character of another class. Sound is switched on for the checks of
    // attackSounds().
    MainRole_AnimalArmatureML* start(int level) {
        role = dynamic_cast<MainRole_AnimalArmatureML*>(fighter(ML, level, true));
        return role;
    }
    // Filled by start() and used unchecked by the helpers above, so a test must call start()
    // first.
    MainRole_AnimalArmatureML* role = nullptr;
};

TEST_F(MlBeamTest, LevelEightFiresShortBeamsEvery51FramesFromTheFirstFrame) {
    ASSERT_TRUE(start(8));
    expectPairAtItsSides(); // made in the battle's first frame
    NewNodes heads;
    // The first pair already exists, so it is marked as known and the loop below reports repeat
    // pairs only.
    heads.take(role->getChildren());
    std::vector<int> pairFrames;
    int volleys = 0;
    for (int f = 1; f <= 3 * 51; ++f) {
        step(1);
        if (!straight(bullets.take(scene->roleBulletList)).empty()) ++volleys;
        std::vector<LaserHead*> fresh = only<LaserHead>(heads.take(role->getChildren()));
        if (fresh.empty()) continue;
        EXPECT_EQ(fresh.size(), 2u);
        pairFrames.push_back(f);
        expectPairAtItsSides();
    }
    EXPECT_EQ(pairFrames, (std::vector<int>{51, 102, 153}));
    // 153 frames hold 25 or 26 volleys at a gap of 6, and either number divided by 7 gives 3
    // sounds. A beam pair that counted as a volley could push this number up.
    EXPECT_EQ(attackSounds(), volleys / 7) << "beams make no sound";

    // Half a second after a pair the emitters gave way to two short beams, shown full length
    // from the next frame on, for 0.45 s.
    step(31);
    // The last pair came on the final frame of the loop. It grows for 30 frames, and the 31st
    // shows the finished beams.
    EXPECT_TRUE(emitters().empty());
    std::vector<MainRoleBullet_laser*> beams = beamsOn();
    ASSERT_EQ(beams.size(), 2u);
    for (MainRoleBullet_laser* beam : beams) {
        EXPECT_TRUE(beam->isVisible());
        EXPECT_EQ(beam->beamLength, 770);
        EXPECT_TRUE(scene->roleLaserList.contains(beam));
    }
    // 0.45 s is 27 frames. Counted from the pair, the beams are made at frame 30 and end at 30 +
    // 27 = 57, so they are still visible after 31 + 25 = 56 frames and hidden one frame later.
    step(25);
    EXPECT_TRUE(beams[0]->isVisible());
    step(1);
    EXPECT_FALSE(beams[0]->isVisible());
    EXPECT_FALSE(beams[1]->isVisible());
    // Four pairs were made, one in the battle's first frame and three in the loop, which gives
    // eight beams.
    EXPECT_EQ(listed().size(), 8u) << "ended beams stay listed until firing stops";
    role->stopAttack();
    EXPECT_TRUE(scene->roleLaserList.empty());
}

TEST_F(MlBeamTest, LevelNineMakesOneLastingPairPerStartOfFiring) {
    ASSERT_TRUE(start(9));
    expectPairAtItsSides();
    // Making the pair uses up the flag at level 9, and this is what keeps the timer from making
    // another pair until firing starts again.
    EXPECT_FALSE(role->beamArmed);
    NewNodes heads;
    heads.take(role->getChildren());
    // 300 frames cover five full rounds of the 51-frame timer, enough for an unwanted second pair
    // to appear.
    for (int f = 0; f < 300; ++f) {
        step(1);
        ASSERT_TRUE(only<LaserHead>(heads.take(role->getChildren())).empty()) << "frame " << f;
    }
    std::vector<MainRoleBullet_laser*> beams = beamsOn();
    ASSERT_EQ(beams.size(), 2u);
    EXPECT_EQ(listed().size(), 2u);
    for (MainRoleBullet_laser* beam : beams) EXPECT_TRUE(beam->isVisible()) << "lasting beams stay";

    // Stopping ends both beams and clears the list; starting again arms one new pair, 51 frames on.
    std::vector<RefPtr<MainRoleBullet_laser>> old(beams.begin(), beams.end());
    // `old` holds references, so the ended beams can still be examined here and after they have
    // left the character.
    role->stopAttack();
    EXPECT_TRUE(scene->roleLaserList.empty());
    for (auto& beam : old) EXPECT_FALSE(beam->isVisible());
    // The beams are hidden at once but leave the character a few frames later, so their parent is
    // checked only after this wait.
    step(6);
    for (auto& beam : old) EXPECT_EQ(beam->getParent(), nullptr);
    role->swithAttack();
    EXPECT_TRUE(role->beamArmed);
    step(50);
    EXPECT_TRUE(emitters().empty());
    step(1);
    expectPairAtItsSides();
    step(300);
    EXPECT_EQ(beamsOn().size(), 2u);
    EXPECT_TRUE(emitters().empty());

    // An attack prop restarts firing at the same (top) level: the old pair ends, a new one follows.
    scene->propOfAddGongji();
    // No frame has passed since the restart, so the old beams are still children of the character
    // although they are hidden and no longer listed.
    ASSERT_EQ(beamsOn().size(), 2u);
    for (MainRoleBullet_laser* beam : beamsOn()) EXPECT_FALSE(beam->isVisible());
    EXPECT_TRUE(scene->roleLaserList.empty());
    step(51);
    expectPairAtItsSides();
}

TEST_F(MlBeamTest, StoppingOrDyingRemovesGrowingEmittersAndEndsBeams) {
    ASSERT_TRUE(start(9));
    ASSERT_EQ(emitters().size(), 2u);
    // An emitter needs 30 frames to grow, so after 10 both are still emitters when firing stops.
    step(10);
    role->stopAttack();
    EXPECT_TRUE(emitters().empty()) << "emitters still growing go at once";
    // Twice the growing time, so a conversion into beams left pending by the stop would have
    // happened by now.
    step(60);
    EXPECT_TRUE(beamsOn().empty()) << "and never turn into beams";
    EXPECT_TRUE(scene->roleLaserList.empty());

    // Rage at level 8 makes pairs every 21 frames, faster than an emitter grows: none survives.
    role->firePowerLevel = 8;
    role->swithAttack();
    role->baoZou();
    // Pairs come every 21 frames and grow for 30, so an older pair and its successor overlap for
    // about 9 frames. The loop stops on the first frame with four emitters, and 120 frames bound
    // the wait.
    for (int f = 0; f < 120 && emitters().size() < 4; ++f) step(1);
    ASSERT_EQ(emitters().size(), 4u) << "two pairs growing at once";
    // `beamLeft` and `beamRight` can name only the newest pair, so the stop has to reach the older
    // emitters in some other way than through these two fields.
    role->stopAttack();
    EXPECT_TRUE(emitters().empty());
    step(60);
    EXPECT_TRUE(beamsOn().empty());

    // Death ends the lasting pair like a stop does.
    role->firePowerLevel = 9;
    role->swithAttack();
    // At the latest the pair comes after 51 frames and its beams 30 frames after that, at 81, so
    // 90 frames are enough with or without rage.
    step(90);
    ASSERT_EQ(listed().size(), 2u);
    std::vector<MainRoleBullet_laser*> beams = listed();
    role->setState(MAINROLE_DEAD);
    EXPECT_TRUE(scene->roleLaserList.empty());
    for (MainRoleBullet_laser* beam : beams) EXPECT_FALSE(beam->isVisible());
}

// --- DRN's homing pairs ----------------------------------------------------------------------

struct HomingCase {
    int level;
    int damage;
    const char* picture;
    bool counted; ///< the pair counts as a volley for the attack sound
};

class DrnHomingTest : public RosterTest, public ::testing::WithParamInterface<HomingCase> {};

TEST_P(DrnHomingTest, PairEvery51FramesWithItsLevelsDamagePictureAndSound) {
    const HomingCase& c = GetParam();
    MainRole_Armature* role = fighter(DRN, c.level, true);
    ASSERT_TRUE(role);
    // The bullets are compared with a sprite made from the same picture name. The check is for the
    // same texture object, so it relies on pictures being shared by name and not loaded anew for
    // each sprite.
    RefPtr<Sprite> reference(Sprite::create(c.picture));
    ASSERT_TRUE(reference);
    std::vector<int> pairFrames;
    // DRN's counter starts at 0, so its pairs fall on battle frames 51, 102 and 153. The loop
    // starts at 2 because fighter() has already run frame 1. In ML's test above the frames are
    // counted from after that first frame instead.
    for (int f = 2; f <= 3 * 51 + 1; ++f) { // the battle's first frame was frame 1
        // Position and sound counter are read before the step, because the pair leaves from the
        // position at the start of the frame and the counter is compared with its value before the
        // frame's events.
        Vec2 at = role->getPosition();
        int sounds = role->soundVolleyCounter;
        step(1);
        std::vector<Node*> fresh = bullets.take(scene->roleBulletList);
        bool volley = !straight(fresh).empty();
        std::vector<MainRoleBulletTrace*> pair = only<MainRoleBulletTrace>(fresh);
        if (pair.empty()) continue;
        pairFrames.push_back(f);
        ASSERT_EQ(pair.size(), 2u);
        EXPECT_EQ(pair[0]->spinStep, 45);
        EXPECT_EQ(pair[1]->spinStep, -45);
        for (MainRoleBulletTrace* bullet : pair) {
            EXPECT_EQ(bullet->damage, c.damage);
            EXPECT_EQ(bullet->getTexture(), reference->getTexture());
            EXPECT_EQ(bullet->speed, 25);
            EXPECT_EQ(bullet->getRotation(), 180);
            EXPECT_NEAR(bullet->getPositionX(), at.x, 1e-3);
            EXPECT_NEAR(bullet->getPositionY(), at.y + 30, 1e-3);
        }
        // The counter runs 0 … 6 and starts again with the call that sounds.
        int events = (volley ? 1 : 0) + (c.counted ? 1 : 0);
        // A volley and a pair can fall on the same frame and then count twice: from 6 the counter
        // goes to (6 + 2) % 7 = 1. At the top level the pair adds nothing, so only a volley moves
        // the counter.
        EXPECT_EQ(role->soundVolleyCounter, (sounds + events) % 7) << "frame " << f;
    }
    EXPECT_EQ(pairFrames, (std::vector<int>{51, 102, 153}));
}

void PrintTo(const HomingCase& c, std::ostream* os) {
    *os << "level " << c.level << ", damage " << c.damage << ", " << c.picture;
}

INSTANTIATE_TEST_SUITE_P(
    Levels, DrnHomingTest,
    ::testing::Values(HomingCase{3, 30, "traceBullet1.png", true}, HomingCase{4, 30, "traceBullet1.png", true},
                      HomingCase{5, 30, "traceBullet1.png", true}, HomingCase{6, 40, "traceBullet2.png", true},
                      HomingCase{7, 40, "traceBullet2.png", true}, HomingCase{8, 40, "traceBullet2.png", true},
                      HomingCase{9, 50, "traceBullet3.png", false}),
    [](const auto& p) { return "Level" + std::to_string(p.param.level); });

TEST_F(RosterTest, DrnHomingPairsCountForTheAttackSoundBelowTheTopLevel) {
    // Level 3 over 6 × 51 frames: 51 volleys and 6 pairs are 57 sounding events, 8 sounds; at the
    // top level the 51 volleys alone make 7.
    for (auto [level, sounds] : {std::pair{3, 8}, std::pair{9, 7}}) {
        ASSERT_TRUE(fighter(DRN, level, true));
        // The plays of the previous battle would otherwise be added to this one's, giving 8 too
        // many in the second round.
        audio_->clear();
        step(6 * 51 - 1); // the battle's first frame already counted one
        // Every seventh event sounds, so the number of events is divided by 7 and rounded down: 57
        // / 7 gives 8 and 51 / 7 gives 7.
        EXPECT_EQ(attackSounds(), sounds) << "level " << level;
    }
}

TEST_F(RosterTest, DrnHomingPairsComeEvery21FramesInRageAndNotBelowLevelThree) {
    MainRole_Armature* role = fighter(DRN, 3);
    ASSERT_TRUE(role);
    role->baoZou();
    std::vector<int> frames;
    // Rage lasts 240 frames, so the 100 frames measured lie wholly within it.
    for (int f = 1; f <= 100; ++f) {
        step(1);
        if (!only<MainRoleBulletTrace>(bullets.take(scene->roleBulletList)).empty()) frames.push_back(f);
    }
    ASSERT_GE(frames.size(), 3u);
    EXPECT_EQ(gaps(frames), std::vector<int>(frames.size() - 1, 21));

    role->stopAttack();
    role->firePowerLevel = 2;
    role->swithAttack();
    // Read after the restart, so that a change made by stopping or starting does not count as the
    // timer running.
    int counter = role->auxCounter;
    step(200);
    EXPECT_TRUE(only<MainRoleBulletTrace>(bullets.take(scene->roleBulletList)).empty());
    EXPECT_EQ(role->auxCounter, counter) << "the second timer does not run below level 3";
}

// --- the preview patterns --------------------------------------------------------------------

struct PreviewCase {
    int character;
    int frames;
    std::map<std::string, int> made; ///< class name → how many the panel received
};

class PreviewTest : public RosterTest, public ::testing::WithParamInterface<PreviewCase> {};

// The select screen's pattern: everything goes into the panel, nothing into the battle's lists.
TEST_P(PreviewTest, PatternFillsThePanelAndNoList) {
    const PreviewCase& c = GetParam();
    ASSERT_TRUE(fighter(c.character, 0, false));
    Node* panel = previewPanel();
    // Shots the battle's character fired before it was stopped may still be listed. With the lists
    // emptied first, anything found in them at the end must come from the preview.
    scene->roleBulletList.clear();
    scene->spinBulletList.clear();
    scene->roleLaserList.clear();
    MainRole_Armature* preview = MainRoleRoster::createPreview(panel, c.character);
    ASSERT_TRUE(preview);
    preview->schedule(&MainRole_Armature::showLayerattack1);
    NewNodes made;
    // The preview itself is already a child of the panel, and its exhausts are children of the
    // preview. Marking both sets as known keeps them out of the counts.
    made.take(panel->getChildren());
    made.take(preview->getChildren());
    std::map<std::string, int> counts;
    for (int f = 0; f < c.frames; ++f) {
        step(1);
        // Bullets go into the panel, while emitters and beams are children of the preview
        // character, so both have to be searched in each frame.
        for (Node* node : made.take(panel->getChildren())) ++counts[node->className()];
        for (Node* node : made.take(preview->getChildren())) ++counts[node->className()];
    }
    // The maps are compared as a whole, so a node of a class that is not in the table fails the
    // test just as a wrong number does.
    EXPECT_EQ(counts, c.made);
    EXPECT_TRUE(scene->roleBulletList.empty());
    EXPECT_TRUE(scene->spinBulletList.empty());
    EXPECT_TRUE(scene->roleLaserList.empty());
    // A preview takes no hits.
    EXPECT_EQ(preview->collisionWithFatalBullet(100), 0);
    // A preview must also ignore a direct call for its death and keep its state.
    preview->quickDead();
    EXPECT_EQ(preview->state, MAINROLE_ALIVE);
}

void PrintTo(const PreviewCase& c, std::ostream* os) {
    *os << characterName(c.character) << ", " << c.frames << " frames";
}

// The counts follow from the rhythm. KV: 60 / 6 = 10 volleys of 2 + 4 + 1 bullets and 2 side
// shots. ML: 120 / 6 = 20 volleys of 4 + 2 + 1. PY: 70 / 7 = 10 volleys of 2 of each of four
// kinds. DRN: 122 / 7 gives 17 volleys of 2 + 5, and 122 / 61 = 2 homing pairs make 4 bullets with
// one trail each.
INSTANTIATE_TEST_SUITE_P(
    Characters, PreviewTest,
    ::testing::Values(
        // The top volley every 6th frame with its side shots.
        PreviewCase{
            KV, 60, {{"MainRoleBullet12", 20}, {"MainRoleBullet14", 40}, {"MainRoleBullet15", 10}, {"MainRoleBullet16", 20}}},
        // Level 7's volley and one lasting pair: the emitters grow for 30 frames, then the beams.
        PreviewCase{ML,
                    120,
                    {{"MainRoleBullet1", 80},
                     {"MainRoleBullet2", 40},
                     {"MainRoleBullet3", 20},
                     {"LaserHead", 2},
                     {"MainRoleBullet_laser", 2}}},
        // The top volley every 7th frame.
        PreviewCase{
            PY, 70, {{"MainRoleBullet11", 20}, {"MainRoleBullet10", 20}, {"MainRoleBullet9", 20}, {"MainRoleBullet6", 20}}},
        // A wider volley every 7th frame, a homing pair (with trails) every 61 frames.
        PreviewCase{
            DRN, 122, {{"MainRoleBullet18", 34}, {"MainRoleBullet17", 85}, {"MainRoleBulletTrace", 4}, {"MotionStreak", 4}}}),
    [](const auto& p) { return std::string(characterName(p.param.character)); });

TEST_F(RosterTest, PreviewBeamsAreDrawnFullLengthAndPreviewHomingBulletsUseTheTopPicture) {
    ASSERT_TRUE(fighter(ML, 0));
    Node* panel = previewPanel();
    auto* ml = dynamic_cast<MainRole_AnimalArmatureML*>(MainRoleRoster::createPreview(panel, ML));
    ASSERT_TRUE(ml);
    ml->schedule(&MainRole_Armature::showLayerattack1);
    step(200);
    std::vector<MainRoleBullet_laser*> beams = only<MainRoleBullet_laser>(ml->getChildren());
    ASSERT_EQ(beams.size(), 2u);
    for (MainRoleBullet_laser* beam : beams) {
        EXPECT_TRUE(beam->isVisible());
        EXPECT_EQ(beam->beamLength, 770);
        // The hit picture sits at the far end of the beam, so its height equals the beam's length.
        EXPECT_EQ(beam->hit->getPositionY(), 770);
        // The collision update is left out for preview beams, which are there only to be looked
        // at.
        EXPECT_FALSE(beam->isScheduled(&MainRoleBullet_laser::updateLaserCollisionWithEnemy));
    }

    MainRole_Armature* drn = MainRoleRoster::createPreview(panel, DRN);
    ASSERT_TRUE(drn);
    drn->schedule(&MainRole_Armature::showLayerattack1);
    RefPtr<Sprite> reference(Sprite::create("traceBullet3.png"));
    ASSERT_TRUE(reference);
    NewNodes made;
    // Both previews share the panel and ML goes on firing into it. What is there now is marked as
    // known, and the filter for homing bullets in the loop skips ML's later shots.
    made.take(panel->getChildren());
    std::vector<MainRoleBulletTrace*> pair;
    // Up to 61 frames, one full round of the preview's homing timer. The loop ends with the first
    // pair, so the bullets are examined in the frame they leave.
    for (int f = 0; f < 61 && pair.empty(); ++f) {
        step(1);
        pair = only<MainRoleBulletTrace>(made.take(panel->getChildren()));
    }
    ASSERT_EQ(pair.size(), 2u);
    for (MainRoleBulletTrace* bullet : pair) {
        // Damage 50 and the third picture are the level 9 values of the homing table above, so a
        // change to the top level has to be made in both places.
        EXPECT_EQ(bullet->damage, 50);
        EXPECT_EQ(bullet->getTexture(), reference->getTexture());
        EXPECT_EQ(bullet->getPosition(), drn->getPosition() + Vec2(0, 30));
    }
}

} // namespace
