// The window backend under SDL's dummy video driver: life-cycle hooks once per change, mouse and
// finger input reaching touch listeners at the right design points, keys, and F12.
#include "platform/sdl/SdlBackend.h"
#include "director/Director.h"
#include "input/EventListenerKeyboard.h"
#include "input/EventListenerTouchOneByOne.h"
#include "input/Touch.h"
#include "platform/Application.h"
#include "platform/RunOptions.h"
#include "platform/View.h"
#include "platform/sdl/SdlRenderer.h"
#include "scene/Scene.h"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <unistd.h>
#include <vector>

using namespace engine;

namespace {

// Counts the life-cycle calls it receives. The tests construct one on the stack and do not hand it
// to the backend; constructing it is enough for the calls to arrive.
class CountingApplication : public Application {
public:
    bool applicationDidFinishLaunching() override { return true; }
    void applicationDidEnterBackground() override { ++background; }
    void applicationWillEnterForeground() override { ++foreground; }
    int background = 0, foreground = 0;
};

// Runs the real backend without a screen. The helpers put made-up events into SDL's queue, where
// they wait until pumpEvents() handles them in order, so a test can line up several and deliver
// them in one go. The director is shared by the whole process and is therefore reset on both sides
// of a test.
class SdlBackendTest : public ::testing::Test {
protected:
    void SetUp() override {
        // SDL reads the driver's name when its video part starts, so this comes before open().
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        Director::instance().reset();
        open(1);
        view_ = backend_->createView("ZQV");
        ASSERT_TRUE(view_);
        // The dummy display is 1024 x 768, so the window was made to fit it; these tests want
        // the design size itself.
        resize(480, 800);
        scene_ = Scene::create();
        Director::instance().runWithScene(scene_);
        // A first frame lets the scene start before a test adds listeners or sends input.
        Director::instance().mainLoop();
    }
    void TearDown() override {
        // The director lets go of the scene while the backend and its renderer still exist.
        Director::instance().reset();
        backend_.reset();
    }
    /// A software window of `scale` times the design size (as far as the screen allows).
    void open(float scale) {
        // The old backend goes first. Assigning the new one directly would destroy the old one
        // after the new one had already started SDL. A second call leaves view_ as SetUp set it.
        backend_.reset();
        std::string error;
        SdlBackend::Settings settings;
        settings.windowScale = scale;
        settings.software = 1;
        backend_ = SdlBackend::create(settings, error);
        ASSERT_TRUE(backend_) << error;
    }
    // The pump empties the queue, so the events that follow in a test are its own.
    void resize(int w, int h) {
        SDL_SetWindowSize(backend_->window(), w, h);
        backend_->pumpEvents(); // whatever SDL says about showing and resizing the window
    }
    // The window id must be this window's, or the event is ignored. SDL copies the event into its
    // queue, so the local may go out of scope; the same holds for the helpers below.
    void windowEvent(uint8_t what) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.windowID = backend_->windowId();
        e.window.event = what;
        SDL_PushEvent(&e);
    }
    // Positions are window pixels counted down from the top-left corner, while listeners get
    // design points counted up from the bottom.
    void mouseButton(bool down, int x, int y) {
        SDL_Event e{};
        e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
        e.button.windowID = backend_->windowId();
        e.button.button = SDL_BUTTON_LEFT;
        e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
        e.button.x = x;
        e.button.y = y;
        SDL_PushEvent(&e);
    }
    void mouseMotion(int x, int y) {
        SDL_Event e{};
        e.type = SDL_MOUSEMOTION;
        e.motion.windowID = backend_->windowId();
        // A motion event lists the buttons held during it; the left one marks this as a drag.
        e.motion.state = SDL_BUTTON_LMASK;
        e.motion.x = x;
        e.motion.y = y;
        SDL_PushEvent(&e);
    }
    // The repeat count stays zero, so a key down is a fresh press and not a held key repeating.
    void key(bool down, SDL_Keycode code) {
        SDL_Event e{};
        e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        e.key.windowID = backend_->windowId();
        e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
        e.key.keysym.sym = code;
        SDL_PushEvent(&e);
    }

