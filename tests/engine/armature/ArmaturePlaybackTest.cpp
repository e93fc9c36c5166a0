// Movement timing: which engine frame shows which authored frame, and when movement and frame
// events arrive. The hero fixture's movements: "run" (10 frames, looping, events step@0, mid@5,
// loopEnd@10), "attack" (6 frames, once, events collision1@2, collision2@4, notCollision@4),
// "dead" (20), "ready" (4), "charge" (10, blend 4).
#include "ExpectLogProblems.h"
#include "engine/armature/ArmatureTestSupport.h"

#include "director/Director.h"

#include <string>
#include <vector>

using namespace engine;

namespace enginetest {
namespace {

// Plays movements on an armature, steps the engine a known number of frames, and compares the
// frame index and the event text with exact expectations. The fixture hooks an `EventLog` to its
// hero, whose handlers turn callbacks into lines stamped with the Director's frame count. A test
// reads the count before it calls `play` and builds the expected lines from that base, so timing,
// order and stray events are checked in one comparison. Tests that install their own handlers
// replace the log's, and the log then holds only what those handlers add. Later tests remove,
// release or restart the armature from inside its own callbacks.
const char* typeName(MovementEventType type) {
    switch (type) {
    case MovementEventType::Start:
        return "start";
    case MovementEventType::Complete:
        return "complete";
    case MovementEventType::LoopComplete:
        return "loop";
    }
    // Reached only by a value outside the listed enumerators. The switch has no default, so a
    // compiler can still warn when a new event type is not handled.
    return "?";
}

// Records every event as "frame: what" with the engine frame it arrived in.
struct EventLog {
    std::vector<std::string> lines;

    // The handlers capture `this`, so the log must stay at its address for as long as they can
    // fire. Movement events read like "start attack", frame events like "body.mid 5/5": the
    // authored frame of the event, then the frame the movement had reached.
    void attach(Armature* armature) {
        armature->getAnimation()->setMovementEventCallFunc(
            [this](Armature*, MovementEventType type, const std::string& id) { add(std::string(typeName(type)) + " " + id); });
        armature->getAnimation()->setFrameEventCallFunc([this](Bone* bone, const std::string& name, int origin, int current) {
            add(bone->getName() + "." + name + " " + std::to_string(origin) + "/" + std::to_string(current));
        });
    }
    // The stamp is taken when the event arrives, not when the test looks at it. `at` builds
    // expected lines in the same format, so the two must change together.
    void add(const std::string& what) { lines.push_back(std::to_string(Director::instance().getFrameCount()) + ": " + what); }
};

class ArmaturePlaybackTest : public ArmatureTest {
protected:
    // The hero's data has to be registered before the hero is made from it. A failed assertion
    // leaves before `attach` can use a null hero, and the test body is then not run.
    void SetUp() override {
        ArmatureTest::SetUp();
        registerHero();
        hero_ = addHero();
        ASSERT_NE(hero_, nullptr);
        log_.attach(hero_);
    }
    // Steps `frames` frames and returns the frame count at the end.
    uint64_t run(int frames) {
        step(frames);
        return frame();
    }
    std::string at(uint64_t frameNumber, const std::string& what) const { return std::to_string(frameNumber) + ": " + what; }

