// The prop carriers: a running monkey (Monkey) and a flying owl (maotouying). Both cross the
// screen from the right to (0, 400) in 1.5 s; the one of a run of five that carries props throws
// them half-way across. One row per carrier holds what differs.
#pragma once

#include "armature/Armature.h"
#include "base/RefVector.h"
#include "field/pickups/Prop.h"

#include <array>

class MainScene;

struct PropCarrierKind {
    const char* name;
    const char* armature;
    engine::Vec2 start;
    /// The path's one jump, or 0 for a straight flight.
    float jumpHeight;
    /// Movements played on the way while carrying or not, and at the throw (−1: none).
    int carryingMovement, emptyMovement, throwMovement;
    /// Throws once its x drops below this.
    float throwX;
    /// Flies in the scene's carrierLayer (else straight in the scene).
    bool inCarrierLayer;
};

inline constexpr std::array<PropCarrierKind, 2> kPropCarrierKinds{{
    {"Monkey", "ZQV_Animal_Armature1", {480, 600}, 200, 0, 2, 1, 380, false},
    {"maotouying", "ZQV_Animal_Armature2", {480, 900}, 0, 0, 0, -1, 240, true},
}};

class PropCarrier : public engine::Armature {
public:
    /// The carrier's end point and the time it takes to get there.
    static constexpr engine::Vec2 kPathEnd{0, 400};
    static constexpr float kPathSeconds = 1.5f;

    using Armature::init;
    bool init() override;
    /// Each frame while carrying: past throwX the props are thrown where they are on screen.
    void throwProp(float dt);
    /// The end of the path: the carrier leaves, with any prop it still carries.
    void removeSelf();
    const PropCarrierKind& kind() const { return *kind_; }
    const char* className() const override { return kind_->name; }

    MainScene* scene = nullptr;
    bool carriesProps = false;
    engine::RefVector<Prop> props;
    bool thrown = false;

protected:
    PropCarrier(const PropCarrierKind& kind, MainScene* owner, bool carrying)
        : scene(owner), carriesProps(carrying), kind_(&kind) {}

private:
    const PropCarrierKind* kind_;
};

/// The monkey: jumps across at z-order 3000 and plays its throw.
class Monkey : public PropCarrier {
public:
    static Monkey* create(MainScene* scene, bool carriesProps);

private:
    using PropCarrier::PropCarrier;
};

/// The owl: flies across in the scene's carrier layer.
class maotouying : public PropCarrier {
public:
    static maotouying* create(MainScene* scene, bool carriesProps);

private:
    using PropCarrier::PropCarrier;
};