    // Touches in order of arrival: b for began, m for moved, e for ended and c for cancelled, with
    // the place in design points.
    struct TouchLog {
        std::vector<std::pair<char, Vec2>> events;
    };
    // The result refers to the fixture's own log, so it goes on filling while later events are
    // pumped. Returning true from onTouchBegan claims the touch; without that the listener would
    // hear nothing of its moves or its end.
    TouchLog& listenForTouches() {
        auto* listener = EventListenerTouchOneByOne::create();
        listener->onTouchBegan = [this](Touch* t, Event*) { log_.events.push_back({'b', t->getLocation()}); return true; };
        listener->onTouchMoved = [this](Touch* t, Event*) { log_.events.push_back({'m', t->getLocation()}); };
        listener->onTouchEnded = [this](Touch* t, Event*) { log_.events.push_back({'e', t->getLocation()}); };
        listener->onTouchCancelled = [this](Touch* t, Event*) { log_.events.push_back({'c', t->getLocation()}); };
        Director::instance().getEventDispatcher().addEventListenerWithSceneGraphPriority(listener, scene_);
        return log_;
    }

    std::unique_ptr<SdlBackend> backend_;
    View* view_ = nullptr;
    Scene* scene_ = nullptr;
    TouchLog log_;
};

TEST_F(SdlBackendTest, ViewFrameIsTheDrawableSizeAndTheDesignAreaFitsIt) {
    EXPECT_EQ(view_->getFrameSize(), (Size{480, 800}));
    EXPECT_TRUE(backend_->isSoftwareRenderer());
    EXPECT_TRUE(backend_->wantsFrames());
}

TEST_F(SdlBackendTest, TheWindowIsNeverLargerThanTheScreen) {
    // Twice the design size would be 960 x 1600, far taller than the dummy screen, so the height
    // decides how much the window shrinks.
    open(2);
    SDL_Rect usable{};
    ASSERT_EQ(SDL_GetDisplayUsableBounds(0, &usable), 0);
    int w = 0, h = 0;
    SDL_GetWindowSize(backend_->window(), &w, &h);
    EXPECT_LE(w, usable.w);
    EXPECT_LT(h, usable.h) << "room is left for the title bar";
    // Multiplying crosswise compares 480:800, which is 3:5, in whole numbers without rounding.
    EXPECT_EQ(w * 5, h * 3) << "the design's proportions";
}

// A wide window: the design area is letterboxed in the middle; the corners of the window and of
// the picture map to the design points under them.
TEST_F(SdlBackendTest, TouchesMapThroughTheLetterbox) {
    // The height fits at scale 1, and the 520 pixels left over are split into bars of 260. Window
    // pixel (260, 799) thus becomes x = 0 and y = 800 - 799 = 1, and (739, 0) becomes (479, 800).
    resize(1000, 800);
    EXPECT_EQ(backend_->viewport(), (Viewport{260, 0, 480, 800}));
    TouchLog& log = listenForTouches();
    mouseButton(true, 0, 0);
    mouseButton(false, 0, 0);
    mouseButton(true, 260, 799);
    mouseButton(false, 739, 0);
    backend_->pumpEvents();
    // The window's top-left corner lies in the left bar: left of the design area, at its top.
    // Nothing there claims it, so the listener (which claims everything) sees it at (-260, 800).
    ASSERT_EQ(log.events.size(), 4u);
    EXPECT_EQ(log.events[0].second, (Vec2{-260, 800}));
    EXPECT_EQ(log.events[2].second, (Vec2{0, 1})) << "the picture's bottom-left pixel";
    EXPECT_EQ(log.events[3].second, (Vec2{479, 800})) << "the picture's top-right pixel";

    // A tall window: bars above and below.
    resize(1000, 1700);
    // The width sets the scale, 1000 / 480 = 2.083. The height becomes 1666.7, rounded to 1667,
    // and half of the remaining 33 pixels, cut to a whole number, is the bar of 16.
    EXPECT_EQ(backend_->viewport(), (Viewport{0, 16, 1000, 1667}));
}

