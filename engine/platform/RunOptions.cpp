/*
 * Turns the command line into one RunOptions value, or into an error text and no value at all. The
 * loop in parse reads the arguments from left to right into a local object and checks each value
 * by itself. Rules about combinations run only after the loop, so options may come in any order.
 * They tell "not given" from "given" by the defaults in the header, such as 0 for a level or -1
 * for a step, so a default must stay outside the range its option accepts. The object behind
 * current() is separate: parse does not write it, the caller copies the result there.
 */
#include "platform/RunOptions.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <type_traits>

namespace engine {
namespace {

// Keeps "not a number" apart from "too large or too small", because the two get different
// messages.
enum class NumberText { Ok, NotANumber, OutOfRange };

// The whole text must be consumed: "12x" stops at the x and is NotANumber, and so is " 5", since
// from_chars skips no leading space. On overflow from_chars still moves past all the digits, so a
// 30-digit number gets through the first test and is reported as OutOfRange by the second. `out`
// keeps its old value on failure.
template <class T> NumberText parseNumber(const char* text, T& out) {
    const char* end = text + std::strlen(text);
    auto result = std::from_chars(text, end, out);
    if (result.ptr != end || text == end) return NumberText::NotANumber;
    if (result.ec == std::errc::result_out_of_range) return NumberText::OutOfRange;
    return result.ec == std::errc() ? NumberText::Ok : NumberText::NotANumber;
}

// srand48 keeps the low 32 bits of its seed, so larger seeds would silently play as smaller ones
// (and where a long has 32 bits, as in the browser, the limit is the long's).
constexpr long kMaxSeed = long(std::min<long long>(4294967295LL, std::numeric_limits<long>::max()));
// The error text for --window-scale spells these limits out by hand, so change both together. They
// are floats like the parsed value, so "0.1" rounds to the same float as the limit and is
// accepted.
constexpr float kMinWindowScale = 0.1f;
constexpr float kMaxWindowScale = 8.0f;

} // namespace

// Built with the defaults on the first call and shared by the whole process. The reference is
// writable, so a change made through it is seen by every later reader.
RunOptions& RunOptions::current() {
    static RunOptions options;
    return options;
}

// One literal with static lifetime, so the pointer stays valid and nobody frees it. The ranges and
// mode names in it are typed by hand and must follow the checks in parse.
const char* RunOptions::usage() {
    return "usage: zqv [options]\n"
           "  --headless            run without a window\n"
           "  --demo                headless demo: an autoplayed battle with progress lines\n"
           "  --frames N            stop after N frames\n"
           "  --screenshot FILE     write the last frame as PNG (with --frames)\n"
           "  --seed S              use seed S for every battle\n"
           "  --data-dir DIR        keep the saved settings in DIR\n"
           "  --assets DIR          read the content pack from DIR\n"
           "  --mute                no sound\n"
           "  --blips               short tones for sound effects whose file is missing\n"
           "  --music-volume N      music volume 0-100 (saved; default 100)\n"
           "  --effect-volume N     sound effect volume 0-100 (saved; default 100)\n"
           "  --fullscreen          fill the screen (F11 or Alt+Enter toggles it)\n"
           "  --window-scale F      window size as a factor of 480x800 (default: as tall as the\n"
           "                        screen's usable area allows, in steps of 0.05; never larger)\n"
           "  --scaling MODE        letterbox (default: the 480x800 picture as large as fits, never\n"
           "                        stretched), integer (whole multiples only) or stretch (fill the window)\n"
           "  --scene NAME          start at the named scene\n"
           "  --layout FILE         show one UI layout alone (with --screenshot to look at it)\n"
           "  --level N --character C   start a battle of level N (1-6) with character C (1-4)\n"
           "  --spawn CLASS         with --level: put one enemy of CLASS on the field\n"
           "  --boss N              with --level: start the fight with boss N (1-6)\n"
           "  --step K              with --level: practise from step K of the level (saves nothing\n"
           "                        but the practice record)\n"
           "  --boss                with --level, without a number: practise from the level's boss\n"
           "  --coin-stage          with --level: start with a coin-bonus stage\n"
           "  --script FILE         run an automation script\n"
           "  --record FILE         record input into a script\n"
           "  --replay FILE         play a recorded script back\n"
           "  --screenshot-dir DIR  demo: where to write screenshots\n"
           "  --autoplay            the game plays a battle by itself (of --level with --character, or\n"
           "                        the saved ones) and prints the result; exit code 0 won, 1 lost\n"
           "  --upgrades PLAN       autoplay: none, recommended (the level map's), max or saved (default)\n"
           "                        upgrade levels for this battle only\n"
           "  --verbose             more log lines\n"
           "  --version             the version\n"
           "  --help                this text\n";
}

// Since everything goes into a local object, a failure part of the way through leaves nothing half
// filled for the caller. A repeated value option simply overwrites: "--seed 1 --seed 2" gives seed
// 2.
std::optional<RunOptions> RunOptions::parse(int argc, char** argv, std::string& error) {
    RunOptions o;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        // Moves `i` onto the value, so the loop's own step then goes past it. Whatever comes next
        // is taken, even if it looks like an option: "--scene --mute" asks for a scene named
        // "--mute" and does not mute.
        auto value = [&](const char*& out) {
            if (i + 1 >= argc) {
                error = arg + " needs a value";
                return false;
            }
            out = argv[++i];
            return true;
        };
        const char* v = nullptr;
        // Every value names a file, a directory or a scene: an empty one is a mistake, never "the default".
        auto text = [&](std::string& out) {
            if (!value(v)) return false;
            if (*v == '\0') {
                error = arg + " needs a value, not an empty one";
                return false;
            }
            out = v;
            return true;
        };
        // A whole number from `low` to `high`; `range` words the limits for the message.
        auto number = [&](auto& out, long long low, long long high, const std::string& range) {
            if (!value(v)) return false;
            long long parsed = 0;
            NumberText read = parseNumber(v, parsed);
            if (read == NumberText::Ok && (parsed < low || parsed > high)) read = NumberText::OutOfRange;
            if (read != NumberText::Ok) {
                error = arg + ": \"" + v + "\" " +
                        (read == NumberText::OutOfRange ? "is out of range (" + range + ")" : "is not a whole number");
                return false;
            }
            // decltype(out) is a reference type, so the reference is stripped to cast to the plain
            // field type.
            out = static_cast<std::remove_reference_t<decltype(out)>>(parsed);
            return true;
        };
        // Plain flags leave this true; only options with a value, or an unknown option, can clear
        // it.
        bool ok = true;
        if (arg == "--headless")
            o.headless = true;
        else if (arg == "--demo")
            o.demo = o.headless = true;
        else if (arg == "--mute")
            o.mute = true;
        else if (arg == "--blips")
            o.blips = true;
        else if (arg == "--fullscreen")
            o.fullscreen = true;
        else if (arg == "--verbose")
            o.verbose = true;
        else if (arg == "--help" || arg == "-h")
            o.help = true;
        else if (arg == "--version")
            o.version = true;
        else if (arg == "--music-volume")
            ok = number(o.musicVolume, 0, 100, "0 to 100");
        else if (arg == "--effect-volume")
            ok = number(o.effectVolume, 0, 100, "0 to 100");
        else if (arg == "--frames")
            ok = number(o.frames, 0, LONG_MAX, "0 or more");
        else if (arg == "--screenshot")
            ok = text(o.screenshot);
        else if (arg == "--screenshot-dir")
            ok = text(o.screenshotDir);
        else if (arg == "--seed") {
            // The optional in `o` is filled only after the number is accepted, which keeps seed 0
            // distinct from no seed.
            long s = 0;
            ok = number(s, 0, kMaxSeed, "0 to " + std::to_string(kMaxSeed));
            if (ok) o.seed = s;
        } else if (arg == "--data-dir")
            ok = text(o.dataDir);
        else if (arg == "--assets")
            ok = text(o.assetsDir);
        else if (arg == "--window-scale") {
            // Uses value rather than text, so an empty string gets as far as strtof and is refused
            // below.
            ok = value(v);
            if (ok) {
                char* end = nullptr;
                o.windowScale = std::strtof(v, &end);
                // NaN fails both comparisons, so the test is written to accept only what is in range.
                const bool inRange = o.windowScale >= kMinWindowScale && o.windowScale <= kMaxWindowScale;
                // Each test catches something else: "" leaves `end` at the start, "2x" leaves the
                // x unread, and "inf" is read in full but is not finite. A given 0 is refused too,
                // so 0 in the field means the option was absent.
                if (end == v || *end != '\0' || !std::isfinite(o.windowScale) || !inRange) {
                    error = "--window-scale: \"" + std::string(v) + "\" is not a factor from 0.1 to 8";
                    ok = false;
                }
            }
        } else if (arg == "--scaling") {
            ok = text(o.scaling);
            // The field already holds the bad name here, which does no harm because `o` is dropped
            // on failure.
            if (ok && o.scaling != "letterbox" && o.scaling != "integer" && o.scaling != "stretch") {
                error = "--scaling: \"" + o.scaling + "\" is not letterbox, integer or stretch";
                ok = false;
            }
        } else if (arg == "--scene")
            ok = text(o.scene);
        else if (arg == "--layout")
            ok = text(o.layout);
        else if (arg == "--level")
            ok = number(o.level, 1, 6, "1 to 6");
        else if (arg == "--character")
            ok = number(o.character, 1, 4, "1 to 4");
        else if (arg == "--spawn")
            ok = text(o.spawn);
        else if (arg == "--boss" && (i + 1 >= argc || std::strncmp(argv[i + 1], "--", 2) == 0))
            o.practiceBoss = true; // no number: practice from the level's boss
        else if (arg == "--boss")
            ok = number(o.boss, 1, 6, "1 to 6");
        else if (arg == "--step")
            ok = number(o.step, 1, 99, "1 to 99");
        else if (arg == "--coin-stage")
            o.coinStage = true;
        else if (arg == "--script")
            ok = text(o.script);
        else if (arg == "--record")
            ok = text(o.record);
        else if (arg == "--replay")
            ok = text(o.replay);
        else if (arg == "--autoplay")
            o.autoplay = true;
        else if (arg == "--upgrades") {
            // An empty value is refused, so a non-empty string later means that the option was
            // given, even as "saved".
            ok = text(o.upgrades);
            if (ok && o.upgrades != "none" && o.upgrades != "recommended" && o.upgrades != "max" && o.upgrades != "saved") {
                error = "--upgrades: \"" + o.upgrades + "\" is not none, recommended, max or saved";
                ok = false;
            }
        } else {
            error = "unknown option " + arg;
            ok = false;
        }
        if (!ok) return std::nullopt;
    }
    // Both ranges start at 1, so 0 means not given. Once this has passed, the checks below need to
    // test only the level.
    if ((o.level != 0) != (o.character != 0)) {
        error = "--level and --character go together";
        return std::nullopt;
    }
    if (!o.spawn.empty() && o.level == 0) {
        error = "--spawn needs --level and --character";
        return std::nullopt;
    }
    // The argument after --boss decided which field was set: "--boss 3" gives boss 3, while
    // "--boss --mute" or a final "--boss" sets practiceBoss.
    if ((o.boss != 0 || o.practiceBoss) && o.level == 0) {
        error = "--boss needs --level and --character";
        return std::nullopt;
    }
    // The default is -1 and the lowest accepted step is 1, so this means "a step was given".
    if (o.step >= 0 && o.level == 0) {
        error = "--step needs --level and --character";
        return std::nullopt;
    }
    if (o.step >= 0 && o.practiceBoss) {
        error = "--step and --boss (practice from the boss) do not go together";
        return std::nullopt;
    }
    const bool practice = o.step >= 0 || o.practiceBoss;
    // Both boss fields can be set at once by giving the option twice, as in "--boss 3 --boss";
    // that ends here.
    if (practice && (o.boss != 0 || !o.spawn.empty() || o.coinStage)) {
        error = "practice (--step, --boss) cannot be combined with --boss N, --spawn or --coin-stage";
        return std::nullopt;
    }
    if (o.coinStage && o.level == 0) {
        error = "--coin-stage needs --level and --character";
        return std::nullopt;
    }
    if (!o.upgrades.empty() && !o.autoplay) {
        error = "--upgrades needs --autoplay";
        return std::nullopt;
    }
    // No level is demanded, because autoplay can also use the saved level and character.
    if (o.autoplay && (o.demo || !o.spawn.empty() || o.boss != 0 || o.coinStage || !o.replay.empty())) {
        error = "--autoplay plays a whole battle: not with --demo, --spawn, --boss, --coin-stage or --replay";
        return std::nullopt;
    }
    // Headless, only the frame count, a script or a replay ends the run, and the picture is taken at the end.
    if (!o.screenshot.empty() && o.headless && !o.demo && o.frames < 0 && !o.autoplay && o.script.empty() && o.replay.empty()) {
        error = "--screenshot needs --frames N (or a --script or --replay that ends the run) when headless";
        return std::nullopt;
    }
    return o;
}

} // namespace engine
