// Checks every data file of a content pack with the loader that reads it, without building
// anything: one message per broken file, naming it, the place and the reason.
#pragma once

#include <string>
#include <vector>

namespace engine {

class JsonDocument;

class ContentValidator {
public:
    /// What kind of data `relativePath` holds, by where it lives and what it contains.
    enum class Kind { Placeholders, Table, Armature, Sheet, Layout, Particles, NotData };

    static Kind kindOf(const std::string& relativePath, const std::string& text);
    /// Errors of one file ("" when it is fine or not a data file).
    static std::string validateText(const std::string& relativePath, const std::string& text);
    /// Every file below `root`, sorted by path: each error on its own line. Pictures are checked
    /// whole (header, size limit, every PNG chunk, the JPEG end marker), and all of them together
    /// against the decoded-size limit.
    static std::vector<std::string> validateTree(const std::string& root);
    /// The files the game needs (names relative to `root`): each must exist and pass its check; a
    /// picture may instead have a placeholder. One error per missing or broken file.
    static std::vector<std::string> checkNeeded(const std::string& root, const std::vector<std::string>& names);
    /// A data table: an array of objects whose members are whole numbers in the int range ("" when it is).
    static std::string checkTable(const JsonDocument& doc, const std::string& path);
};

} // namespace engine
