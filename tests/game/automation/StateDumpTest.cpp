// The state dump of a running battle: MainScene's fields by name, the actor lists with fields
// added by registered writers, the main role; no battle for a stale mainS; every node of the
// tree, cut only at a depth asked for and then saying what it left out; the settings and the
// effects of the frame that just ended.
#include "game/GameHarness.h"
#include "player/MainRole_Armature.h"

#include "app/GameScenes.h"
#include "app/LoadingScene.h"
#include "app/ResourceLists.h"
#include "automation/DumpRegistry.h"
#include "automation/StateDump.h"
#include "battle/MainScene.h"
#include "field/pickups/Prop.h"
#include "player/MainRoleBullet.h"

using namespace engine;
using gametest::GameTest;

namespace {

class StateDumpTest : public GameTest {
protected:
    // Registered writers outlive the test that added them, so they are dropped here; otherwise a
    // later test's dump would carry their fields too.
    void TearDown() override {
        DumpRegistry::clear();
        GameTest::TearDown();
    }
    // Looks up a dotted path such as "battle.lists.propList.items.0.y". The result may refer to
    // the static scratch value, which the next call can overwrite, so use it before calling again.
    // A path that is not found fails the test without stopping it, and the static "<missing>"
    // keeps the returned reference valid.
    static const DumpValue& at(const DumpValue& root, const std::string& path) {
        static DumpValue scratch;
        static DumpValue missing = DumpValue::string("<missing>");
        std::string error;
        const DumpValue* v = root.path(path, scratch, error);
        EXPECT_TRUE(v) << error;
        return v ? *v : missing;
    }
};

TEST_F(StateDumpTest, ABattleDumpsItsFieldsListsAndMainRoleByName) {
    MainScene* scene = startBattle(2, 3);
    ASSERT_TRUE(scene);
    DumpValue dump = StateDump::capture();
    EXPECT_EQ(at(dump, "scene.class").asString(), "MainScene");
    EXPECT_EQ(at(dump, "battle.passIndex").asInt(), 2);
    EXPECT_EQ(at(dump, "battle.bearIndex").asInt(), 3);
    EXPECT_EQ(at(dump, "battle.enemiesToKill").asInt(), 12);
    EXPECT_EQ(at(dump, "battle.waveStep").asInt(), scene->waveStep);
    EXPECT_EQ(at(dump, "battle.iconFileName").asString(), "KVIcon.png");
    EXPECT_EQ(at(dump, "battle.leanState").asString(), "Straight");
    EXPECT_EQ(at(dump, "battle.lists.enemyList.length").asInt(), 0);
    EXPECT_EQ(at(dump, "battle.lists.upMissileList.items.length").asInt(), 0);
    EXPECT_DOUBLE_EQ(at(dump, "battle.mainRole.x").asNumber(), 240);
    EXPECT_DOUBLE_EQ(at(dump, "battle.mainRole.y").asNumber(), scene->mainRole->getPositionY());
    EXPECT_EQ(at(dump, "battle.mainRole.movement").asString(), "run");
    EXPECT_EQ(at(dump, "battle.mainRole.class").asString(), "MainRole_AnimalArmatureKV");
    EXPECT_EQ(at(dump, "battle.mainRole.lives").asInt(), scene->mainRole->lives);
    EXPECT_EQ(at(dump, "battle.hud.buttonDazhao.name").asString(), "Button_dazhao");
    EXPECT_TRUE(at(dump, "flags.isInMainScene").asBool());
    EXPECT_TRUE(at(dump, "flags.mainS").asBool());
    // Every public field of the battle is there.
    for (const char* field :
         {"scrollSpeed",   "enemyHpScale",  "enemyHpScale2", "bossHpScale",  "bombDamage",    "money",           "moneyEarned",
          "soundOn",       "bombActive",    "bombTick",      "bombDuration", "bombCount",     "battlePhase",     "enemiesLeft",
          "carriersLeft",  "monkeyCount",   "owlCount",      "hazardTick",   "hazardWave",    "finalBossFlag",   "boss",
          "bossRushCount", "dialogueIndex", "dialogueLine",  "speakTicks",   "faceLoopCount", "moneyCatchCount", "roleRects",
          "contourRects",  "bgSpriteA",     "shieldCenter"}) {
        // find gives a null pointer only for a key that is absent, so a field whose value is null
        // still counts as present.
        EXPECT_TRUE(dump.find("battle")->find(field)) << field;
    }
}

TEST_F(StateDumpTest, ActorsAndTheMainRoleGetTheFieldsTheirWritersAdd) {
    MainScene* scene = startBattle(1, 1);
    ASSERT_TRUE(scene);
    Prop* prop = Prop::create(scene, PROP_HUDUN); // joins propList
    ASSERT_TRUE(prop);
    prop->setTag(7);
    prop->setPosition(100, 650);
    scene->addChild(prop);
    // The writer recognises its actor by the tag set above, so other nodes get no hitPoints. No
    // frame is run before the capture: the dump reads the state as it stands.
    DumpRegistry::addActorFields([](const Node& node, DumpValue& fields) {
        if (node.getTag() == 7) fields.set("hitPoints", DumpValue::integer(30));
    });
    DumpRegistry::addMainRoleFields([](const Node&, DumpValue& fields) { fields.set("lives", DumpValue::integer(3)); });
    DumpValue dump = StateDump::capture();
    EXPECT_EQ(at(dump, "battle.lists.propList.length").asInt(), 1);
    EXPECT_EQ(at(dump, "battle.lists.propList.items.0.class").asString(), "Prop");
    EXPECT_DOUBLE_EQ(at(dump, "battle.lists.propList.items.0.y").asNumber(), 650);
    EXPECT_EQ(at(dump, "battle.lists.propList.items.0.hitPoints").asInt(), 30);
    EXPECT_EQ(at(dump, "battle.mainRole.lives").asInt(), 3);
}

TEST_F(StateDumpTest, ABattleThatIsGoneIsNotDumpedAndMainSForgetsIt) {
    ASSERT_TRUE(startBattle(1, 1));
    Director::instance().replaceScene(SceneFlow::make(SceneId::SeclectPass));
    // replaceScene only takes effect as the loop runs, so frames have to pass before the old
    // battle is gone and mainS is cleared.
    step(3);
    EXPECT_FALSE(mainS);
    DumpValue dump = StateDump::capture();
    // The key stays in the dump with a null value, so a reader can tell "no battle" from a
    // misspelt path.
    EXPECT_EQ(dump.find("battle")->type(), DumpValue::Type::Null);
    EXPECT_EQ(at(dump, "scene.class").asString(), "SeclectPassScene");
    EXPECT_EQ(at(dump, "scene.layer").asString(), "SeclectPassScene");
}

// The first node of `tree` (depth first) whose class is `cls`, or null.
const DumpValue* findClass(const DumpValue& tree, const std::string& cls) {
    if (const DumpValue* c = tree.find("class"); c && c->asString() == cls) return &tree;
    if (const DumpValue* children = tree.find("children")) {
        for (size_t n = 0; n < children->size(); ++n) {
            if (const DumpValue* found = findClass(children->at(n), cls)) return found;
        }
    }
    return nullptr;
}

TEST_F(StateDumpTest, TheNodeTreeHoldsEveryNodeAndACutSaysWhatItLeftOut) {
    Scene* scene = Scene::create();
    Node* parent = scene;
    for (int depth = 0; depth < 10; ++depth) {
        Node* child = Node::create();
        child->setName("level" + std::to_string(depth));
        parent->addChild(child);
        parent = child;
    }
    // The order of 1 puts these forty behind the chain, which was added with the default order, so
    // the chain stays child 0. The scene then has 1 + 40 = 41 children.
    for (int n = 0; n < 40; ++n) scene->addChild(Node::create(), 1);
    Director::instance().runWithScene(scene);
    step(1);

    DumpValue whole = StateDump::capture();
    EXPECT_EQ(at(whole, "tree.children.length").asInt(), 41);
    std::string deepest = "tree";
    // Ten steps down from the scene lead to level9, since level0 is already one step below it.
    for (int depth = 0; depth < 10; ++depth) deepest += ".children.0";
    EXPECT_EQ(at(whole, deepest + ".name").asString(), "level9");
    EXPECT_EQ(at(whole, "treeDepth").type(), DumpValue::Type::Null);
    EXPECT_EQ(at(whole, "treeNodesLeftOut").asInt(), 0);

    // Six levels: the scene and five below it; the fifth below counts what it holds.
    DumpValue cut = StateDump::capture({6});
    EXPECT_EQ(at(cut, "treeDepth").asInt(), 6);
    EXPECT_EQ(at(cut, "tree.children.length").asInt(), 41); // a depth never cuts a node's children short
    const std::string fifth = "tree.children.0.children.0.children.0.children.0.children.0";
    EXPECT_EQ(at(cut, fifth + ".name").asString(), "level4");
    // childrenLeftOut counts only direct children, here level5, while nodesLeftOut counts
    // everything beneath. The forty siblings are childless and sit above the cut, so the total for
    // the tree is 5 as well.
    EXPECT_EQ(at(cut, fifth + ".childrenLeftOut").asInt(), 1);
    EXPECT_EQ(at(cut, fifth + ".nodesLeftOut").asInt(), 5); // level5 … level9
    EXPECT_EQ(at(cut, "treeNodesLeftOut").asInt(), 5);
    std::string error;
    DumpValue scratch;
    // A cut node has no `children` at all, not an empty list. The path is asked for directly
    // because at() would report the expected miss as a failure.
    EXPECT_FALSE(cut.path(fifth + ".children", scratch, error));
}

TEST_F(StateDumpTest, ABusyBattleStillShowsTheCharacterAndEveryNodeCarriesItsLook) {
    MainScene* scene = startBattle(2, 3);
    ASSERT_TRUE(scene);
    // With sixty nodes in front, a limit on children per node would push the main role out of the
    // dump; findClass below proves that it is still there.
    for (int n = 0; n < 60; ++n) scene->addChild(Node::create(), -1); // ahead of everything in the tree
    Prop* prop = Prop::create(scene, PROP_HUDUN);                     // joins propList
    ASSERT_TRUE(prop);
    prop->setRotation(30);
    prop->setScaleX(0.5f);
    prop->setScaleY(2);
    prop->setOpacity(128);
    scene->addChild(prop);
    // The bullet is not added to the scene here, yet it is expected both in roleBulletList and in
    // the tree, so create has to do both.
    MainRoleBullet* bullet = MainRoleBullet3::create(scene, {240, 400}, 0, 15);
    ASSERT_TRUE(bullet);
    step(1);

    DumpValue dump = StateDump::capture();
    const DumpValue* role = findClass(*dump.find("tree"), "MainRole_AnimalArmatureKV");
    ASSERT_TRUE(role);
    EXPECT_DOUBLE_EQ(role->find("x")->asNumber(), scene->mainRole->getPositionX());
    EXPECT_EQ(at(dump, "treeNodesLeftOut").asInt(), 0);

    EXPECT_DOUBLE_EQ(at(dump, "battle.lists.propList.items.0.rotation").asNumber(), 30);
    EXPECT_DOUBLE_EQ(at(dump, "battle.lists.propList.items.0.scaleX").asNumber(), 0.5);
    EXPECT_DOUBLE_EQ(at(dump, "battle.lists.propList.items.0.scaleY").asNumber(), 2);
    EXPECT_EQ(at(dump, "battle.lists.propList.items.0.opacity").asInt(), 128);
    // Damage belongs only to actors that have one; for a prop the key is absent, not zero.
    EXPECT_EQ(dump.find("battle")->find("lists")->find("propList")->find("items")->at(0).find("damage"), nullptr);
    const DumpValue& bullets = at(dump, "battle.lists.roleBulletList.items");
    // Has to stop the test when it fails: with an empty list, size() - 1 below would wrap round to
    // a huge index.
    ASSERT_GE(bullets.size(), 1u);
    const DumpValue& last = bullets.at(bullets.size() - 1);
    EXPECT_EQ(last.find("class")->asString(), "MainRoleBullet3");
    // The kinds are indexed from 0, so MainRoleBullet3 is entry 2.
    EXPECT_EQ(last.find("damage")->asInt(), kMainRoleBulletKinds[2].damage);
    const DumpValue* inTree = findClass(*dump.find("tree"), "MainRoleBullet3");
    ASSERT_TRUE(inTree);
    EXPECT_EQ(inTree->find("damage")->asInt(), kMainRoleBulletKinds[2].damage);
}

TEST_F(StateDumpTest, EveryItemOfALongListIsDumped) {
    MainScene* scene = startBattle(1, 1);
    ASSERT_TRUE(scene);
    // No frame runs between filling the list and the capture, so no update can remove a prop and
    // the count has to be exactly 700.
    for (int n = 0; n < 700; ++n) {
        Prop* prop = Prop::create(scene, PROP_HUDUN); // joins propList
        prop->setTag(n);
        scene->addChild(prop);
    }
    DumpValue dump = StateDump::capture();
    EXPECT_EQ(at(dump, "battle.lists.propList.length").asInt(), 700);
    EXPECT_EQ(at(dump, "battle.lists.propList.items.length").asInt(), 700);
    EXPECT_EQ(dump.find("battle")->find("lists")->find("propList")->find("truncated"), nullptr);
}

TEST_F(StateDumpTest, SettingsListEveryGameKeyAndAnyOtherStoredOne) {
    settings().setInt("money", 77);
    settings().setInt("someNewKey", 5);
    Director::instance().runWithScene(Scene::create());
    step(1);
    DumpValue dump = StateDump::capture();
    const DumpValue& stored = *dump.find("settings");
    // The game's own keys come first, in a set order starting with money; a stored key outside
    // them, such as someNewKey, is listed as well. isGuide is not set here and still appears, as a
    // real false.
    EXPECT_EQ(stored.keyAt(0), "money");
    EXPECT_EQ(at(dump, "settings.money").asInt(), 77);
    EXPECT_FALSE(at(dump, "settings.isGuide").asBool());
    EXPECT_EQ(at(dump, "settings.isGuide").type(), DumpValue::Type::Bool);
    EXPECT_EQ(at(dump, "settings.someNewKey").asInt(), 5);
}

// A check captures only the section its path starts in: each holds exactly what the whole dump
// has there, and a path starting nowhere known still gets the whole dump (and its message).
TEST_F(StateDumpTest, ACheckReadsItsSectionAsTheWholeDumpHasIt) {
    registerGameScenes(); // with the game's dump writers
    ASSERT_TRUE(startBattle(3, 2));
    step(30);
    DumpValue whole = StateDump::capture();
    // Keeps the loop below from passing merely because the dump is almost empty.
    ASSERT_GT(whole.size(), 5u);
    for (size_t n = 0; n < whole.size(); ++n) {
        const std::string key = whole.keyAt(n);
        // No frame runs between the whole capture and the partial ones, so both see the same state
        // and their JSON can be compared as text.
        DumpValue part = StateDump::captureFor(key);
        ASSERT_TRUE(part.find(key)) << key;
        EXPECT_EQ(part.find(key)->toJson(), whole.find(key)->toJson()) << key;
        // The tree, its depth and its count of nodes left out come together whichever of them is
        // asked for, since all three keys begin with "tree"; any other section comes alone.
        EXPECT_EQ(part.size(), key.rfind("tree", 0) == 0 ? 3u : 1u) << key;
    }
    // Inside the battle each field as the whole dump has it; the actor lists, the main role and
    // the writers' sections only for a path into them.
    const DumpValue& battle = *whole.find("battle");
    ASSERT_TRUE(battle.find("script") && battle.find("field")) << "the game's writers are installed";
    for (size_t n = 0; n < battle.size(); ++n) {
        const std::string key = battle.keyAt(n);
        // The added ".x" need not exist. Only the start of the path decides what is captured:
        // "battle.waveStep.x" still brings waveStep.
        DumpValue part = StateDump::captureFor("battle." + key + ".x");
        ASSERT_TRUE(part.find("battle")->find(key)) << key;
        EXPECT_EQ(part.find("battle")->find(key)->toJson(), battle.find(key)->toJson()) << key;
    }
    const DumpValue script = StateDump::captureFor("battle.script.step");
    EXPECT_FALSE(script.find("battle")->find("lists"));
    EXPECT_FALSE(script.find("battle")->find("mainRole"));
    EXPECT_FALSE(script.find("battle")->find("field"));
    EXPECT_FALSE(StateDump::captureFor("battle.waveStep").find("battle")->find("script"));
    // An unknown first part falls back to the whole dump, so a failing check can still say what
    // was there.
    EXPECT_EQ(StateDump::captureFor("nosuch.path").toJson(), whole.toJson());
}

TEST_F(StateDumpTest, EffectsAreThoseOfTheFrameThatJustEnded) {
    Scene* scene = Scene::create();
    scene->schedule(
        [](float) {
            // The frame count is 0 during the first frame, so the effect plays in the fourth,
            // whose dump is dumps[3]. The dumps on either side must be empty, which shows that
            // effects are neither reported early nor carried over.
            if (Director::instance().getFrameCount() == 3) AudioEngine::shared().playEffect("sound/button.mp3");
        },
        "effect");
    Director::instance().runWithScene(scene);
    std::vector<DumpValue> dumps;
    // The hook runs once per frame, giving five dumps for step(5). It refers to the local vector,
    // so it is only valid for frames run inside this test.
    Director::instance().setFrameHook([&dumps] { dumps.push_back(StateDump::capture()); });
    step(5);
    ASSERT_EQ(dumps.size(), 5u);
    EXPECT_EQ(at(dumps[3], "frame").asInt(), 3);
    EXPECT_EQ(at(dumps[3], "audio.effects.length").asInt(), 1);
    EXPECT_EQ(at(dumps[3], "audio.effects.0").asString(), "sound/button.mp3");
    EXPECT_EQ(at(dumps[2], "audio.effects.length").asInt(), 0);
    EXPECT_EQ(at(dumps[4], "audio.effects.length").asInt(), 0);
}

} // namespace
