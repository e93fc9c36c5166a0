// ScriptParser: the command table, the argument checks and the word splitting.
#include "automation/ScriptParser.h"

#include "app/SettingsKeys.h"
#include "base/FloatChars.h"
#include "base/GameClock.h"
#include "battle/MainScene.h"
#include "enemies/EnemyRoster.h"
#include "field/pickups/Prop.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace {

using Op = ScriptStep::Op;

// One row of the command table. parse checks the number of words against it before readArguments
// runs, so that function may index the required words freely. `usage` is quoted in the messages
// for wrong arguments.
struct CommandShape {
    const char* name;
    Op op;
    int words; // after the command word
    const char* usage;
    int optionalWords = 0;     // that may follow them
    bool eachOptional = false; // any number of them, up to optionalWords (else all or none)
};

// A plain array, so its length is what it lists.
constexpr CommandShape kCommands[] = {
    {"wait", Op::Wait, 1, "wait FRAMES"},
    {"touch-down", Op::TouchDown, 2, "touch-down X Y"},
    {"touch-move", Op::TouchMove, 2, "touch-move X Y"},
    {"touch-up", Op::TouchUp, 2, "touch-up X Y"},
    {"touch-cancel", Op::TouchCancel, 0, "touch-cancel"},
    {"tap", Op::Tap, 2, "tap X Y"},
    {"drag", Op::Drag, 5, "drag X1 Y1 X2 Y2 FRAMES"},
    {"tap-widget", Op::TapWidget, 1, "tap-widget NAME"},
    {"key", Op::Key, 1, "key NAME"},
    {"key-down", Op::KeyDown, 1, "key-down NAME"},
    {"key-up", Op::KeyUp, 1, "key-up NAME"},
    {"background", Op::Background, 0, "background"},
    {"foreground", Op::Foreground, 0, "foreground"},
    {"seed", Op::Seed, 1, "seed S"},
    {"date", Op::Date, 3, "date YEAR MONTH DAY"},
    {"set", Op::Set, 3, "set KEY int|bool VALUE"},
    {"set-unchecked", Op::SetUnchecked, 3, "set-unchecked KEY int|bool VALUE"},
    {"screenshot", Op::Screenshot, 1, "screenshot FILE"},
    {"dump", Op::Dump, 1, "dump FILE [rects] [depth N]", 3, true},
    {"expect", Op::Expect, 3, "expect PATH OP VALUE"},
    {"wait-until", Op::WaitUntil, 4, "wait-until PATH OP VALUE MAXFRAMES"},
    {"hit", Op::Hit, 2, "hit ENEMY-INDEX DAMAGE"},
    {"spawn", Op::Spawn, 1, "spawn CLASS [X Y]", 2},
    {"boss", Op::Boss, 1, "boss N"},
    {"carrier", Op::Carrier, 1, "carrier monkey|owl [PROPS]", 1},
    {"hazard", Op::Hazard, 1, "hazard airdrop|wall|fan|saw|bigsaw [X Y]", 2},
    {"coin-stage", Op::CoinStage, 0, "coin-stage [last]", 1},
    {"win", Op::Win, 0, "win"},
    {"invincible", Op::Invincible, 1, "invincible on|off"},
    {"skip-script", Op::SkipScript, 0, "skip-script"},
    {"quit", Op::Quit, 0, "quit"},
};

using engine::KeyCode;
// The script names of the keys, used to read a name and, in keyName, to find the name of a code.
// The size must equal the number of entries: a spare slot would hold a null name, which the code
// reading the table cannot take.
constexpr std::array<std::pair<const char*, KeyCode>, 31> kKeys{{
    {"back", KeyCode::Back},
    {"menu", KeyCode::Menu},
    {"enter", KeyCode::Enter},
    {"space", KeyCode::Space},
    {"f3", KeyCode::F3},
    {"f4", KeyCode::F4},
    {"f5", KeyCode::F5},
    {"f6", KeyCode::F6},
    {"f12", KeyCode::F12},
    {"up", KeyCode::Up},
    {"down", KeyCode::Down},
    {"left", KeyCode::Left},
    {"right", KeyCode::Right},
    {"tab", KeyCode::Tab},
    {"p", KeyCode::P},
    {"v", KeyCode::V},
    {"x", KeyCode::X},
    {"z", KeyCode::Z},
    {"c", KeyCode::C},
    {"pad-a", KeyCode::PadA},
    {"pad-b", KeyCode::PadB},
    {"pad-x", KeyCode::PadX},
    {"pad-y", KeyCode::PadY},
    {"pad-start", KeyCode::PadStart},
    {"pad-select", KeyCode::PadSelect},
    {"pad-lb", KeyCode::PadLeftShoulder},
    {"pad-rb", KeyCode::PadRightShoulder},
    {"pad-up", KeyCode::PadUp},
    {"pad-down", KeyCode::PadDown},
    {"pad-left", KeyCode::PadLeft},
    {"pad-right", KeyCode::PadRight},
}};

