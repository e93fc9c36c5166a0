// The field objects' dump writers.
#include "field/FieldDump.h"

#include "armature/ArmatureAnimation.h"
#include "automation/DumpRegistry.h"
#include "battle/MainScene.h"
#include "field/hazards/Airdrop.h"
#include "field/hazards/PortalOfWall.h"
#include "field/hazards/SpinningGroup.h"
#include "field/hazards/luntaiyin.h"
#include "field/pickups/Gem.h"
#include "field/pickups/GemMove.h"
#include "field/pickups/Prop.h"
#include "field/pickups/PropCarrier.h"

using namespace engine;

namespace {

// Describes the field's objects in dumps, both one by one and as a section of the battle. install
// registers writeFieldObject for single actors and writeBattle for the scene. writeBattle gathers
// children by type through itemsOf, which passes each to item, and item calls writeFieldObject
// again. An object therefore shows the same type-specific fields in both places. The one-letter
// helpers only shorten the wrapping of values.
DumpValue i(long long v) {
    return DumpValue::integer(v);
}
DumpValue b(bool v) {
    return DumpValue::boolean(v);
}
DumpValue r(double v) {
    return DumpValue::real(v);
}

// There is no default case, so a compiler can warn when a new phase lacks a name. Until it has
// one, it comes out as "?".
const char* phaseName(Prop::Phase phase) {
    switch (phase) {
    case Prop::Phase::Carried:
        return "carried";
    case Prop::Phase::Thrown:
        return "thrown";
    case Prop::Phase::Bouncing:
        return "bouncing";
    case Prop::Phase::Homing:
        return "homing";
    }
    return "?";
}

// Gives −1 for an armature without an animation, so the field is still written.
int movementIndex(const Armature& armature) {
    const ArmatureAnimation* animation = armature.getAnimation();
    return animation ? animation->getCurrentMovementIndex() : -1;
}

// The first matching type wins and other nodes add nothing. Since item calls this too, a field
// added here appears in the actor dumps and in the battle's lists alike.
void writeFieldObject(const Node& node, DumpValue& out) {
    if (auto* prop = dynamic_cast<const Prop*>(&node)) {
        out.set("kind", i(prop->kind));
        out.set("phase", DumpValue::string(phaseName(prop->phase)));
        out.set("velocityX", r(prop->velocity.x));
        out.set("velocityY", r(prop->velocity.y));
    } else if (auto* gem = dynamic_cast<const Gem*>(&node)) {
        out.set("kind", i(gem->kind));
        out.set("value", i(gem->value));
        out.set("falling", b(gem->falling));
    } else if (auto* carrier = dynamic_cast<const PropCarrier*>(&node)) {
        out.set("carriesProps", b(carrier->carriesProps));
        out.set("thrown", b(carrier->thrown));
        out.set("props", i(static_cast<long long>(carrier->props.size())));
        out.set("movementIndex", i(movementIndex(*carrier)));
    } else if (auto* drop = dynamic_cast<const Airdrop*>(&node)) {
        out.set("dropping", b(drop->dropping));
        out.set("windowOpen", b(drop->windowOpen));
        out.set("dropX", r(drop->dropPoint.x));
        out.set("dropY", r(drop->dropPoint.y));
    } else if (auto* portal = dynamic_cast<const Portal*>(&node)) {
        out.set("closing", b(portal->closing));
        out.set("movementIndex", i(movementIndex(*portal)));
    } else if (auto* group = dynamic_cast<const SpinningGroup*>(&node)) {
        out.set("big", b(group->big));
        // Counts the blades still attached as direct children at the time of the dump.
        out.set("members", i(static_cast<long long>(group->getChildrenCount())));
        out.set("rotation", r(group->getRotation()));
        // Only the horizontal factor is reported.
        out.set("scale", r(group->getScaleX()));
    }
}

// Writes the fields common to all listed objects first. The names used by writeFieldObject must
// stay different from these four, since both go into the same object.
DumpValue item(const Node& node) {
    DumpValue out = DumpValue::object();
    out.set("class", DumpValue::string(node.className()));
    out.set("x", r(node.getPositionX()));
    out.set("y", r(node.getPositionY()));
    out.set("visible", b(node.isVisible()));
    writeFieldObject(node, out);
    return out;
}

/// The children of `parent` of class T, as a list with its length.
template <class T> DumpValue itemsOf(const Node* parent) {
    // A null parent gives an empty list with length 0, so the result has the same shape either
    // way. Only direct children are searched, not their descendants.
    DumpValue items = DumpValue::array();
    long long length = 0;
    if (parent) {
        for (const Node* child : parent->getChildren()) {
            // The cast also accepts classes derived from T, so a child can appear in two lists if
            // one's type derives from the other's.
            if (!dynamic_cast<const T*>(child)) continue;
            ++length;
            items.push(item(*child));
        }
    }
    DumpValue out = DumpValue::object();
    out.set("length", i(length));
    out.set("items", std::move(items));
    return out;
}

void writeBattle(const Node& node, DumpValue& out) {
    auto* scene = dynamic_cast<const MainScene*>(&node);
    // Any node that is not the battle scene is left without a field section.
    if (!scene) return;
    DumpValue field = DumpValue::object();
    field.set("gems", itemsOf<Gem>(scene));
    field.set("props", itemsOf<Prop>(scene));
    field.set("monkeys", itemsOf<Monkey>(scene));
    // Owls are searched for under the carrier layer, while the other lists look at the scene's own
    // children.
    field.set("owls", itemsOf<maotouying>(scene->carrierLayer));
    field.set("airdrops", itemsOf<Airdrop>(scene));
    field.set("portals", itemsOf<Portal>(scene));
    field.set("bladeGroups", itemsOf<SpinningGroup>(scene));
    long long trackCount = 0;
    // Each comparison adds 1 or 0, so only the number of tracks is kept, not their positions.
    for (const Node* child : scene->getChildren()) trackCount += dynamic_cast<const luntaiyin*>(child) != nullptr;
    field.set("tyreTracks", i(trackCount));
    DumpValue kinds = DumpValue::array();
    // Bounded by both the count and the array: a count of 2 with five slots lists two, and a count
    // of 4 with three slots stops after three.
    for (int n = 0; n < scene->carriedPropCount && n < int(scene->carriedPropTypes.size()); ++n)
        kinds.push(i(scene->carriedPropTypes[size_t(n)]));
    field.set("carriedPropTypes", std::move(kinds));
    // Stays a default value when there is no wall portal, and the key is written all the same.
    DumpValue wall;
    if (const PortalOfWall* portal = scene->portalOfWall.get()) {
        wall = DumpValue::object();
        wall.set("hitPoints", i(portal->hitPoints));
        wall.set("damageTaken", i(portal->damageTaken));
        wall.set("standing", b(portal->standing()));
    }
    field.set("portalOfWall", std::move(wall));
    out.set("field", std::move(field));
}

} // namespace

void FieldDump::install() {
    DumpRegistry::addActorFields(writeFieldObject);
    // The name matches the key that writeBattle sets, so keep the two in step.
    DumpRegistry::addBattleFields(writeBattle, "field");
}
