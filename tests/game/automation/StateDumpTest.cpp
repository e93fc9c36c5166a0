// The state dump of a running battle: MainScene's fields by name, the actor lists with fields
// added by registered writers, the main role; no battle for a stale mainS; the node tree's caps;
// the settings and the effects of the frame that just ended.
#include "player/MainRole_Armature.h"
#include "game/GameHarness.h"

#include "app/GameScenes.h"
#include "app/LoadingScene.h"
#include "app/ResourceLists.h"
#include "automation/DumpRegistry.h"
#include "automation/StateDump.h"
#include "battle/MainScene.h"
#include "field/pickups/Prop.h"

using namespace engine;
using gametest::GameTest;

namespace {

class StateDumpTest : public GameTest {
protected:
    void TearDown() override {
        DumpRegistry::clear();
        GameTest::TearDown();
    }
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
    Director::instance().replaceScene(PlaceholderScene::scene("SeclectPassScene", 0));
    step(3);
    EXPECT_FALSE(mainS);
    DumpValue dump = StateDump::capture();
    EXPECT_EQ(dump.find("battle")->type(), DumpValue::Type::Null);
    EXPECT_EQ(at(dump, "scene.class").asString(), "SeclectPassScene");
    EXPECT_EQ(at(dump, "scene.layer").asString(), "PlaceholderScene");
}

TEST_F(StateDumpTest, TheNodeTreeIsCappedInDepthAndChildren) {
    Scene* scene = Scene::create();
    Node* parent = scene;
    for (int depth = 0; depth < 10; ++depth) {
        Node* child = Node::create();
        child->setName("level" + std::to_string(depth));
        parent->addChild(child);
        parent = child;
    }
    for (int n = 0; n < 40; ++n) scene->addChild(Node::create(), 1);
    Director::instance().runWithScene(scene);
    step(1);
    DumpValue dump = StateDump::capture();
    EXPECT_EQ(at(dump, "tree.children.length").asInt(), int(StateDump::kTreeChildren));
    EXPECT_EQ(at(dump, "tree.moreChildren").asInt(), 41 - int(StateDump::kTreeChildren));
    // Six levels: the scene and five below it; the last one only counts its children.
    const std::string fifth = "tree.children.0.children.0.children.0.children.0.children.0";
    EXPECT_EQ(at(dump, fifth + ".name").asString(), "level4");
    EXPECT_EQ(at(dump, fifth + ".hiddenChildren").asInt(), 1);
    std::string error;
    DumpValue scratch;
    EXPECT_FALSE(dump.path(fifth + ".children", scratch, error));
}

TEST_F(StateDumpTest, SettingsListEveryGameKeyAndAnyOtherStoredOne) {
    settings().setInt("money", 77);
    settings().setInt("someNewKey", 5);
    Director::instance().runWithScene(Scene::create());
    step(1);
    DumpValue dump = StateDump::capture();
    const DumpValue& stored = *dump.find("settings");
    EXPECT_EQ(stored.keyAt(0), "money");
    EXPECT_EQ(at(dump, "settings.money").asInt(), 77);
    EXPECT_FALSE(at(dump, "settings.isGuide").asBool());
    EXPECT_EQ(at(dump, "settings.isGuide").type(), DumpValue::Type::Bool);
    EXPECT_EQ(at(dump, "settings.someNewKey").asInt(), 5);
}

TEST_F(StateDumpTest, EffectsAreThoseOfTheFrameThatJustEnded) {
    Scene* scene = Scene::create();
    scene->schedule(
        [](float) {
            if (Director::instance().getFrameCount() == 3) AudioEngine::shared().playEffect("sound/button.mp3");
        },
        "effect");
    Director::instance().runWithScene(scene);
    std::vector<DumpValue> dumps;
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