TEST_F(SdlBackendTest, EachChangeOfBackgroundCallsTheApplicationOnce) {
    CountingApplication app;
    // Three signs of the same change wait in the queue together; the first puts the application
    // into the background and the others find it there already.
    windowEvent(SDL_WINDOWEVENT_MINIMIZED);
    windowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
    windowEvent(SDL_WINDOWEVENT_HIDDEN);
    ASSERT_TRUE(backend_->pumpEvents());
    EXPECT_EQ(app.background, 1) << "minimise, focus lost and hidden are one change";
    EXPECT_EQ(app.foreground, 0);
    EXPECT_TRUE(backend_->isInBackground());

    windowEvent(SDL_WINDOWEVENT_RESTORED);
    windowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
    backend_->pumpEvents();
    EXPECT_EQ(app.background, 1);
    EXPECT_EQ(app.foreground, 1) << "restore and focus gained are one change";

    // A lone loss or gain of focus is enough to make the change, and a second round is counted
    // again.
    windowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
    backend_->pumpEvents();
    windowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
    backend_->pumpEvents();
    EXPECT_EQ(app.background, 2);
    EXPECT_EQ(app.foreground, 2);
}

TEST_F(SdlBackendTest, EventsOfAnotherWindowAreIgnored) {
    CountingApplication app;
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    // An id that is not this window's; with the right id this loss of focus would have raised the
    // count.
    e.window.windowID = backend_->windowId() + 100;
    e.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    SDL_PushEvent(&e);
    backend_->pumpEvents();
    EXPECT_EQ(app.background, 0);
}

TEST_F(SdlBackendTest, MouseDragReachesTheTouchListenerInDesignPoints) {
    TouchLog& log = listenForTouches();
    // The window has the design size here, so x stays as it is and y is turned over: 800 - 700 =
    // 100, 800 - 650 = 150 and 800 - 640 = 160.
    mouseButton(true, 100, 700);
    mouseMotion(150, 650);
    mouseButton(false, 160, 640);
    backend_->pumpEvents();
    ASSERT_EQ(log.events.size(), 3u);
    EXPECT_EQ(log.events[0].first, 'b');
    EXPECT_EQ(log.events[0].second, (Vec2{100, 100}));
    EXPECT_EQ(log.events[1].first, 'm');
    EXPECT_EQ(log.events[1].second, (Vec2{150, 150}));
    EXPECT_EQ(log.events[2].first, 'e');
    EXPECT_EQ(log.events[2].second, (Vec2{160, 160}));
}

// The move is held to the last column, 479, but the release is judged by its real place. Letting
// go outside ends in a cancel, so a listener can tell it from a tap that was completed.
TEST_F(SdlBackendTest, ReleaseOutsideTheWindowCancelsTheTouch) {
    TouchLog& log = listenForTouches();
    mouseButton(true, 240, 400);
    mouseMotion(600, 400); // dragged off the right edge: the finger stays at the edge
    mouseButton(false, 600, 400);
    backend_->pumpEvents();
    ASSERT_EQ(log.events.size(), 3u);
    EXPECT_EQ(log.events[1].first, 'm');
    EXPECT_EQ(log.events[1].second.x, 479);
    EXPECT_EQ(log.events[2].first, 'c');
}

// The cancel is sent as soon as the focus goes. The release that follows finds no touch in
// progress and adds nothing, hence two entries and not three.
TEST_F(SdlBackendTest, FocusLostDuringADragCancelsIt) {
    TouchLog& log = listenForTouches();
    mouseButton(true, 240, 400);
    windowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
    mouseButton(false, 240, 400);
    backend_->pumpEvents();
    ASSERT_EQ(log.events.size(), 2u);
    EXPECT_EQ(log.events[1].first, 'c');
}

