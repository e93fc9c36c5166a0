/*
 * Parses JSON text into a document held by the object, refusing oversized input and extreme
 * exponents before RapidJSON runs. loadFile() fetches the text and hands it to parse(), whose
 * failures go through fail(), which words the error and empties the document. Each parse replaces
 * the previous document, so values taken from root() must not be used after the next one.
 */
#include "data/JsonDocument.h"

#include "files/FileUtils.h"

#include <rapidjson/error/en.h>

namespace engine {
namespace {

// Counted without leading zeros: 1e9999 passes this scan, 1e10000 does not.
constexpr int kMaxExponentDigits = 4;

// Finds a number whose exponent has more digits than any real table needs; returns its offset or
// npos. Strings are skipped so text inside them is never mistaken for a number.
size_t findHostileExponent(std::string_view text) {
    bool inString = false;
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (inString) {
            if (c == '\\') {
                // Steps over the escaped character, so that \" does not end the string.
                ++i;
            } else if (c == '"') {
                inString = false;
            }
            continue;
        }
        if (c == '"') {
            inString = true;
        } else if ((c == 'e' || c == 'E') && i > 0 && ((text[i - 1] >= '0' && text[i - 1] <= '9') || text[i - 1] == '.')) {
            size_t j = i + 1;
            if (j < text.size() && (text[j] == '+' || text[j] == '-')) ++j;
            size_t digits = 0;
            while (j < text.size() && text[j] >= '0' && text[j] <= '9') {
                // Leading zeros are skipped, so e00005 counts as one digit.
                if (digits > 0 || text[j] != '0') ++digits;
                ++j;
            }
            if (digits > kMaxExponentDigits) return i;
        }
    }
    return std::string_view::npos;
}

} // namespace

std::pair<int, int> JsonDocument::lineColumn(std::string_view text, size_t offset) {
    int line = 1, column = 1;
    // Counts bytes, so a two-byte UTF-8 character advances the column by two.
    for (size_t i = 0; i < offset && i < text.size(); ++i) {
        if (text[i] == '\n') {
            ++line;
            column = 1;
        } else {
            ++column;
        }
    }
    return {line, column};
}

bool JsonDocument::fail(std::string_view text, size_t offset, const std::string& reason) {
    auto [line, column] = lineColumn(text, offset);
    error_ = fileName_ + ":" + std::to_string(line) + ":" + std::to_string(column) + ": " + reason;
    // Leaves root() null after a failure, never half parsed or still holding the previous file.
    doc_.SetNull();
    return false;
}

bool JsonDocument::parse(std::string_view text, const std::string& fileName) {
    fileName_ = fileName;
    error_.clear();
    if (text.size() > kMaxBytes) {
        return fail(text, 0, "file too large (" + std::to_string(text.size()) + " bytes, at most " + std::to_string(kMaxBytes) + ")");
    }
    // Has to run before Parse, which would otherwise meet the exponent first.
    if (size_t bad = findHostileExponent(text); bad != std::string_view::npos) {
        return fail(text, bad, "number exponent out of range");
    }
    constexpr unsigned kFlags = rapidjson::kParseIterativeFlag | rapidjson::kParseValidateEncodingFlag;
    doc_.Parse<kFlags>(text.data(), text.size());
    if (doc_.HasParseError()) {
        return fail(text, doc_.GetErrorOffset(), rapidjson::GetParseError_En(doc_.GetParseError()));
    }
    return true;
}

bool JsonDocument::loadFile(const std::string& name) {
    auto data = FileUtils::shared().getStringFromFile(name, kMaxBytes);
    if (!data) {
        // parse() is not reached on this path, so the name, error and null root are set here.
        fileName_ = name;
        error_ = name + ": missing, unreadable or larger than " + std::to_string(kMaxBytes) + " bytes";
        doc_.SetNull();
        return false;
    }
    return parse(*data, name);
}

} // namespace engine