    Armature* hero_ = nullptr;
    EventLog log_;
};

TEST_F(ArmaturePlaybackTest, OnceMovementCompletesAfterItsFramesAndHoldsTheLastOne) {
    // Read before `play`, because the start event fires inside that call and carries this number.
    // Authored frame k then falls in engine frame f + k.
    const uint64_t f = frame();
    hero_->getAnimation()->play("attack");
    EXPECT_EQ(hero_->getAnimation()->getCurrentFrameIndex(), 0);
    for (int k = 1; k <= 6; ++k) {
        step(1);
        EXPECT_EQ(hero_->getAnimation()->getCurrentFrameIndex(), k) << "engine frame f+" << k;
    }
    EXPECT_TRUE(hero_->getAnimation()->isComplete());
    EXPECT_FALSE(hero_->getAnimation()->isPlaying());
    // Steps past the end before the log is compared, so the comparison also shows that a finished
    // movement reports nothing more and completes only once.
    step(5);
    EXPECT_EQ(hero_->getAnimation()->getCurrentFrameIndex(), 6);
    std::vector<std::string> expected = {
        at(f, "start attack"),
        at(f + 2, "body.collision1 2/2"),
        at(f + 4, "arm.collision2 4/4"), // same frame: authoring order
        at(f + 4, "body.notCollision 4/4"),
        at(f + 6, "complete attack"),
    };
    EXPECT_EQ(log_.lines, expected);
}

// A window skips drawing unchanged frames: a plain armature changes the picture only while its
// movement plays; a subclass may do more in its own update, so it marks every frame.
TEST_F(ArmaturePlaybackTest, OnlyAPlayingMovementMarksTheFrameChanged) {
    Director& director = Director::instance();
    // Asks for the mark once after each step, so the result is the number of frames that were
    // marked. Taking the mark also clears it, otherwise the held last frame could not count 0
    // below.
    auto changedFrames = [&](int frames) {
        int changed = 0;
        for (int i = 0; i < frames; ++i) {
            step(1);
            changed += director.takeFrameChanged() ? 1 : 0;
        }
        return changed;
    };
    hero_->getAnimation()->play("attack");
    // Discards whatever mark setup and `play` left behind, so the count covers only the steps that
    // follow.
    director.takeFrameChanged();
    EXPECT_EQ(changedFrames(6), 6) << "every frame of the movement";
    EXPECT_EQ(changedFrames(10), 0) << "the last frame held";
    hero_->getAnimation()->play("run");
    // Twelve steps go past the end of the 10-frame loop, so the frame that wraps round must be
    // marked too.
    EXPECT_EQ(changedFrames(12), 12);
    hero_->getAnimation()->pause();
    EXPECT_EQ(changedFrames(4), 0);

    // Plays no movement, and the hero is paused by now, so the marks counted below come from this
    // object. The base update runs first and the node then moves by one unit.
    struct Moving : Armature {
        void update(float dt) override {
            Armature::update(dt);
            setPositionX(getPositionX() + 1);
        }
    };
    auto* moving = new Moving();
    ASSERT_TRUE(moving->init("TestHero"));
    moving->autorelease();
    hero_->getParent()->addChild(moving);
    // Lets the frame in which the node joins the scene pass and drops its mark, leaving five
    // ordinary updates to count.
    step(1);
    director.takeFrameChanged();
    EXPECT_EQ(changedFrames(5), 5) << "a subclass's update is never taken as idle";
}

TEST_F(ArmaturePlaybackTest, LoopingMovementReportsEachLoopAndFiresEventsOncePerPass) {
    const uint64_t f = frame();
    hero_->getAnimation()->play("run");
    // 21 steps make two full passes of 10 frames plus one, hence two loop events and a final index
    // of 1.
    step(21);
    std::vector<std::string> expected = {
        at(f, "start run"),
        at(f, "marker.step 0/0"),
        at(f + 5, "body.mid 5/5"),
        // Frame 10 of a pass is frame 0 of the next: the ending pass's events, the loop, then the new pass's.
        at(f + 10, "marker.loopEnd 10/0"),
        at(f + 10, "loop run"),
        at(f + 10, "marker.step 0/0"),
        at(f + 15, "body.mid 5/5"),
        at(f + 20, "marker.loopEnd 10/0"),
        at(f + 20, "loop run"),
        at(f + 20, "marker.step 0/0"),
    };
    EXPECT_EQ(log_.lines, expected);
    EXPECT_TRUE(hero_->getAnimation()->isPlaying());
    EXPECT_FALSE(hero_->getAnimation()->isComplete());
    EXPECT_EQ(hero_->getAnimation()->getCurrentFrameIndex(), 1);
}

TEST_F(ArmaturePlaybackTest, LoopArgumentOverridesTheAuthoredLooping) {
    struct Case {
        const char* movement;
        int loop;
        std::vector<std::string> events; // relative frame: event, movement events only
    };
    // A loop value of -1 keeps the authored setting, 0 plays once and 1 loops. Over 20 steps the
    // 10-frame "run" loops at 10 and 20, and the 6-frame "attack" at 6, 12 and 18; its next loop,
    // at 24, lies outside the window.
    const std::vector<Case> cases = {
        {"run", 0, {"0 start", "10 complete"}},
        {"run", -1, {"0 start", "10 loop", "20 loop"}},
        {"attack", 1, {"0 start", "6 loop", "12 loop", "18 loop"}},
        {"attack", -1, {"0 start", "6 complete"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.movement) + " loop " + std::to_string(c.loop));
        std::vector<std::string> seen;
        const uint64_t f = frame();
        hero_->getAnimation()->setFrameEventCallFunc(nullptr);
        // Captures `seen` and `f` of this pass by reference. The next pass installs a new handler
        // before it plays, so the old one is not called with dead variables.
        hero_->getAnimation()->setMovementEventCallFunc([&](Armature*, MovementEventType type, const std::string&) {
            seen.push_back(std::to_string(frame() - f) + " " + typeName(type));
        });
        hero_->getAnimation()->play(c.movement, -1, c.loop);
        step(20);
        EXPECT_EQ(seen, c.events);
    }
    // The last handler still refers to locals of the finished loop, so it must go before another
    // movement event can arrive.
    hero_->getAnimation()->setMovementEventCallFunc(nullptr);
}

TEST_F(ArmaturePlaybackTest, PlayWithIndexCountsMovementsInFileOrder) {
    ArmatureAnimation* animation = hero_->getAnimation();
    EXPECT_EQ(animation->getMovementCount(), 5);
    const char* names[] = {"run", "attack", "dead", "ready", "charge"};
    // No frame is stepped between the calls: the ID and index must be right as soon as
    // `playWithIndex` returns, even while another movement is current.
    for (int i = 0; i < 5; ++i) {
        animation->playWithIndex(i);
        EXPECT_EQ(animation->getCurrentMovementID(), names[i]);
        EXPECT_EQ(animation->getCurrentMovementIndex(), i);
    }
    const uint64_t f = frame();
    animation->playWithIndex(1, -1, 0);
    step(6);
    // The log also holds the start events of the five plays above, so only its last line is
    // compared.
    EXPECT_EQ(log_.lines.back(), at(f + 6, "complete attack"));
}

TEST_F(ArmaturePlaybackTest, UnknownMovementsAreReportedOnceAndChangeNothing) {
    ExpectLogProblems expected;
    ArmatureAnimation* animation = hero_->getAnimation();
    animation->play("run");
    step(3);
    // Remembered so that the end of the test can show that a rejected request fires no start
    // event.
    size_t events = log_.lines.size();
    // Reports are once per process: a fresh name per run keeps the test repeatable.
    static int runs = 0;
    const std::string unknown = "noSuchMovement" + std::to_string(++runs);
    // Valid indexes run from 0 to 4, so 5 is the first one past the end and -1 lies just before
    // the start. Three rounds give each report the chance to repeat.
    for (int i = 0; i < 3; ++i) {
        animation->play(unknown);
        animation->playWithIndex(5);
        animation->playWithIndex(-1);
    }
    // The quotes are part of the search, so the name ending in 1 does not also match one ending in
    // 10.
    EXPECT_EQ(messagesWith("\"" + unknown + "\""), 1u);
    // The index messages have the same text on every run, so when the test is repeated in one
    // process only the first run can see them.
    if (runs == 1) {
        EXPECT_EQ(messagesWith("index 5"), 1u);
        EXPECT_EQ(messagesWith("index -1"), 1u);
    }
    EXPECT_EQ(animation->getCurrentMovementID(), "run");
    EXPECT_EQ(animation->getCurrentFrameIndex(), 3);
    EXPECT_TRUE(animation->isPlaying());
    EXPECT_EQ(log_.lines.size(), events);
}

TEST_F(ArmaturePlaybackTest, PlayShowsFrameZeroInItsOwnFrameWhicheverSideOfTheArmaturesUpdate) {
    // Before: an update that asked before the armature plays it during frame f; the armature's own
    // update later in frame f must not advance it.
    Scheduler& scheduler = Director::instance().getScheduler();
    int driver = 0;
    Armature* second = nullptr;
    uint64_t playedIn = 0;
    // Scheduled before `second` exists, which puts this callback ahead of the armature's own
    // update. The address of `driver` is the key for unscheduling, and `playedIn` makes it play
    // only once.
    scheduler.scheduleUpdate(
        &driver,
        [&](float) {
            if (second && playedIn == 0) {
                playedIn = frame();
                second->getAnimation()->play("attack");
            }
        },
        false);
    second = Armature::create("TestHero");
    ASSERT_NE(second, nullptr);
    hero_->getParent()->addChild(second);
    step(1);
    ASSERT_EQ(playedIn, frame());
    EXPECT_EQ(second->getAnimation()->getCurrentFrameIndex(), 0);
    step(2);
    EXPECT_EQ(second->getAnimation()->getCurrentFrameIndex(), 2);
    // The callback refers to locals of this test, so it must be unscheduled before they go out of
    // scope.
    scheduler.unscheduleUpdate(&driver);

    // After: a timer (timers run after every update) plays it during frame g.
    uint64_t timerFrame = 0;
    hero_->getParent()->scheduleOnce(
        [&](float) {
            timerFrame = frame();
            hero_->getAnimation()->play("attack");
        },
        1.0f / 60, "late");
    step(1);
    ASSERT_EQ(timerFrame, frame());
    EXPECT_EQ(hero_->getAnimation()->getCurrentFrameIndex(), 0);
    step(2);
    EXPECT_EQ(hero_->getAnimation()->getCurrentFrameIndex(), 2);
    // The log listens to `hero_` alone, so the events of `second` are not in it.
    EXPECT_EQ(log_.lines.back(), at(timerFrame + 2, "body.collision1 2/2"));
}

TEST_F(ArmaturePlaybackTest, SpeedScaleSkipsOrHoldsFramesAndReportsTheFrameReached) {
    ArmatureAnimation* animation = hero_->getAnimation();
    const uint64_t f = frame();
    // At speed 3 the first step reaches frame 3 and passes the event at 2, reported as 2/3. The
    // second step reaches 6 and reports both events of frame 4 as 4/6, then the completion.
    // Skipped frames still deliver their events, in authored order.
    animation->setSpeedScale(3);
    animation->play("attack");
    step(2);
    std::vector<std::string> expected = {
        at(f, "start attack"),           at(f + 1, "body.collision1 2/3"),
        at(f + 2, "arm.collision2 4/6"), at(f + 2, "body.notCollision 4/6"),
        at(f + 2, "complete attack"),
    };
    EXPECT_EQ(log_.lines, expected);

    // At half speed three steps make 1.5 frames, shown as frame 1; the fourth makes 2.
    animation->setSpeedScale(0.5f);
    animation->play("attack");
    step(3);
    EXPECT_EQ(animation->getCurrentFrameIndex(), 1);
    step(1);
    EXPECT_EQ(animation->getCurrentFrameIndex(), 2);
}

TEST_F(ArmaturePlaybackTest, PausingTheNodeTheEngineOrTheAnimationHoldsTheFrame) {
    ArmatureAnimation* animation = hero_->getAnimation();
    // "dead" lasts 20 frames, so the end is never near and an unchanged index can only mean that
    // the movement was held. After a pause it continues from the held frame without catching up: 2
    // is followed by 3.
    animation->play("dead");
    step(2);
    hero_->pause();
    step(3);
    EXPECT_EQ(animation->getCurrentFrameIndex(), 2);
    hero_->resume();
    step(1);
    EXPECT_EQ(animation->getCurrentFrameIndex(), 3);

    Director::instance().pause();
    step(3);
    Director::instance().resume();
    EXPECT_EQ(animation->getCurrentFrameIndex(), 3);

    animation->pause();
    EXPECT_FALSE(animation->isPlaying());
    step(3);
    animation->resume();
    step(1);
    EXPECT_EQ(animation->getCurrentFrameIndex(), 4);

    // Stopping keeps the frame on show but is not the same as finishing, so `isComplete` stays
    // false.
    animation->stop();
    step(3);
    EXPECT_EQ(animation->getCurrentFrameIndex(), 4);
    EXPECT_FALSE(animation->isPlaying());
    EXPECT_FALSE(animation->isComplete());
}

// --- callbacks that change the armature -----------------------------------------------------------

// Sets `*destroyed` when it is deleted, so a test can tell when the last reference went.
class ProbeArmature : public Armature {
public:
    static ProbeArmature* create(bool* destroyed) {
        auto* a = new ProbeArmature(destroyed);
        // A failed `init` deletes the object directly, because the release pool has not been given
        // its reference yet. The destructor sets the flag in that case as well.
        if (!a->init("TestHero")) {
            delete a;
            return nullptr;
        }
        a->autorelease();
        return a;
    }
    ~ProbeArmature() override { *destroyed_ = true; }

private:
    explicit ProbeArmature(bool* destroyed) : destroyed_(destroyed) {}
    // Borrowed from the test, whose bool must outlive the armature because the destructor writes
    // through it.
    bool* destroyed_;
};

TEST_F(ArmaturePlaybackTest, CompleteHandlerMayRemoveTheArmatureFromItsParent) {
    bool destroyed = false;
    ProbeArmature* probe = ProbeArmature::create(&destroyed);
    ASSERT_NE(probe, nullptr);
    Node* parent = hero_->getParent();
    parent->addChild(probe);
    int completes = 0;
    probe->getAnimation()->setMovementEventCallFunc([&](Armature* a, MovementEventType type, const std::string&) {
        // The start event arrives inside `play`; without this check the armature would be removed
        // before it had played a frame.
        if (type != MovementEventType::Complete) return;
        ++completes;
        a->removeFromParent();
    });
    probe->getAnimation()->play("attack");
    step(6);
    EXPECT_EQ(completes, 1);
    EXPECT_TRUE(destroyed); // the parent held the last reference; it went at the end of the frame
    EXPECT_EQ(parent->getChildrenCount(), 1u);
    // Keeps the engine running after the armature is gone, since a leftover update entry for it
    // would touch freed memory here.
    step(10);
}

TEST_F(ArmaturePlaybackTest, FrameEventHandlerMayRemoveAndReleaseTheArmatureMidFrame) {
    bool destroyed = false;
    ProbeArmature* probe = ProbeArmature::create(&destroyed);
    ASSERT_NE(probe, nullptr);
    probe->retain(); // our own reference, dropped inside the handler
    hero_->getParent()->addChild(probe);
    std::vector<std::string> events;
    probe->getAnimation()->setFrameEventCallFunc([&](Bone* bone, const std::string& name, int, int) {
        events.push_back(name);
        if (name == "collision2") {
            // By frame 4 the release pool has let go, which leaves the parent's reference and the
            // test's own. The next two calls drop both, so the check after them passes only if the
            // armature is also kept alive from outside this test while the handler runs.
            Armature* armature = bone->getArmature();
            armature->removeFromParent();
            armature->release();
            EXPECT_EQ(armature->getAnimation()->getCurrentMovementID(), "attack"); // still alive inside the handler
        }
    });
    probe->getAnimation()->play("attack");
    step(6);
    // Removal with clean-up stops the animation: "notCollision" of the same frame never comes.
    EXPECT_EQ(events, (std::vector<std::string>{"collision1", "collision2"}));
    EXPECT_TRUE(destroyed);
}

TEST_F(ArmaturePlaybackTest, StartHandlerMayDropTheLastReferenceInsidePlay) {
    bool destroyed = false;
    ProbeArmature* probe = ProbeArmature::create(&destroyed);
    ASSERT_NE(probe, nullptr);
    probe->retain();
    step(1); // the release pool lets go; ours is the only reference
    ASSERT_EQ(probe->referenceCount(), 1u);
    std::vector<std::string> seen;
    // Releases on whatever movement event comes, which is right only because the start event is
    // the sole one before the armature dies. A second event would release it twice.
    probe->getAnimation()->setMovementEventCallFunc([&](Armature* a, MovementEventType, const std::string& id) {
        seen.push_back(id);
        a->release();
    });
    probe->getAnimation()->setFrameEventCallFunc([&](Bone*, const std::string& name, int, int) { seen.push_back(name); });
    // The armature is gone when this returns, so `probe` must not be used afterwards. It still
    // lives long enough to deliver the event of frame 0, because a bare release, unlike removal
    // from the parent, does not stop the animation.
    probe->getAnimation()->play("run");
    EXPECT_TRUE(destroyed);
    EXPECT_EQ(seen, (std::vector<std::string>{"run", "step"}));
}

TEST_F(ArmaturePlaybackTest, HandlersMayPlayAnotherMovementOrReplaceThemselves) {
    ArmatureAnimation* animation = hero_->getAnimation();
    const uint64_t f = frame();
    animation->setMovementEventCallFunc([&](Armature* a, MovementEventType type, const std::string& id) {
        log_.add(std::string(typeName(type)) + " " + id);
        if (type == MovementEventType::Complete && id == "attack") {
            a->getAnimation()->setMovementEventCallFunc(nullptr); // drops this very handler
            // Goes through the parameter `a` rather than the captured `animation`, so nothing here
            // depends on the closure that was just replaced. With the movement handler gone, "run"
            // logs no start line.
            a->getAnimation()->play("run");
        }
    });
    animation->setFrameEventCallFunc([&](Bone*, const std::string& name, int origin, int current) {
        log_.add(name + " " + std::to_string(origin) + "/" + std::to_string(current));
        // Restarting from a frame event abandons the rest of that frame's events.
        if (name == "collision2" && log_.lines.size() < 6) animation->play("attack");
    });
    animation->play("attack");
    // "attack" restarts at f + 4 and completes at f + 10, where "run" begins. Twelve steps
    // therefore leave "run" at frame 2.
    step(12);
    std::vector<std::string> expected = {
        at(f, "start attack"),       at(f + 2, "collision1 2/2"), at(f + 4, "collision2 4/4"),   at(f + 4, "start attack"),
        at(f + 6, "collision1 2/2"), at(f + 8, "collision2 4/4"), at(f + 8, "notCollision 4/4"), at(f + 10, "complete attack"),
        at(f + 10, "step 0/0"), // "run" started inside the handler: its frame 0 is frame f + 10
    };
    EXPECT_EQ(log_.lines, expected);
    EXPECT_EQ(animation->getCurrentMovementID(), "run");
    EXPECT_EQ(animation->getCurrentFrameIndex(), 2);
}

} // namespace
} // namespace enginetest
