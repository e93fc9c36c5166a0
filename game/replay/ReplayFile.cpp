/*
 * Writes and reads the replay format: a magic first line, "# " header lines, then the recorded
 * input as a script. Writing goes through a temporary file. Reading trusts nothing in the file:
 * size, magic, each known header value and every script step are checked, and the first failure
 * ends it with a message that starts with the path. Whether the build matches is a separate
 * question, answered by playableHere, so a replay from another build can still be read.
 */
#include "replay/ReplayFile.h"

#include "app/SettingsKeys.h"
#include "automation/ScriptParser.h"
#include "replay/BuildIdentity.h"

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

// A kept replay is at most a few megabytes of input; anything far larger is not one.
constexpr size_t kMaxBytes = 8u << 20;
// An hour of battle at 60 frames a second is far longer than any level.
constexpr long kMaxFrames = 60L * 60 * 60 * 4;

// The whole text must be the number: "12x" fails because parsing stops before the end, and "+5" or
// an overflowing value fails in from_chars. A value outside the range is still stored in out, so
// callers may use it only after true.
bool wholeNumber(const std::string& text, long long low, long long high, long long& out) {
    const char* end = text.data() + text.size();
    auto parsed = std::from_chars(text.data(), end, out);
    return !text.empty() && parsed.ec == std::errc() && parsed.ptr == end && out >= low && out <= high;
}

// A list of what is allowed, so any script operation not named here, including one added later, is
// refused in a replay.
bool inputOnly(ScriptStep::Op op) {
    using Op = ScriptStep::Op;
    switch (op) {
    case Op::Wait:
    case Op::TouchDown:
    case Op::TouchMove:
    case Op::TouchUp:
    case Op::TouchCancel:
    case Op::Key:
    case Op::KeyDown:
    case Op::KeyUp:
    case Op::Background:
    case Op::Foreground:
        return true;
    default:
        return false;
    }
}

} // namespace

// Each value must be a single word, because read splits the lines at white space. The order of the
// lines is free for read.
std::string ReplayFile::header() const {
    std::string out = std::string(kMagic) + "\n";
    out += "# build " + build + "\n";
    out += "# level " + std::to_string(level) + "\n";
    out += "# character " + std::to_string(character) + "\n";
    out += "# practice " + std::to_string(practiceStep) + "\n";
    out += "# seed " + std::to_string(seed) + "\n";
    out += "# result " + result + "\n";
    out += "# coins " + std::to_string(coins) + "\n";
    out += "# frames " + std::to_string(frames) + "\n";
    for (const auto& [name, value] : settings) out += "# setting " + name + " " + std::to_string(value) + "\n";
    return out;
}

// The text goes to a ".part" file that is renamed at the end, so a failed write does not leave a
// half-written replay under the final name.
bool ReplayFile::write(const std::string& path, std::string& error) const {
    const std::string part = path + ".part";
    {
        std::ofstream out(part, std::ios::binary | std::ios::trunc);
        out << header() << body;
        // Flushing first brings errors from buffered output to light before the check; the block
        // then closes the stream before the rename.
        out.flush();
        if (!out) {
            error = path + ": cannot write the replay (" + std::strerror(errno) + ")";
            std::filesystem::remove(part);
            return false;
        }
    }
    std::error_code ec;
    std::filesystem::rename(part, path, ec);
    if (ec) {
        // The message is built before the removal, which reuses ec and would overwrite the reason.
        error = path + ": cannot write the replay (" + ec.message() + ")";
        std::filesystem::remove(part, ec);
        return false;
    }
    return true;
}