// Fractions of the window become 0.25 * 480 = 120 across and 0.75 * 800 = 600 down, which is 200
// from the bottom. While finger 7 is down, finger 8 starts no touch of its own, so the log holds
// just the press and release of the first.
TEST_F(SdlBackendTest, FingerEventsUseNormalizedWindowCoordinates) {
    TouchLog& log = listenForTouches();
    SDL_Event e{};
    e.type = SDL_FINGERDOWN;
    e.tfinger.fingerId = 7;
    e.tfinger.x = 0.25f;
    e.tfinger.y = 0.75f;
    SDL_PushEvent(&e);
    e.type = SDL_FINGERDOWN; // a second finger is ignored
    e.tfinger.fingerId = 8;
    SDL_PushEvent(&e);
    e.type = SDL_FINGERUP;
    e.tfinger.fingerId = 7;
    e.tfinger.x = 0.5f;
    e.tfinger.y = 0.5f;
    SDL_PushEvent(&e);
    backend_->pumpEvents();
    ASSERT_EQ(log.events.size(), 2u);
    EXPECT_EQ(log.events[0].second, (Vec2{120, 200}));
    EXPECT_EQ(log.events[1].first, 'e');
    EXPECT_EQ(log.events[1].second, (Vec2{240, 400}));
}

