// StateDump: what each section holds. Pointer fields of the battle are followed only when the
// node they name is still in the battle's tree, so a stale pointer is reported, never read.
#include "automation/StateDump.h"

#include "app/GameFlags.h"
#include "app/Global.h"
#include "app/SettingsKeys.h"
#include "armature/Armature.h"
#include "armature/ArmatureAnimation.h"
#include "audio/AudioEngine.h"
#include "automation/DumpRegistry.h"
#include "battle/MainScene.h"
#include "director/Director.h"
#include "director/TransitionScene.h"
#include "enemies/bosses/Boss_Armature.h"
#include "menus/ReceivingDaily.h"
#include "player/MainRoleBullet.h"
#include "player/MainRoleBullet_laser.h"
#include "player/MainRole_Armature.h"
#include "scene/Label.h"
#include "scene/ProgressTimer.h"
#include "scene/Scene.h"
#include "scene/Sprite.h"
#include "settings/SettingsStore.h"
#include "ui/Button.h"
#include "ui/Text.h"

#include <algorithm>
#include <cstdio>
#include <unordered_set>

using engine::Node;

namespace {

// This and the next three wrappers choose the kind of a dumped value at the place where it is set,
// so a counter is stored as an integer and a coordinate as a real number.
DumpValue b(bool v) {
    return DumpValue::boolean(v);
}
DumpValue i(long long v) {
    return DumpValue::integer(v);
}
DumpValue r(double v) {
    return DumpValue::real(v);
}
DumpValue s(std::string v) {
    return DumpValue::string(std::move(v));
}

DumpValue point(engine::Vec2 p) {
    DumpValue out = DumpValue::object();
    out.set("x", r(p.x));
    out.set("y", r(p.y));
    return out;
}

const char* transitionKind(engine::TransitionScene::Kind kind) {
    using Kind = engine::TransitionScene::Kind;
    switch (kind) {
    case Kind::None:
        return "None";
    case Kind::Fade:
        return "Fade";
    case Kind::FadeTilesBottomLeft:
        return "FadeTilesBottomLeft";
    case Kind::FadeTilesTopRight:
        return "FadeTilesTopRight";
    case Kind::ProgressOutIn:
        return "ProgressOutIn";
    }
    // Reached only for a value outside the enumerators. Leaving out a default case lets the
    // compiler warn when a new kind has no name here.
    return "";
}

// The order is that of the indices of MainScene::steerKeys, which battle() walks side by side with
// this table.
constexpr const char* kDirections[4] = {"up", "down", "left", "right"};

const char* leanName(MainScene::Lean lean) {
    switch (lean) {
    case MainScene::Lean::Straight:
        return "Straight";
    case MainScene::Lean::Left:
        return "Left";
    case MainScene::Lean::Right:
        return "Right";
    }
    return "";
}

DumpValue sceneSection() {
    engine::Director& director = engine::Director::instance();
    engine::Scene* running = director.getRunningScene();
    DumpValue out = DumpValue::object();
    out.set("class", s(StateDump::sceneName(running)));
    // The front child stands for the scene's layer, as in sceneName(). A scene without children,
    // or no running scene, gives null.
    const Node* layer = running && running->getChildrenCount() > 0 ? running->getChildren().front() : nullptr;
    out.set("layer", layer ? s(layer->className()) : DumpValue());
    out.set("inTransition", b(director.isInTransition()));
    // Stays null unless the running scene is a transition, so a reader can tell "no transition"
    // from one with zero progress.
    DumpValue transition;
    if (auto* t = dynamic_cast<engine::TransitionScene*>(running)) {
        transition = DumpValue::object();
        transition.set("kind", s(transitionKind(t->getKind())));
        transition.set("duration", r(t->getDuration()));
        transition.set("progress", r(t->getProgress()));
        transition.set("from", s(StateDump::sceneName(t->getOutScene())));
        transition.set("to", s(StateDump::sceneName(t->getInScene())));
    }
    out.set("transition", std::move(transition));
    engine::Scene* next = director.getNextScene();
    out.set("next", next ? s(StateDump::sceneName(next)) : DumpValue());
    DumpValue stack = DumpValue::array();
    for (engine::Scene* scene : director.getSceneStack()) stack.push(s(StateDump::sceneName(scene)));
    out.set("stack", std::move(stack));
    out.set("count", i(static_cast<long long>(director.getSceneCount())));
    return out;
}

DumpValue flagsSection() {
    DumpValue out = DumpValue::object();
    out.set("isInMainScene", b(isInMainScene));
    out.set("isInPause", b(isInPause));
    out.set("isInReviveLayer", b(isInReviveLayer));
    // mainS is only tested here, not followed. runningBattle() is where it is matched against the
    // scene's children.
    out.set("mainS", b(bool(mainS)));
    out.set("isReplayBGM", b(isReplayBGM));
    out.set("isEnterInset", b(isEnterInset));
    return out;
}

DumpValue globalSection() {
    DumpValue out = DumpValue::object();
    out.set("loadCount", i(Global::instance()->loadCount));
    out.set("dailyLayer", b(bool(Global::instance()->dailyLayer)));
    return out;
}

// The game's keys in table order, as the game reads them (within their ranges), then any other
// stored key.
DumpValue settingsSection() {
    engine::SettingsStore& store = engine::SettingsStore::shared();
    DumpValue out = DumpValue::object();
    for (const SettingsKey& key : kSettingsKeys) out.set(key.name, key.isBool ? b(readSetting(key) != 0) : i(readSetting(key)));
    for (const auto& [key, value] : store.all()) {
        // A key from the table is already in `out` with its value held to its range. Setting it
        // again would replace that with the raw stored number.
        if (!out.find(key)) out.set(key, i(value));
    }
    return out;
}

DumpValue audioSection() {
    engine::AudioEngine& audio = engine::AudioEngine::shared();
    DumpValue out = DumpValue::object();
    out.set("musicPlaying", b(audio.isBackgroundMusicPlaying()));
    out.set("music", s(audio.currentMusic()));
    out.set("musicVolume", r(audio.musicVolume()));
    out.set("effectVolume", r(audio.effectVolume()));
    DumpValue effects = DumpValue::array();
    for (const std::string& effect : audio.effectsLastFrame()) effects.push(s(effect));
    out.set("effects", std::move(effects));
    return out;
}

// The common node fields go in first, then the registered writers add theirs to the same object,
// so an actor's own fields sit beside its position and not in a nested section.
DumpValue actorItem(const Node& node) {
    DumpValue out = DumpValue::object();
    StateDump::addNodeFields(node, out);
    DumpRegistry::writeActor(node, out);
    return out;
}

// Items keep the order of the list, so a position in `items` is the index in the list itself. The
// `boss` field of battle() is such an index into enemyList.
template <class T> DumpValue actorList(const ActorList<T>& list) {
    DumpValue out = DumpValue::object();
    out.set("length", i(static_cast<long long>(list.size())));
    DumpValue items = DumpValue::array();
    for (const Node* node : list) items.push(actorItem(*node));
    out.set("items", std::move(items));
    return out;
}

// Nodes below `node`, not counting it.
long long descendants(const Node& node) {
    // The node itself is left out: one with two children that have three children each gives 2 + 6
    // = 8.
    long long count = 0;
    for (const Node* child : node.getChildren()) count += 1 + descendants(*child);
    return count;
}

DumpValue rects(const std::vector<engine::Rect>& set) {
    DumpValue out = DumpValue::array();
    for (const engine::Rect& rect : set) {
        DumpValue one = DumpValue::object();
        one.set("x", r(rect.origin.x));
        one.set("y", r(rect.origin.y));
        one.set("width", r(rect.size.width));
        one.set("height", r(rect.size.height));
        out.push(std::move(one));
    }
    return out;
}

// Adds the node and its whole subtree. The set holds addresses, so a pointer field can be looked
// up in it without reading what it points to.
void collect(const Node& node, std::unordered_set<const Node*>& out) {
    out.insert(&node);
    for (const Node* child : node.getChildren()) collect(*child, out);
}

// Every node of the battle's tree, hidden ones too, so pointer fields can be checked before they
// are followed.
std::unordered_set<const Node*> liveNodes(const MainScene& scene) {
    std::unordered_set<const Node*> out;
    collect(scene, out);
    return out;
}

// The caller must have found the role in the battle's tree, since its fields are read without a
// further check. A role without an animation is dumped with an empty movement, index -1 and not
// playing.
DumpValue mainRole(const MainRole_Armature& role) {
    DumpValue out = DumpValue::object();
    StateDump::addNodeFields(role, out);
    const engine::ArmatureAnimation* animation = role.getAnimation();
    out.set("movement", s(animation ? animation->getCurrentMovementID() : ""));
    out.set("movementIndex", i(animation ? animation->getCurrentMovementIndex() : -1));
    out.set("playing", b(animation && animation->isPlaying()));
    out.set("lives", i(role.lives));
    out.set("state", i(role.state));
    out.set("invincible", b(role.invincible));
    out.set("controllable", i(role.controllable));
    out.set("hasShield", b(role.hasShield));
    out.set("damageTaken", i(role.damageTaken));
    out.set("firePowerLevel", i(role.firePowerLevel));
    out.set("firePowerBonus", i(role.firePowerBonus));
    out.set("fireLevel", i(role.fireLevel()));
    out.set("firePeriod", i(role.firePeriod));
    out.set("savedFirePeriod", i(role.savedFirePeriod));
    out.set("volleyCounter", i(role.volleyCounter));
    out.set("auxCounter", i(role.auxCounter));
    out.set("attackEnabled", b(role.attackEnabled));
    DumpRegistry::writeMainRole(role, out);
    return out;
}

// Three outcomes can be told apart: null for an unset pointer, a text for one whose node is no
// longer in the tree, and the position otherwise. The lookup has to come before getPosition(),
// which reads the sprite.
DumpValue spriteField(const engine::Sprite* sprite, const std::unordered_set<const Node*>& live) {
    if (!sprite) return {};
    if (!live.count(sprite)) return s("not in the battle");
    return point(sprite->getPosition());
}

// Follows the same order as spriteField(): null, then the lookup, then the fields. `visible` asks
// isAncestorsVisible(), while addNodeFields() asks isVisible(), so the two may differ for the same
// button.
DumpValue buttonField(const engine::ui::Button* button, const std::unordered_set<const Node*>& live) {
    if (!button) return {};
    if (!live.count(button)) return s("not in the battle");
    DumpValue out = DumpValue::object();
    out.set("name", s(button->getName()));
    out.set("visible", b(button->isAncestorsVisible()));
    out.set("enabled", b(button->isEnabled()));
    out.set("touchEnabled", b(button->isTouchEnabled()));
    out.set("highlighted", b(button->isHighlighted()));
    return out;
}

// The actor lists in declaration order, by the names the code uses.
void addLists(const MainScene& scene, DumpValue& out) {
    DumpValue lists = DumpValue::object();
    // The callback takes each list as `auto` because the lists hold different actor types, and
    // actorList() is instantiated for each of them.
    scene.forEachList([&](const char* name, const auto& list) { lists.set(name, actorList(list)); });
    out.set("lists", std::move(lists));
}

// The developer overlay's own state: the one section that may differ between runs with it on and
// off (compare dumps without it).
DumpValue overlaySection() {
    const engine::DevOverlay& overlay = engine::Director::instance().getDevOverlay();
    DumpValue out = DumpValue::object();
    out.set("stats", b(overlay.isStatsShown()));
    out.set("rects", b(overlay.isRectsShown()));
    out.set("paused", b(overlay.isPaused()));
    out.set("pendingSteps", i(overlay.pendingSteps()));
    return out;
}

} // namespace