/// The prop kinds by their script names, in prop_type order.
constexpr std::array<std::string_view, 3> kPropNames{"fire", "shield", "bomb"};

// Builds the list from the table, so the message for a wrong key names each key that is accepted.
std::string keyList() {
    std::string list;
    for (const auto& [name, code] : kKeys) list += (list.empty() ? "" : ", ") + std::string(name);
    return list;
}

// Frames a single wait, drag or wait-until may ask for (about 190 days of game time).
constexpr long long kMaxFrames = 1'000'000'000;
// Levels a dump's node tree may be cut at (deeper than any tree; 0 is not a cut).
constexpr long long kMaxTreeDepth = 1'000'000;

// Accepts a whole number in low..high that takes up the entire text. std::from_chars does not take
// a leading +, so that is skipped first. A number outside the range has already been written to
// `out`, so `out` counts only when the result is true.
bool wholeNumber(const std::string& text, long long low, long long high, long long& out) {
    const char* begin = text.data();
    const char* end = begin + text.size();
    if (begin != end && *begin == '+') ++begin;
    auto result = std::from_chars(begin, end, out);
    return begin != end && result.ec == std::errc() && result.ptr == end && out >= low && out <= high;
}

// Same pattern as wholeNumber for a float, with a limit of one million either side of zero; "nan"
// and "inf" fail the finite test.
bool coordinate(const std::string& text, float& out) {
    const char* begin = text.data();
    const char* end = begin + text.size();
    if (begin != end && *begin == '+') ++begin;
    auto result = engine::fromChars(begin, end, out);
    return begin != end && result.ec == std::errc() && result.ptr == end && std::isfinite(out) && std::fabs(out) <= 1e6f;
}

// Limits a key to 64 letters, digits and underscores. `c` is unsigned because std::isalnum is
// undefined for negative values.
bool validSettingsKey(const std::string& key) {
    if (key.empty() || key.size() > 64) return false;
    for (unsigned char c : key) {
        if (!std::isalnum(c) && c != '_') return false;
    }
    return true;
}

