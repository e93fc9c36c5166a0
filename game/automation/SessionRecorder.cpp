// SessionRecorder. Where a seed goes: a battle seeds while a frame runs (its scene is made by a
// timer or a loader completion), so the seed is written at that frame's boundary, after the
// input that came before the frame; a seed used by an input handler between frames is written
// just before that input.
#include "automation/SessionRecorder.h"

#include "app/SettingsKeys.h"
#include "automation/ScriptParser.h"
#include "base/FloatChars.h"
#include "base/GameClock.h"
#include "base/Random.h"
#include "settings/SettingsStore.h"

#include <cerrno>
#include <charconv>
#include <climits>
#include <cstring>

namespace {

std::string number(float v) {
    // toChars() marks the end of the text through result.ptr and the buffer is not filled with
    // zeros, so the string is built from the range and not from a C string.
    char text[32];
    auto result = engine::toChars(text, text + sizeof text, v);
    return std::string(text, result.ptr);
}

std::string point(engine::Vec2 p) {
    return number(p.x) + " " + number(p.y);
}

// A code without a script name becomes a line starting with `#`, so the press leaves a note in the
// recording instead of a command with no key to name.
std::string key(const char* command, engine::KeyCode code) {
    if (const char* name = ScriptParser::keyName(code)) return std::string(command) + " " + name;
    return "# " + std::string(command) + " of key code " + std::to_string(int(code)) + " (no script name)";
}

} // namespace

// The observers hold `this`, so they are removed before the object goes. Items still in pending_
// are not written here; finish() does that.
SessionRecorder::~SessionRecorder() {
    uninstall();
    if (file_) std::fclose(file_);
}

bool SessionRecorder::open(const std::string& path, const std::string& header, std::string& error) {
    file_ = std::fopen(path.c_str(), "wb");
    if (!file_) {
        error = "--record " + path + ": cannot write (" + std::strerror(errno) + ")";
        return false;
    }
    path_ = path;
    std::fputs(header.c_str(), file_);
    std::fflush(file_);
    return true;
}

void SessionRecorder::install() {
    engine::Director::instance().setInputObserver(
        [this](engine::Director::InputKind kind, engine::Vec2 location, engine::KeyCode code) { input(kind, location, code); });
    engine::Random::setSeedObserver([this](long seed) { seedUsed(seed); });
    installed_ = true;
}

void SessionRecorder::uninstall() {
    // finish() and the destructor both come through here. The flag keeps a second call from
    // clearing observers that someone else has set in the meantime.
    if (!installed_) return;
    installed_ = false;
    engine::Director::instance().setInputObserver(nullptr);
    engine::Random::setSeedObserver(nullptr);
}

uint64_t SessionRecorder::now() const {
    return engine::Director::instance().getFrameCount();
}

void SessionRecorder::begin() {
    // startAt() sets the same flag, so a begin() after it adds no date and no settings.
    if (begun_) return;
    begun_ = true;
    std::tm date = engine::GameClock::localNow();
    // tm_year counts from 1900 and tm_mon from 0: a tm_year of 124 and a tm_mon of 2 are written
    // as 2024 and 3.
    add({now(),
         "date " + std::to_string(date.tm_year + 1900) + " " + std::to_string(date.tm_mon + 1) + " " +
             std::to_string(date.tm_mday),
         Kind::State});
    engine::SettingsStore& store = engine::SettingsStore::shared();
    add({now(), "# the settings when the session started", Kind::State});
    for (const SettingsKey& k : kSettingsKeys) {
        add({now(),
             std::string("set ") + k.name + (k.isBool ? " bool " : " int ") +
                 (k.isBool ? (store.getBool(k.name) ? "true" : "false") : std::to_string(store.getInt(k.name))),
             Kind::State});
    }
    for (const auto& [name, value] : store.all()) {
        bool known = false;
        for (const SettingsKey& k : kSettingsKeys) known = known || name == k.name;
        if (known) continue;
        // Values outside the range of int are held to its limits: 3000000000 would be written as
        // 2147483647.
        long long clamped = value < INT_MIN ? INT_MIN : value > INT_MAX ? INT_MAX : value;
        std::vector<std::string> words;
        std::string error;
        // A key the script language cannot name is left out rather than written wrong.
        if (!ScriptParser::split(name, words, error) || words.size() != 1 || words[0] != name) continue;
        add({now(), "set-unchecked " + name + " int " + std::to_string(clamped), Kind::State});
    }
}

void SessionRecorder::add(Item item) {
    pending_.push_back(std::move(item));
}

void SessionRecorder::frameStarting(uint64_t boundary) {
    hookBoundary_ = boundary;
    inFrame_ = true;
    // Items of `boundary` itself stay pending, because a seed used during the frame now starting
    // still has to join them.
    flush(boundary);
}