// Names a scene after its front child, because that layer tells what is on screen. A transition
// keeps its own class name, a scene without children falls back to its own, and null gives an
// empty string.
std::string StateDump::sceneName(const engine::Scene* scene) {
    if (!scene) return "";
    if (scene->isTransition()) return scene->className();
    if (scene->getChildrenCount() == 0) return scene->className();
    const Node* layer = scene->getChildren().front();
    return layer->className();
}

// Returns the battle found among the direct children of the running scene, not mainS itself, so a
// mainS that belongs to some other scene gives null.
MainScene* StateDump::runningBattle() {
    if (!mainS) return nullptr;
    engine::Scene* scene = engine::Director::instance().getRunningScene();
    // While a transition runs, the battle is looked for in the scene coming in, so one that is
    // being left is not reported.
    if (auto* t = dynamic_cast<engine::TransitionScene*>(scene)) scene = t->getInScene();
    if (!scene) return nullptr;
    for (Node* child : scene->getChildren()) {
        if (auto* battle = dynamic_cast<MainScene*>(child); mainS.is(battle)) return battle;
    }
    return nullptr;
}

// `part` limits the costly pieces. Empty means everything; "lists" or "mainRole" adds just that
// piece; a name that a registered writer claims gives that writer's output alone. With other names
// the plain fields below are still written, but neither the lists nor the role.
DumpValue StateDump::battle(const MainScene& scene, std::string_view part) {
    DumpValue out = DumpValue::object();
    if (DumpRegistry::writesBattleSection(part)) {
        // A section a writer adds: that writer alone.
        DumpRegistry::writeBattle(scene, out, part);
        return out;
    }
    // Built once for the pointer checks below, and after the early return, so a request for a
    // writer's own section does not walk the tree.
    std::unordered_set<const Node*> live = liveNodes(scene);
    out.set("class", s(scene.className()));
    out.set("passIndex", i(scene.passIndex));
    out.set("bearIndex", i(scene.bearIndex));
    out.set("scrollSpeed", i(scene.scrollSpeed));
    out.set("enemyHpScale", i(scene.enemyHpScale));
    out.set("enemyHpScale2", i(scene.enemyHpScale2));
    out.set("bossHpScale", i(scene.bossHpScale));
    out.set("bombDamage", i(scene.bombDamage));
    out.set("money", i(scene.money));
    out.set("moneyEarned", i(scene.moneyEarned));
    out.set("soundOn", b(scene.soundOn));
    out.set("bombActive", b(scene.bombActive));
    out.set("bombTick", i(scene.bombTick));
    out.set("bombDuration", i(scene.bombDuration));
    out.set("bombCount", i(scene.bombCount));
    out.set("battlePhase", i(scene.battlePhase));
    out.set("waveStep", i(scene.waveStep));
    out.set("enemiesToKill", i(scene.enemiesToKill));
    out.set("enemiesLeft", i(scene.enemiesLeft));
    out.set("carriersLeft", i(scene.carriersLeft));
    out.set("monkeyCount", i(scene.monkeyCount));
    out.set("owlCount", i(scene.owlCount));
    out.set("hazardTick", i(scene.hazardTick));
    out.set("hazardWave", i(scene.hazardWave));
    out.set("hintMissileInterval", i(scene.hintMissileInterval));
    out.set("laserInterval", i(scene.laserInterval));
    out.set("airdropInterval", i(scene.airdropInterval));
    out.set("finalBossFlag", b(scene.finalBossFlag));
    DumpValue boss;
    if (scene.boss) {
        // The search compares addresses and never reads through the boss pointer, so a boss that
        // has left the list is reported by the text. A boss standing first in enemyList gives 0,
        // and no boss gives null.
        auto at = std::find(scene.enemyList.begin(), scene.enemyList.end(), scene.boss.get());
        boss = at == scene.enemyList.end() ? s("not in enemyList") : i(at - scene.enemyList.begin());
    }
    out.set("boss", std::move(boss));
    out.set("bossRushCount", i(scene.bossRushCount));
    out.set("shieldCenter", point(scene.shieldCenter));
    out.set("dialogueIndex", i(scene.dialogueIndex));
    out.set("dialogueLine", i(scene.dialogueLine));
    out.set("speakTicks", i(scene.speakTicks));
    out.set("faceLoopCount", i(scene.faceLoopCount));
    out.set("leanState", s(leanName(scene.leanState)));
    out.set("moneyCatchCount", i(scene.moneyCatchCount));
    std::string held;
    for (int d = 0; d < 4; ++d) {
        // Names are joined by single spaces in table order: with indices 0 and 3 held the text is
        // "up right", and with none held it is empty.
        if (scene.steerKeys[d]) held += std::string(held.empty() ? "" : " ") + kDirections[d];
    }
    out.set("steerKeys", s(held));
    out.set("keySteering", b(scene.keySteering));
    out.set("keyHintDevice", s(scene.keyHintDevice == engine::InputDevice::Pad        ? "pad"
                               : scene.keyHintDevice == engine::InputDevice::Keyboard ? "keyboard"
                                                                                      : "touch"));
    out.set("iconFileName", s(scene.iconFileName));
    out.set("roleRects", rects(scene.roleRects));
    DumpValue contours = DumpValue::object();
    // Only the number of rectangles is dumped for each contour name; roleRects above is written
    // out in full.
    for (const auto& [name, set] : scene.contourRects) contours.set(name, i(static_cast<long long>(set.size())));
    out.set("contourRects", std::move(contours));
    out.set("bgSpriteA", spriteField(scene.bgSpriteA, live));
    out.set("bgSpriteB", spriteField(scene.bgSpriteB, live));
    out.set("coinBgA", spriteField(scene.coinBgA, live));
    out.set("coinBgB", spriteField(scene.coinBgB, live));
    // Dumps the number of children. Unlike spriteField(), an unset pointer and a node outside the
    // tree both give null here, and the same goes for the HUD labels and bars below.
    out.set("carrierLayer", scene.carrierLayer && live.count(scene.carrierLayer)
                                ? i(static_cast<long long>(scene.carrierLayer->getChildrenCount()))
                                : DumpValue());
    DumpValue hud = DumpValue::object();
    hud.set("buttonShengji", buttonField(scene.buttonShengji, live));
    hud.set("buttonJiaqiang", buttonField(scene.buttonJiaqiang, live));
    hud.set("buttonDazhao", buttonField(scene.buttonDazhao, live));
    hud.set("buttonHudun", buttonField(scene.buttonHudun, live));
    hud.set("buttonBack", buttonField(scene.buttonBack, live));
    hud.set("labelMoney", scene.labelMoney && live.count(scene.labelMoney) ? s(scene.labelMoney->getString()) : DumpValue());
    hud.set("bossLv", scene.bossLv && live.count(scene.bossLv) ? b(scene.bossLv->isVisible()) : DumpValue());
    hud.set("rageBar", scene.rageBar && live.count(scene.rageBar) ? r(scene.rageBar->getPercentage()) : DumpValue());
    hud.set("shieldBar", scene.shieldBar && live.count(scene.shieldBar) ? r(scene.shieldBar->getPercentage()) : DumpValue());
    // The animation is read only while `face` is in the tree and faceAnimation is set; otherwise
    // the field is null.
    hud.set("face", scene.face && live.count(scene.face) && scene.faceAnimation ? s(scene.faceAnimation->getCurrentMovementID())
                                                                                : DumpValue());
    out.set("hud", std::move(hud));
    if (part.empty() || part == "lists") addLists(scene, out);
    // The writers run whatever `part` is and are given it, so they can hold back what was not
    // asked for.
    DumpRegistry::writeBattle(scene, out, part);
    // mainRole() reads the role without checking, so the pointer has to pass the lookup in `live`
    // first. A role that is unset or out of the tree gives null.
    if (part.empty() || part == "mainRole")
        out.set("mainRole", scene.mainRole && live.count(scene.mainRole) ? mainRole(*scene.mainRole) : DumpValue());
    return out;
}