// Reads the words after the command into `step`; false with `error` (no file or line).
bool readArguments(const CommandShape& shape, const std::vector<std::string>& w, ScriptStep& step, std::string& error) {
    // Reads the pair at `first` and `first + 1`; x is tested first, so the message names the first
    // wrong word. Callers with an optional position make sure that the words are there.
    auto coords = [&](size_t first, float& x, float& y) {
        if (!coordinate(w[first], x))
            error = "\"" + w[first] + "\" is not a coordinate";
        else if (!coordinate(w[first + 1], y))
            error = "\"" + w[first + 1] + "\" is not a coordinate";
        else
            return true;
        return false;
    };
    // `low` separates the commands: 0 frames is allowed for wait and wait-until, while a drag
    // needs at least 1.
    auto frames = [&](const std::string& text, long long low, long long& out) {
        if (wholeNumber(text, low, kMaxFrames, out)) return true;
        error = "\"" + text + "\" is not a frame count (" + std::to_string(low) + " to " + std::to_string(kMaxFrames) + ")";
        return false;
    };
    switch (shape.op) {
    case Op::Wait:
        return frames(w[1], 0, step.number);
    case Op::TouchDown:
    case Op::TouchMove:
    case Op::TouchUp:
    case Op::Tap:
        return coords(1, step.x1, step.y1);
    case Op::Drag:
        // The checks stop at the first failure, so `error` describes the leftmost wrong argument.
        return coords(1, step.x1, step.y1) && coords(3, step.x2, step.y2) && frames(w[5], 1, step.number);
    case Op::TapWidget:
        if (w[1].empty()) {
            error = "the widget name is empty";
            return false;
        }
        step.name = w[1];
        return true;
    case Op::Key:
    case Op::KeyDown:
    case Op::KeyUp:
        for (const auto& [name, code] : kKeys) {
            if (w[1] == name) {
                step.key = code;
                return true;
            }
        }
        error = "\"" + w[1] + "\" is not a key (" + keyList() + ")";
        return false;
    case Op::Seed:
        // The range spans signed and unsigned 32-bit numbers together, so both -1 and 4294967295
        // can be written.
        if (wholeNumber(w[1], -2147483648LL, 4294967295LL, step.number)) return true;
        error = "\"" + w[1] + "\" is not a seed (a whole number)";
        return false;
    case Op::Date: {
        // Year, month and day are checked in this order because the day's limit depends on the
        // other two: 2023 2 29 is refused, 2024 2 29 is accepted.
        long long y = 0, m = 0, d = 0;
        if (!wholeNumber(w[1], 1970, 9999, y))
            error = "\"" + w[1] + "\" is not a year (1970 to 9999)";
        else if (!wholeNumber(w[2], 1, 12, m))
            error = "\"" + w[2] + "\" is not a month (1 to 12)";
        else if (!wholeNumber(w[3], 1, engine::GameClock::daysInMonth(int(y), int(m)), d))
            error = "\"" + w[3] + "\" is not a day of that month";
        else {
            step.year = int(y);
            step.month = int(m);
            step.day = int(d);
            return true;
        }
        return false;
    }
    case Op::Set:
    case Op::SetUnchecked:
        // The shape of the key is checked for set-unchecked too; what that command skips is the
        // look-up in the game's own keys below.
        if (!validSettingsKey(w[1])) {
            error = "\"" + w[1] + "\" is not a settings key (letters, digits and _)";
            return false;
        }
        if (shape.op == Op::Set) {
            const SettingsKey* key = findSettingsKey(w[1]);
            if (!key) {
                error = "\"" + w[1] + "\" is not a key the game keeps (set-unchecked writes any key)";
                return false;
            }
            // Catches only a type that contradicts the key. Any other type word passes here and is
            // refused at the end of the case.
            if ((w[2] == "int" && key->isBool) || (w[2] == "bool" && !key->isBool)) {
                error =
                    "\"" + w[1] + "\" is " + (key->isBool ? "a bool" : "an int") + ", not " + (key->isBool ? "an int" : "a bool");
                return false;
            }
        }
        step.name = w[1];
        // Int values have to fit a signed 32-bit integer, although step.number is wider.
        if (w[2] == "int") {
            if (wholeNumber(w[3], -2147483648LL, 2147483647LL, step.number)) return true;
            error = "\"" + w[3] + "\" is not an int";
            return false;
        }
        if (w[2] == "bool") {
            // A bool shares step.number with the ints, as 1 or 0, and this flag tells them apart.
            step.isBool = true;
            if (w[3] == "true" || w[3] == "1")
                step.number = 1;
            else if (w[3] == "false" || w[3] == "0")
                step.number = 0;
            else {
                error = "\"" + w[3] + "\" is not a bool (true, false, 1, 0)";
                return false;
            }
            return true;
        }
        error = "\"" + w[2] + "\" is not a type (int or bool)";
        return false;
    case Op::Screenshot:
    // Both commands take a file name. The option loop below matters to dump alone: the word count
    // check in parse has already held screenshot to one argument.
    case Op::Dump:
        if (w[1].empty()) {
            error = "the file name is empty";
            return false;
        }
        step.name = w[1];
        // Options may come in either order, each once: "dump f depth 3 rects" sets number to 3 and
        // withRects to true. A second "rects" falls through to the error.
        for (size_t k = 2; k < w.size(); ++k) {
            if (w[k] == "rects" && !step.withRects) {
                step.withRects = true;
            } else if (w[k] == "depth" && step.number == 0 && k + 1 < w.size()) {
                // Depth starts at 1 because a step.number of 0 means that no depth was given; the
                // condition above relies on this to refuse a second depth.
                if (!wholeNumber(w[k + 1], 1, kMaxTreeDepth, step.number)) {
                    error = "\"" + w[k + 1] + "\" is not a tree depth (1 to " + std::to_string(kMaxTreeDepth) + ")";
                    return false;
                }
                // Steps over the number just read, which would otherwise be taken for an option.
                ++k;
            } else {
                error = "\"" + w[k] + "\" is not an option of dump (rects, depth N)";
                return false;
            }
        }
        return true;
    case Op::Expect:
    case Op::WaitUntil: {
        // The path, the operator and the wanted value are checked while the script is read, so a
        // misspelt operator shows up before play starts. Whether the path exists can only be told
        // during the run.
        auto check = DumpCheck::make(w[1], w[2], w[3], error);
        if (!check) return false;
        step.check = *check;
        // expect has no fifth word, so the test must stop before w[4] is read.
        return shape.op == Op::Expect || frames(w[4], 0, step.number);
    }
    case Op::Hit: {
        long long index = 0;
        // Only the form of the index is checked, as the enemies present are not known yet. The
        // upper limit keeps the conversion to int below from losing anything.
        if (!wholeNumber(w[1], 0, 1'000'000, index)) {
            error = "\"" + w[1] + "\" is not an enemy index (0 or more)";
            return false;
        }
        step.index = int(index);
        if (wholeNumber(w[2], 0, 1'000'000'000, step.number)) return true;
        error = "\"" + w[2] + "\" is not a damage (0 or more)";
        return false;
    }
    case Op::Spawn:
        if (!EnemyRoster::knows(w[1])) {
            error = "\"" + w[1] + "\" is not an enemy class (Enemy_AnimalArmature1 ... 20, ZQV_Enemy_PlaneArmature1, 4)";
            return false;
        }
        step.name = w[1];
        // Four words are the command, the class, X and Y. The table allows both coordinates or
        // neither, so the size is 2 or 4 here.
        step.hasPosition = w.size() == 4;
        return !step.hasPosition || coords(2, step.x1, step.y1);
    case Op::Invincible:
        step.name = w[1];
        if (w[1] == "on" || w[1] == "off") return true;
        error = "\"" + w[1] + "\" is neither on nor off";
        return false;
    case Op::Boss:
        if (wholeNumber(w[1], 1, 6, step.number)) return true;
        error = "\"" + w[1] + "\" is not a boss number (1 to 6)";
        return false;
    case Op::Carrier: {
        if (w[1] != "monkey" && w[1] != "owl") {
            error = "\"" + w[1] + "\" is not a carrier (monkey or owl)";
            return false;
        }
        step.name = w[1];
        // Leaving out PROPS means one of each kind; "none" clears the list, and a comma list
        // replaces it.
        step.propKinds = {PROP_GONGJI, PROP_HUDUN, PROP_DAZHAO};
        if (w.size() == 2) return true;
        step.propKinds.clear();
        if (w[2] == "none") return true;
        size_t start = 0;
        // The <= lets a trailing comma be noticed: "fire," leads to a second round with an empty
        // name, which is not a prop and is refused.
        while (start <= w[2].size()) {
            size_t comma = w[2].find(',', start);
            const std::string prop = w[2].substr(start, comma == std::string::npos ? std::string::npos : comma - start);
            auto at = std::find(kPropNames.begin(), kPropNames.end(), prop);
            if (at == kPropNames.end()) {
                error = "\"" + prop + "\" is not a prop (fire, shield, bomb; comma-separated, or none)";
                return false;
            }
            // The position in kPropNames is the kind stored, so that table has to keep the order
            // of prop_type. "bomb,fire" gives 2, 0; the order written is kept and repeats are
            // allowed.
            step.propKinds.push_back(int(at - kPropNames.begin()));
            if (comma == std::string::npos) break;
            start = comma + 1;
        }
        // The limit counts entries and not kinds, so "fire,fire,fire" passes and a fourth entry
        // fails.
        if (step.propKinds.size() > 3) {
            error = "a carrier brings at most three props";
            return false;
        }
        return true;
    }
    case Op::Hazard: {
        // The accepted names come from MainScene's own list, so the parser keeps to what that
        // class declares.
        auto known = std::find_if(MainScene::kHazardNames.begin(), MainScene::kHazardNames.end(),
                                  [&](const char* name) { return w[1] == name; });
        if (known == MainScene::kHazardNames.end()) {
            error = "\"" + w[1] + "\" is not a hazard (airdrop, wall, fan, saw, bigsaw)";
            return false;
        }
        step.name = w[1];
        step.hasPosition = w.size() == 4;
        // A position for the wall is refused with a reason, though the table's word count would
        // allow it for any hazard.
        if (step.hasPosition && step.name == "wall") {
            error = "the wall always stands across y 400 and takes no position";
            return false;
        }
        return !step.hasPosition || coords(2, step.x1, step.y1);
    }
    case Op::CoinStage:
        if (w.size() == 1 || w[1] == "last") {
            // Without "last" step.name stays as it was made, so the name is what tells the two
            // forms apart.
            if (w.size() == 2) step.name = w[1];
            return true;
        }
        error = "\"" + w[1] + "\" is not \"last\" (the stage that ends the battle)";
        return false;
    // These commands take no arguments, and parse has already refused any extra words.
    case Op::TouchCancel:
    case Op::Background:
    case Op::Win:
    case Op::Foreground:
    case Op::SkipScript:
    case Op::Quit:
        return true;
    }
    return true;
}

// Strips spaces and tabs at both ends; a line of nothing else gives an empty string.
std::string trimmed(std::string_view line) {
    size_t begin = line.find_first_not_of(" \t");
    if (begin == std::string_view::npos) return "";
    size_t end = line.find_last_not_of(" \t");
    return std::string(line.substr(begin, end - begin + 1));
}

} // namespace

// The reverse of the look-up for the key commands. A key that has no script name gives null, so
// callers must test the result before using it as text.
const char* ScriptParser::keyName(engine::KeyCode code) {
    for (const auto& [name, value] : kKeys) {
        if (value == code) return name;
    }
    return nullptr;
}

// Splits at spaces and tabs, with double quotes around words that contain them. `"a b" c` gives
// the two words a b and c. After a failure `words` may hold the words read before the mistake, so
// it should not be used.
bool ScriptParser::split(std::string_view line, std::vector<std::string>& words, std::string& error) {
    words.clear();
    size_t n = 0;
    while (n < line.size()) {
        char c = line[n];
        if (c == ' ' || c == '\t') {
            ++n;
            continue;
        }
        // A comment starts only where a word could start: in `tap#1` the # is part of the word,
        // and inside quotes it is plain text.
        if (c == '#') break;
        std::string word;
        if (c == '"') {
            ++n;
            bool closed = false;
            while (n < line.size()) {
                char q = line[n++];
                if (q == '"') {
                    closed = true;
                    break;
                }
                // The escaped character is taken at once, without the test for a closing quote,
                // which is how \" gets into a word. Any other character after the backslash is an
                // error.
                if (q == '\\') {
                    if (n >= line.size() || (line[n] != '"' && line[n] != '\\')) {
                        error = "only \\\" and \\\\ may follow a backslash in quotes";
                        return false;
                    }
                    q = line[n++];
                }
                word += q;
            }
            if (!closed) {
                error = "a quote is not closed";
                return false;
            }
            // Refuses "a"b, which could be read as one word or as two. A comment also needs a
            // space after the closing quote.
            if (n < line.size() && line[n] != ' ' && line[n] != '\t') {
                error = "a space must follow a closing quote";
                return false;
            }
        } else {
            while (n < line.size() && line[n] != ' ' && line[n] != '\t') {
                // Quotes count only around a whole word, so a"b is an error and not a word with a
                // quote in it.
                if (line[n] == '"') {
                    error = "a quote inside a word";
                    return false;
                }
                word += line[n++];
            }
        }
        // A pair of quotes with nothing between them adds an empty word, which is why commands
        // that take a name test for one.
        words.push_back(std::move(word));
    }
    return true;
}

// Writes a word so that split reads the same word back. An empty word becomes "", one starting
// with # is quoted so that it is not taken for a comment, and a"b becomes "a\"b".
std::string ScriptParser::quote(const std::string& word) {
    bool plain = !word.empty() && word[0] != '#';
    for (char c : word) {
        if (c == ' ' || c == '\t' || c == '"' || c == '\\') plain = false;
    }
    if (plain) return word;
    std::string out = "\"";
    for (char c : word) {
        if (c == '"' || c == '\\') out += '\\';
        out += c;
    }
    return out + "\"";
}

// Gathers the steps in a local list and appends them to `out` only when the whole text is good. A
// failure therefore leaves `out` as it was, and a success adds to steps from earlier texts, which
// `source` tells apart.
bool ScriptParser::parse(const std::string& name, std::string_view text, int source, std::vector<ScriptStep>& out,
                         std::string& error) {
    std::vector<ScriptStep> steps;
    std::vector<std::string> words;
    size_t start = 0;
    int lineNumber = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        // The last line may lack its newline. A text that ends with one gives no extra empty line,
        // because the loop stops when `start` reaches the size.
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(start, end - start);
        start = end + 1;
        ++lineNumber;
        auto fail = [&](const std::string& reason) {
            error = name + ":" + std::to_string(lineNumber) + ": " + reason;
            return false;
        };
        // Must come before the control character test, which would otherwise refuse each line of a
        // file with Windows line ends.
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (line.size() > kMaxLineBytes) return fail("the line is longer than " + std::to_string(kMaxLineBytes) + " bytes");
        for (char c : line) {
            // The cast matters where char is signed: the bytes of non-ASCII text would be negative
            // there, fall below 0x20 and be refused.
            if ((static_cast<unsigned char>(c) < 0x20 && c != '\t') || c == 0x7f)
                return fail("the line holds a control character");
        }
        std::string why;
        if (!split(line, words, why)) return fail(why);
        // Blank lines and comments make no step but have been counted, so the line numbers match
        // the file.
        if (words.empty()) continue;
        const CommandShape* shape = nullptr;
        for (const CommandShape& candidate : kCommands) {
            if (words[0] == candidate.name) shape = &candidate;
        }
        if (!shape) return fail("unknown command \"" + words[0] + "\"");
        int given = int(words.size()) - 1;
        const int most = shape->words + shape->optionalWords;
        // Optional words are counted one by one for dump, which takes 1 to 4, and as a block
        // elsewhere: spawn takes 1 or 3, so an X without its Y is refused here.
        const bool fits = shape->eachOptional ? given >= shape->words && given <= most : given == shape->words || given == most;
        if (!fits) {
            std::string takes = std::to_string(shape->words);
            // Builds the count for the message; two arguments for spawn give "spawn takes 1 or 3
            // arguments, not 2 (spawn CLASS [X Y])".
            if (shape->optionalWords) takes += (shape->eachOptional ? " to " : " or ") + std::to_string(most);
            return fail(words[0] + " takes " + takes + (shape->words == 1 && !shape->optionalWords ? " argument" : " arguments") +
                        ", not " + std::to_string(given) + " (" + shape->usage + ")");
        }
        // A fresh step for each line, so a field that the command does not set keeps its default
        // and nothing carries over from the line before.
        ScriptStep step;
        step.op = shape->op;
        step.source = source;
        step.line = lineNumber;
        // Keeps the line as written apart from the outer blanks, so quotes and a trailing comment
        // stay in the text.
        step.text = trimmed(line);
        if (!readArguments(*shape, words, step, why)) return fail(why + " (" + shape->usage + ")");
        steps.push_back(std::move(step));
    }
    out.insert(out.end(), std::make_move_iterator(steps.begin()), std::make_move_iterator(steps.end()));
    return true;
}

bool ScriptParser::parseFile(const std::string& path, int source, std::vector<ScriptStep>& out, std::string& error) {
    // Binary mode passes the bytes on unchanged on every platform; parse itself deals with a
    // carriage return at the end of a line.
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) {
        error = path + ": cannot open (" + std::strerror(errno) + ")";
        return false;
    }
    std::string text;
    char buffer[65536];
    size_t got = 0;
    bool tooLarge = false;
    while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0) {
        // Tested before appending, so `text` never grows past the limit. Leaving the loop with a
        // flag lets both outcomes reach the one fclose below.
        if (text.size() + got > kMaxFileBytes) {
            tooLarge = true;
            break;
        }
        text.append(buffer, got);
    }
    // Has to be asked before fclose, after which the stream may no longer be used. A short read
    // alone does not tell an error from the end of the file.
    bool readError = std::ferror(file) != 0;
    std::fclose(file);
    if (tooLarge) {
        error = path + ": larger than " + std::to_string(kMaxFileBytes >> 20) + " MiB";
        return false;
    }
    if (readError) {
        error = path + ": cannot read";
        return false;
    }
    // The path doubles as the name in parse's messages, so they begin with the path and the line
    // number.
    return parse(path, text, source, out, error);
}
