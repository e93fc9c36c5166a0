// Checks every data file of a content pack with the loader that reads it, without building
// anything: one message per broken file, naming it, the place and the reason.
#pragma once

#include <string>
#include <vector>

namespace engine {

class ContentValidator {
public:
    /// What kind of data `relativePath` holds, by where it lives and what it contains.
    enum class Kind { Placeholders, Table, Armature, Sheet, Layout, Particles, NotData };

    static Kind kindOf(const std::string& relativePath, const std::string& text);
    /// Errors of one file ("" when it is fine or not a data file).
    static std::string validateText(const std::string& relativePath, const std::string& text);
    /// Every file below `root`, sorted by path: each error on its own line.
    static std::vector<std::string> validateTree(const std::string& root);
};

} // namespace engine