// Shared by the actor lists, the main role and the node tree, so these keys mean the same in each
// of them. A key added here appears in every node of a full dump.
void StateDump::addNodeFields(const Node& node, DumpValue& out) {
    out.set("class", s(node.className()));
    out.set("x", r(node.getPositionX()));
    out.set("y", r(node.getPositionY()));
    out.set("visible", b(node.isVisible()));
    out.set("rotation", r(node.getRotation()));
    out.set("scaleX", r(node.getScaleX()));
    out.set("scaleY", r(node.getScaleY()));
    out.set("opacity", i(node.getOpacity()));
    // Only the two bullet classes carry `damage`. Other nodes get no such key here, rather than a
    // zero that would look like a real value.
    if (auto* bullet = dynamic_cast<const MainRoleBullet*>(&node)) out.set("damage", i(bullet->damage));
    if (auto* beam = dynamic_cast<const MainRoleBullet_laser*>(&node)) out.set("damage", i(beam->damage));
}

// `depth` counts the levels kept, this node's included, and 0 keeps them all. With depth 2 the
// node and its children are written in full, and a child that has children of its own gets counts
// in their place.
DumpValue StateDump::nodeTree(const Node& node, int depth, long long* leftOut) {
    DumpValue out = DumpValue::object();
    addNodeFields(node, out);
    out.set("name", s(node.getName()));
    out.set("tag", i(node.getTag()));
    out.set("z", i(node.getLocalZOrder()));
    if (auto* label = dynamic_cast<const engine::Label*>(&node)) out.set("text", s(label->getString()));
    const std::vector<Node*>& children = node.getChildren();
    // Leaves return before the depth is looked at, so a leaf on the last kept level has no
    // left-out counts: nothing below it was cut.
    if (children.empty()) return out;
    if (depth == 1) {
        long long below = descendants(node);
        out.set("childrenLeftOut", i(static_cast<long long>(children.size())));
        out.set("nodesLeftOut", i(below));
        // The cut subtrees do not overlap, so the sum over all cuts counts each missing node once.
        if (leftOut) *leftOut += below;
        return out;
    }
    DumpValue list = DumpValue::array();
    // A depth of 3 passes 2 and then 1, where the cut happens. An unlimited depth has to stay 0 on
    // the way down, as reaching 1 would cut the tree.
    for (const Node* child : children) list.push(nodeTree(*child, depth > 1 ? depth - 1 : 0, leftOut));
    out.set("children", std::move(list));
    return out;
}