void SessionRecorder::stateCommand(const std::string& line) {
    // Remembering the scripted seed lets seedUsed() recognise it when a battle takes it, so the
    // recording does not get the same seed twice.
    if (line.rfind("seed ", 0) == 0) {
        long seed = std::strtol(line.c_str() + 5, nullptr, 10);
        lastSeed_ = seed;
    }
    add({now(), line, Kind::State});
}

void SessionRecorder::lifecycle(bool background) {
    inFrame_ = false;
    add({now(), background ? "background" : "foreground", Kind::Event});
}

void SessionRecorder::input(engine::Director::InputKind kind, engine::Vec2 location, engine::KeyCode code) {
    using K = engine::Director::InputKind;
    // Input arrives between frames. Clearing the flag before the handler runs makes seedUsed()
    // place a seed the handler uses in front of this event instead of at the last frame's
    // boundary.
    inFrame_ = false;
    uint64_t at = now();
    switch (kind) {
    case K::TouchBegan:
        add({at, "touch-down " + point(location), Kind::Event});
        break;
    case K::TouchMoved:
        add({at, "touch-move " + point(location), Kind::Event});
        break;
    case K::TouchEnded:
        add({at, "touch-up " + point(location), Kind::Event});
        break;
    case K::TouchCancelled:
        add({at, "touch-cancel", Kind::Event});
        break;
    case K::KeyPressed:
        // The code is kept with the item so that a release coming next at the same boundary can
        // find its press and merge with it.
        add({at, key("key-down", code), Kind::Event, code});
        break;
    case K::KeyReleased:
        // A press and its release with nothing between them read as one `key`.
        if (!pending_.empty() && pending_.back().boundary == at && pending_.back().pressed == code &&
            code != engine::KeyCode::None && ScriptParser::keyName(code)) {
            pending_.back().line = key("key", code);
            // The pair is complete, so a further release of the same key must not match this item
            // and gets its own `key-up`.
            pending_.back().pressed = engine::KeyCode::None;
        } else {
            add({at, key("key-up", code), Kind::Event});
        }
        break;
    }
}

void SessionRecorder::seedUsed(long seed) {
    // A replay forces the seed written last, so a battle that used it again needs no new line.
    if (lastSeed_ && *lastSeed_ == seed) return;
    lastSeed_ = seed;
    std::string line = "seed " + std::to_string(seed);
    if (inFrame_) {
        // The frame belongs to the boundary given to frameStarting(), so that one is used and not
        // whatever the frame count reads at this moment.
        add({hookBoundary_, line, Kind::State});
        return;
    }
    // Used by the input being handled now: it goes before that input.
    uint64_t at = now();
    if (!pending_.empty() && pending_.back().kind == Kind::Event && pending_.back().boundary == at) {
        // With a touch-down last in the queue, the order becomes seed, touch-down. The touch stays
        // last, so a second, different seed from the same handler lands after the first one and
        // still before the touch.
        pending_.insert(pending_.end() - 1, Item{at, line, Kind::State});
    } else {
        add({at, line, Kind::State});
    }
}

// Writes every item of a boundary before `before`: none of them can move any more.
void SessionRecorder::flush(uint64_t before) {
    if (!file_ || failed_) return;
    size_t n = 0;
    // The loop stops at the first item that is not before the limit, so it relies on pending_
    // being in boundary order.
    for (; n < pending_.size() && pending_[n].boundary < before; ++n) {
        const Item& item = pending_[n];
        if (item.boundary > written_) {
            // Waits are relative to the last boundary written: with written_ at 10, an item at 25
            // gives `wait 15`, and a second item at 25 gives no wait.
            std::fprintf(file_, "wait %llu\n", static_cast<unsigned long long>(item.boundary - written_));
            written_ = item.boundary;
        }
        std::fputs(item.line.c_str(), file_);
        std::fputc('\n', file_);
    }
    if (n == 0) return;
    pending_.erase(pending_.begin(), pending_.begin() + std::ptrdiff_t(n));
    // The failure is kept: later flushes write nothing, and finish() reports it.
    if (std::fflush(file_) != 0) failed_ = true;
}

bool SessionRecorder::finish(uint64_t frames, std::string& error) {
    if (!file_) return true;
    // The observers go first, so nothing can join the queue once the last flush has emptied it.
    uninstall();
    flush(UINT64_MAX);
    // With the last item at boundary 88 and 100 frames run, the script ends with `wait 12`.
    if (frames > written_) std::fprintf(file_, "wait %llu\n", static_cast<unsigned long long>(frames - written_));
    written_ = frames;
    bool ok = !failed_ && std::ferror(file_) == 0;
    // fclose() stands first in the condition so the file is closed even after an earlier failure.
    // It also counts itself, since buffered text may fail to reach the disk only then.
    ok = std::fclose(file_) == 0 && ok;
    file_ = nullptr;
    if (!ok) error = "--record " + path_ + ": cannot write";
    return ok;
}
