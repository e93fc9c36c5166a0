// Calls made by actions reach only what is still alive: a receiver that went before the call is
// skipped (ASan checks that nothing reaches its memory).
#include "engine/EngineHarness.h"

#include "actions/CallFunc.h"
#include "actions/DelayTime.h"
#include "actions/Sequence.h"
#include "base/RefPtr.h"

using namespace engine;
using enginetest::EngineTest;

namespace {

// Counts its calls outside itself too, so a call into a freed receiver shows without ASan.
struct Receiver : Node {
    static inline int calls = 0;
    int hits = 0;
    uint64_t hitFrame = 0;
    void hit() {
        ++calls;
        ++hits;
        hitFrame = Director::instance().getFrameCount();
    }
};

/// A receiver held only by the test (never in the scene).
Receiver* makeReceiver() {
    Receiver::calls = 0;
    auto* r = new Receiver();
    r->init();
    return r;
}

enum class Form { Lambda, Member };

class CallFuncReceiver : public EngineTest, public ::testing::WithParamInterface<Form> {
protected:
    static CallFunc* callOn(Receiver* r) {
        if (GetParam() == Form::Member) return CallFunc::create(r, &Receiver::hit);
        return CallFunc::create(r, [r] { r->hit(); });
    }
};

TEST_P(CallFuncReceiver, ReachesALiveReceiverInTheFrameItsTimeRunsOut) {
    Scene* scene = startScene();
    Receiver* r = makeReceiver();
    const uint64_t f = frame();
    scene->runAction(Sequence::create(DelayTime::create(0.1f), callOn(r)));
    step(10);
    EXPECT_EQ(r->hits, 1);
    EXPECT_EQ(r->hitFrame, f + 6);
    r->release();
}

TEST_P(CallFuncReceiver, SkipsAReceiverThatIsGoneAndSoDoesItsClone) {
    Scene* scene = startScene();
    Receiver* r = makeReceiver();
    CallFunc* call = callOn(r);
    RefPtr<Action> copy(call->clone());
    scene->runAction(Sequence::create(DelayTime::create(0.1f), call));
    r->release(); // freed now; its address may be handed to the next object
    step(10);
    EXPECT_EQ(scene->getNumberOfRunningActions(), 0u);
    scene->runAction(copy.get());
    step(2);
    EXPECT_EQ(scene->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(Receiver::calls, 0);
}

INSTANTIATE_TEST_SUITE_P(Forms, CallFuncReceiver, ::testing::Values(Form::Lambda, Form::Member),
                         [](const ::testing::TestParamInfo<Form>& param) {
                             return param.param == Form::Member ? "MemberFunction" : "Lambda";
                         });

} // namespace
