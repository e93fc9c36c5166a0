#include "platform/RunOptions.h"

#include <charconv>
#include <cstdlib>
#include <cstring>

namespace engine {
namespace {

template <class T>
bool parseNumber(const char* text, T& out) {
    const char* end = text + std::strlen(text);
    auto result = std::from_chars(text, end, out);
    return result.ec == std::errc() && result.ptr == end;
}

} // namespace

RunOptions& RunOptions::current() {
    static RunOptions options;
    return options;
}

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
           "  --fullscreen          fill the screen\n"
           "  --window-scale F      window size as a factor of 480x800\n"
           "  --scene NAME          start at the named scene\n"
           "  --layout FILE         show one UI layout alone (with --screenshot to look at it)\n"
           "  --level N --character C   start a battle of level N (1-6) with character C (1-4)\n"
           "  --spawn CLASS         with --level: put one enemy of CLASS on the field\n"
           "  --boss N              with --level: start the fight with boss N (1-6)\n"
           "  --script FILE         run an automation script\n"
           "  --record FILE         record input into a script\n"
           "  --replay FILE         play a recorded script back\n"
           "  --screenshot-dir DIR  demo: where to write screenshots\n"
           "  --verbose             more log lines\n"
           "  --help                this text\n";
}

std::optional<RunOptions> RunOptions::parse(int argc, char** argv, std::string& error) {
    RunOptions o;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        auto value = [&](const char*& out) {
            if (i + 1 >= argc) {
                error = arg + " needs a value";
                return false;
            }
            out = argv[++i];
            return true;
        };
        const char* v = nullptr;
        auto text = [&](std::string& out) {
            if (!value(v)) return false;
            out = v;
            return true;
        };
        auto number = [&](auto& out) {
            if (!value(v)) return false;
            if (!parseNumber(v, out)) {
                error = arg + ": \"" + v + "\" is not a number";
                return false;
            }
            return true;
        };
        bool ok = true;
        if (arg == "--headless") o.headless = true;
        else if (arg == "--demo") o.demo = o.headless = true;
        else if (arg == "--mute") o.mute = true;
        else if (arg == "--blips") o.blips = true;
        else if (arg == "--fullscreen") o.fullscreen = true;
        else if (arg == "--verbose") o.verbose = true;
        else if (arg == "--help" || arg == "-h") o.help = true;
        else if (arg == "--frames") ok = number(o.frames) && (o.frames >= 0 || (error = "--frames must be 0 or more", false));
        else if (arg == "--screenshot") ok = text(o.screenshot);
        else if (arg == "--screenshot-dir") ok = text(o.screenshotDir);
        else if (arg == "--seed") {
            long s = 0;
            ok = number(s);
            if (ok) o.seed = s;
        } else if (arg == "--data-dir") ok = text(o.dataDir);
        else if (arg == "--assets") ok = text(o.assetsDir);
        else if (arg == "--window-scale") {
            ok = value(v);
            if (ok) {
                char* end = nullptr;
                o.windowScale = std::strtof(v, &end);
                if (*end != '\0' || o.windowScale <= 0 || o.windowScale > 8) {
                    error = "--window-scale: \"" + std::string(v) + "\" is not a factor between 0 and 8";
                    ok = false;
                }
            }
        } else if (arg == "--scene") ok = text(o.scene);
        else if (arg == "--layout") ok = text(o.layout);
        else if (arg == "--level") ok = number(o.level) && ((o.level >= 1 && o.level <= 6) || (error = "--level must be 1 to 6", false));
        else if (arg == "--character") ok = number(o.character) && ((o.character >= 1 && o.character <= 4) || (error = "--character must be 1 to 4", false));
        else if (arg == "--spawn") ok = text(o.spawn);
        else if (arg == "--boss") ok = number(o.boss) && ((o.boss >= 1 && o.boss <= 6) || (error = "--boss must be 1 to 6", false));
        else if (arg == "--script") ok = text(o.script);
        else if (arg == "--record") ok = text(o.record);
        else if (arg == "--replay") ok = text(o.replay);
        else {
            error = "unknown option " + arg;
            ok = false;
        }
        if (!ok) return std::nullopt;
    }
    if ((o.level != 0) != (o.character != 0)) {
        error = "--level and --character go together";
        return std::nullopt;
    }
    if (!o.spawn.empty() && o.level == 0) {
        error = "--spawn needs --level and --character";
        return std::nullopt;
    }
    if (o.boss != 0 && o.level == 0) {
        error = "--boss needs --level and --character";
        return std::nullopt;
    }
    return o;
}

} // namespace engine