// What reaches the director raw (as a recording writes it) and what listeners receive.
TEST_F(SdlBackendTest, KeysAndPadReachTheDirectorAndListenersGetTheirMeaning) {
    std::vector<std::pair<char, KeyCode>> raw, heard;
    // The observer sees a key before its meaning is worked out. It refers to a local list, so it
    // is taken off again once the events have been pumped.
    Director::instance().setInputObserver([&](Director::InputKind kind, Vec2, KeyCode code) {
        raw.push_back({kind == Director::InputKind::KeyPressed ? 'p' : 'r', code});
    });
    auto* listener = EventListenerKeyboard::create();
    listener->onKeyPressed = [&](KeyCode k, Event*) { heard.push_back({'p', k}); };
    listener->onKeyReleased = [&](KeyCode k, Event*) { heard.push_back({'r', k}); };
    Director::instance().getEventDispatcher().addEventListenerWithSceneGraphPriority(listener, scene_);
    // Pad events carry no window id, unlike those of the keyboard and mouse.
    auto pad = [&](bool down, uint8_t button) {
        SDL_Event e{};
        e.type = down ? SDL_CONTROLLERBUTTONDOWN : SDL_CONTROLLERBUTTONUP;
        e.cbutton.button = button;
        SDL_PushEvent(&e);
    };
    // Axis values run from -32768 to 32767, with negative ones to the left on the horizontal axis.
    auto stick = [&](uint8_t axis, int16_t value) {
        SDL_Event e{};
        e.type = SDL_CONTROLLERAXISMOTION;
        e.caxis.axis = axis;
        e.caxis.value = value;
        SDL_PushEvent(&e);
    };
    key(true, SDLK_ESCAPE);
    key(false, SDLK_ESCAPE);
    key(false, SDLK_BACKSPACE); // let go without a press here (pressed before the focus came): nothing
    key(true, SDLK_a);          // WASD are the arrows
    key(false, SDLK_a);
    pad(true, SDL_CONTROLLER_BUTTON_B); // pad B means Back
    pad(false, SDL_CONTROLLER_BUTTON_B);
    pad(true, SDL_CONTROLLER_BUTTON_X);
    stick(SDL_CONTROLLER_AXIS_LEFTX, 5000);      // inside the dead zone: nothing
    stick(SDL_CONTROLLER_AXIS_LEFTX, -20000);    // left
    stick(SDL_CONTROLLER_AXIS_LEFTX, -10000);    // still left (between release and press)
    // Jumping straight from one side to the other must still release PadLeft before PadRight is
    // pressed, or both directions would be held at once.
    stick(SDL_CONTROLLER_AXIS_LEFTX, 20000);     // right: left goes first
    pad(true, SDL_CONTROLLER_BUTTON_DPAD_RIGHT); // the d-pad holds right too: no second press
    // A direction held by both stick and d-pad is released when the last of them lets go, so
    // centring the stick sends nothing here.
    stick(SDL_CONTROLLER_AXIS_LEFTX, 0);         // the d-pad still holds it
    // PadX and the d-pad's right are still down at this point; the last two releases in the lists
    // below come from this event.
    windowEvent(SDL_WINDOWEVENT_FOCUS_LOST);     // everything held is let go
    backend_->pumpEvents();
    Director::instance().setInputObserver(nullptr);
    // The raw list keeps the pad's own codes, but the A key already arrives as Left.
    std::vector<std::pair<char, KeyCode>> wantRaw{
        {'p', KeyCode::Back},    {'r', KeyCode::Back},     {'p', KeyCode::Left}, {'r', KeyCode::Left},
        {'p', KeyCode::PadB},    {'r', KeyCode::PadB},     {'p', KeyCode::PadX}, {'p', KeyCode::PadLeft},
        {'r', KeyCode::PadLeft}, {'p', KeyCode::PadRight}, {'r', KeyCode::PadX}, {'r', KeyCode::PadRight},
    };
    // The same twelve events as listeners get them: PadB has become Back and the pad's directions
    // the plain arrows, while PadX has no other meaning and stays.
    std::vector<std::pair<char, KeyCode>> wantHeard{
        {'p', KeyCode::Back}, {'r', KeyCode::Back},  {'p', KeyCode::Left}, {'r', KeyCode::Left},
        {'p', KeyCode::Back}, {'r', KeyCode::Back},  {'p', KeyCode::PadX}, {'p', KeyCode::Left},
        {'r', KeyCode::Left}, {'p', KeyCode::Right}, {'r', KeyCode::PadX}, {'r', KeyCode::Right},
    };
    EXPECT_EQ(raw, wantRaw);
    EXPECT_EQ(heard, wantHeard);
    // The device follows the latest input, which came from the pad after the keyboard had been
    // used.
    EXPECT_EQ(Director::instance().getInputDevice(), InputDevice::Pad);
}

TEST_F(SdlBackendTest, F3ToF6WorkTheDeveloperOverlayAndReachNoListener) {
    // One counter serves both the observer and the listener, so zero at the end shows that neither
    // heard of these keys.
    int seen = 0;
    Director::instance().setInputObserver([&](Director::InputKind, Vec2, KeyCode) { ++seen; });
    auto* listener = EventListenerKeyboard::create();
    listener->onKeyPressed = [&](KeyCode, Event*) { ++seen; };
    listener->onKeyReleased = [&](KeyCode, Event*) { ++seen; };
    Director::instance().getEventDispatcher().addEventListenerWithSceneGraphPriority(listener, scene_);
    for (SDL_Keycode code : {SDLK_F3, SDLK_F4, SDLK_F5}) {
        key(true, code);
        key(false, code);
    }
    backend_->pumpEvents();
    Director::instance().setInputObserver(nullptr);
    // This refers to the director's own overlay, so the check after F6 sees the new state without
    // fetching it again.
    const DevOverlay& overlay = Director::instance().getDevOverlay();
    EXPECT_TRUE(overlay.isStatsShown());
    EXPECT_TRUE(overlay.isRectsShown());
    EXPECT_TRUE(overlay.isPaused());
    key(true, SDLK_F6);
    backend_->pumpEvents();
    // F6 asks for a single step while paused. No frame runs after the key, so the request is still
    // waiting.
    EXPECT_EQ(overlay.pendingSteps(), 1);
    EXPECT_EQ(seen, 0);
}