namespace {

// These must match the keys that capture() tests with wants(). A key missing here still works
// through captureFor(), at the cost of a full dump; a name that capture() does not know would give
// an empty object.
constexpr std::string_view kSections[] = {"frame",     "paused",           "overlay", "scene",  "flags",
                                          "global",    "settings",         "audio",   "battle", "menu",
                                          "treeDepth", "treeNodesLeftOut", "tree"};

} // namespace

// Captures just what a dotted path needs. "battle.lists.enemyList" splits into section "battle"
// and part "lists", while "battle" alone leaves the part empty and so takes the whole battle.
DumpValue StateDump::captureFor(std::string_view path) {
    const size_t dot = path.find('.');
    std::string_view first = path.substr(0, dot);
    // A first word that is no section gets the full dump, so the caller's lookup of the path runs
    // against everything there is.
    if (std::find(std::begin(kSections), std::end(kSections), first) == std::end(kSections)) return capture();
    // Without the test for npos, adding 1 would wrap round to 0 and the whole path would be taken
    // as the rest.
    std::string_view rest = dot == std::string_view::npos ? std::string_view() : path.substr(dot + 1);
    return capture(Options{}, first, first == "battle" ? rest.substr(0, rest.find('.')) : std::string_view());
}

DumpValue StateDump::capture(const Options& options) {
    // Empty names stand for no restriction, so this is the full dump.
    return capture(options, {}, {});
}