// Members are filled while the header is being read, so after false the object may hold a mixture
// and must not be used.
bool ReplayFile::read(const std::string& path, std::string& error) {
    auto fail = [&](const std::string& reason) {
        error = path + ": " + reason;
        return false;
    };
    std::error_code ec;
    const auto size = std::filesystem::file_size(path, ec);
    if (ec) return fail("cannot be read (" + ec.message() + ")");
    if (size > kMaxBytes) return fail("is too large for a replay (" + std::to_string(size) + " bytes)");
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    if (!in && !in.eof()) return fail("cannot be read");
    const std::string all = text.str();

    std::istringstream lines(all);
    std::string line;
    if (!std::getline(lines, line) || line != kMagic)
        return fail("is not a replay of this game (its first line is not \"" + std::string(kMagic) + "\")");
    bool seen[9] = {};
    // Byte offset of the body; the 1 is the newline getline drops. After a first line of 20
    // characters it is 21, and a following "# level 3" moves it to 31. The first line without "# "
    // ends the header and is not counted, so the body starts with it.
    size_t bodyStart = line.size() + 1;
    while (std::getline(lines, line)) {
        if (line.rfind("# ", 0) != 0) break;
        bodyStart += line.size() + 1;
        std::istringstream words(line.substr(2));
        std::string name, value, extra;
        words >> name >> value;
        long long n = 0;
        // Checks the current value against a range and marks its slot as seen. A missing value is
        // empty and fails like a malformed one.
        auto number = [&](int slot, long long low, long long high) {
            if (!wholeNumber(value, low, high, n))
                return fail("the header's " + name + " \"" + value + "\" is not a number from " + std::to_string(low) + " to " +
                            std::to_string(high));
            seen[slot] = true;
            return true;
        };
        if (name == "build") {
            if (value.empty()) return fail("the header names no build");
            build = value;
            seen[0] = true;
        } else if (name == "level") {
            if (!number(1, 1, 6)) return false;
            level = int(n);
        } else if (name == "character") {
            if (!number(2, 1, 4)) return false;
            character = int(n);
        } else if (name == "practice") {
            if (!number(3, -1, kPracticeMaxSteps)) return false;
            practiceStep = int(n);
        } else if (name == "seed") {
            if (!number(4, 0, 4294967295LL)) return false;
            seed = long(n);
        } else if (name == "result") {
            if (value != "win" && value != "lose" && value != "ended")
                return fail("the header's result \"" + value + "\" is not win, lose or ended");
            result = value;
            seen[5] = true;
        } else if (name == "coins") {
            if (!number(6, 0, kMaxMoney)) return false;
            coins = int(n);
        } else if (name == "frames") {
            if (!number(7, 0, kMaxFrames)) return false;
            frames = long(n);
        } else if (name == "setting") {
            // Here the second word is the setting's name, so the number is the third word. Only
            // names in the settings table are accepted, each within its own range, or 0 to 1 for a
            // switch.
            std::string key = value;
            words >> value;
            const SettingsKey* row = findSettingsKey(key);
            if (!row) return fail("the header sets \"" + key + "\", which is no setting of this game");
            if (!wholeNumber(value, row->min, row->isBool ? 1 : row->max, n))
                return fail("the header's setting " + key + " \"" + value + "\" is out of its range");
            settings[key] = int(n);
        }
        // Other comment lines are notes; they change nothing.
    }
    // The order must match the slot numbers used above, for example 4 for the seed. Setting lines
    // have no slot: a replay without them is accepted.
    static const char* const names[] = {"build", "level", "character", "practice", "seed", "result", "coins", "frames"};
    for (int slot = 0; slot < 8; ++slot) {
        if (!seen[slot]) return fail(std::string("the header has no ") + names[slot] + " line");
    }
    // If the file ends in a header line without a newline, bodyStart is one past the size and
    // substr would throw; the limit turns that into an empty body.
    body = all.substr(std::min(bodyStart, all.size()));
    steps.clear();
    std::string parseError;
    // The parser gets the whole text, not just the body, so that line numbers in messages count
    // from the top of the file.
    if (!ScriptParser::parse(path, all, 0, steps, parseError)) return fail("its input cannot be read: " + parseError);
    for (const ScriptStep& step : steps) {
        if (!inputOnly(step.op))
            return fail("line " + std::to_string(step.line) + " (\"" + step.text +
                        "\") is not input; a replay holds only waits and input");
    }
    return true;
}

std::string ReplayFile::lengthText(long frames) {
    // At 60 frames a second, 3900 frames give 3900 / 3600 = 1 minute and 65 % 60 = 5 seconds,
    // shown as "1:05". Part of a second is dropped.
    return std::to_string(frames / 3600) + ":" + (frames / 60 % 60 < 10 ? "0" : "") + std::to_string(frames / 60 % 60);
}

bool ReplayFile::playableHere(const std::string& path, std::string& error) const {
    if (build == buildIdentity()) return true;
    error = path + ": recorded by another build of the game (" + build + "; this one is " + buildIdentity() +
            "), so it would not play the same";
    return false;
}