TEST_F(SdlBackendTest, QuitEventEndsThePump) {
    SDL_Event e{};
    e.type = SDL_QUIT;
    SDL_PushEvent(&e);
    // A false result is the signal to leave the main loop; the other tests get true as long as no
    // quit has come.
    EXPECT_FALSE(backend_->pumpEvents());
}

// F12 saves the design's 480 x 800, Shift+F12 the window's size, both into the data
// directory's "screenshots" folder under a time stamp (a second shot in the same second gets -2).
TEST_F(SdlBackendTest, F12WritesAScreenshotIntoTheDataDirectory) {
    // The process id keeps test runs going on at the same time out of each other's folder, and
    // clearing it first removes what a stopped run may have left.
    auto dir = std::filesystem::path(::testing::TempDir()) / ("zqv_f12_" + std::to_string(getpid()));
    std::filesystem::remove_all(dir);
    RunOptions::current().dataDir = dir.string();
    // The window is made smaller than the design so that the two kinds of screenshot differ in
    // size.
    SDL_SetWindowSize(backend_->window(), 300, 500);
    windowEvent(SDL_WINDOWEVENT_SIZE_CHANGED);
    std::vector<std::string> shots;
    for (bool shift : {false, true}) {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.windowID = backend_->windowId();
        e.key.keysym.sym = SDLK_F12;
        e.key.keysym.mod = shift ? KMOD_LSHIFT : KMOD_NONE;
        SDL_PushEvent(&e);
        // The order matters: the key is handled first, then a frame is drawn and presented, and
        // after that the path of the saved picture can be read.
        backend_->pumpEvents();
        Director::instance().render(backend_->renderer());
        backend_->present();
        shots.push_back(backend_->lastScreenshot());
    }
    // The options are shared by the process. They are put back before the first assertion, so a
    // failure below does not leave the folder set for later tests.
    RunOptions::current().dataDir.clear();
    // Both shots usually fall into the same second, so equal names would mean that the second
    // replaced the first.
    ASSERT_NE(shots[0], shots[1]);
    const std::pair<int, int> sizes[2] = {{480, 800}, {300, 500}};
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(std::filesystem::path(shots[size_t(i)]).parent_path(), dir / "screenshots");
        // Searching backwards from position 0 can match only at the start, so this checks the
        // beginning of the name.
        EXPECT_EQ(std::filesystem::path(shots[size_t(i)]).filename().string().rfind("zqv-20", 0), 0u) << shots[size_t(i)];
        // Loading the file back proves that it is a readable picture; the surface belongs to the
        // caller and is freed below.
        SDL_Surface* png = IMG_Load(shots[size_t(i)].c_str());
        ASSERT_NE(png, nullptr) << shots[size_t(i)];
        EXPECT_EQ(std::make_pair(png->w, png->h), sizes[i]);
        SDL_FreeSurface(png);
    }
    std::filesystem::remove_all(dir);
}

// 600 x 1000 has the design's proportions, so there are no bars and the scale is 1.25. The press
// at (300, 250) is 300 / 1.25 = 240 across and 250 / 1.25 = 200 down, which is 600 from the
// bottom.
TEST_F(SdlBackendTest, ResizedWindowKeepsTheDesignAreaExactFit) {
    SDL_SetWindowSize(backend_->window(), 600, 1000);
    windowEvent(SDL_WINDOWEVENT_SIZE_CHANGED);
    backend_->pumpEvents();
    EXPECT_EQ(view_->getFrameSize(), (Size{600, 1000}));
    TouchLog& log = listenForTouches();
    mouseButton(true, 300, 250);
    backend_->pumpEvents();
    ASSERT_EQ(log.events.size(), 1u);
    EXPECT_EQ(log.events[0].second, (Vec2{240, 600}));
}

} // namespace