DumpValue StateDump::capture(const Options& options, std::string_view section, std::string_view part) {
    engine::Director& director = engine::Director::instance();
    // An empty section accepts every key; otherwise exactly one key matches, and the other
    // sections are not even computed.
    auto wants = [section](std::string_view key) { return section.empty() || section == key; };
    DumpValue out = DumpValue::object();
    if (wants("frame")) out.set("frame", i(static_cast<long long>(director.getFrameCount())));
    if (wants("paused")) out.set("paused", b(director.isPaused()));
    if (wants("overlay")) out.set("overlay", overlaySection());
    if (wants("scene")) out.set("scene", sceneSection());
    if (wants("flags")) out.set("flags", flagsSection());
    if (wants("global")) out.set("global", globalSection());
    if (wants("settings")) out.set("settings", settingsSection());
    if (wants("audio")) out.set("audio", audioSection());
    if (wants("battle")) {
        MainScene* running = runningBattle();
        out.set("battle", running ? battle(*running, part) : DumpValue());
    }
    engine::Scene* scene = director.getRunningScene();
    // The menu and tree sections describe the scene coming in, as runningBattle() does, while
    // sceneSection() reports the transition itself.
    if (auto* t = dynamic_cast<engine::TransitionScene*>(scene)) scene = t->getInScene();
    if (wants("menu")) {
        // The running menu's own fields (null when no writer knows its layer).
        DumpValue menu = DumpValue::object();
        if (scene && scene->getChildrenCount() > 0) DumpRegistry::writeScene(*scene->getChildren().front(), menu);
        // An object that no writer has filled is replaced by null, so an unknown layer does not
        // look like a menu without fields.
        out.set("menu", menu.size() > 0 ? std::move(menu) : DumpValue());
    }
    // The three keys are made together because the number of nodes left out is known only after
    // the tree has been built, even when that number is all that was asked for.
    if (wants("treeDepth") || wants("treeNodesLeftOut") || wants("tree")) {
        // The cut (null: none) and what it left out come before the tree they describe.
        long long leftOut = 0;
        // nodeTree() adds to leftOut as it cuts, so this call has to come before treeNodesLeftOut
        // is set. Without a scene the tree is null and the count stays 0.
        DumpValue tree = scene ? nodeTree(*scene, options.treeDepth, &leftOut) : DumpValue();
        out.set("treeDepth", options.treeDepth > 0 ? i(options.treeDepth) : DumpValue());
        out.set("treeNodesLeftOut", i(leftOut));
        out.set("tree", std::move(tree));
    }
    return out;
}

bool StateDump::writeFile(const DumpValue& dump, const std::string& path, std::string& error) {
    std::string text = dump.toJson();
    // Binary mode keeps the bytes as toJson() made them, without line-end translation on platforms
    // that do it.
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) {
        error = "cannot write " + path;
        return false;
    }
    bool ok = std::fwrite(text.data(), 1, text.size(), file) == text.size();
    // The file is closed even after a short write, and a failing close counts as a failed write
    // because buffered data may only go out at that point.
    ok = std::fclose(file) == 0 && ok;
    if (!ok) error = "cannot write " + path;
    return ok;
}
