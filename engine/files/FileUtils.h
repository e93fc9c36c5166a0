// Finding and reading the content pack's files by name.
//
// Names are relative ("logo1.png", "Animation/foo.ExportJson") and looked up in the search paths
// in order; the first search path is the assets root (assets/, moved with --assets). A name that
// is found nowhere, or a file that cannot be read, is reported once by name; later asks for the
// same name stay quiet and fail the same way.
#pragma once

#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace engine {

class FileUtils {
public:
    /// The process-wide instance.
    static FileUtils& shared();

    /// Replaces the search paths with `root` alone.
    void setAssetsRoot(const std::string& root);
    std::string getAssetsRoot() const {
        std::lock_guard lock(mutex_);
        return root_;
    }
    /// Adds a further directory searched after the ones before it.
    void addSearchPath(const std::string& dir);
    const std::vector<std::string>& getSearchPaths() const { return searchPaths_; }

    /// The full path of `name` in the first search path that has it, or "" (not reported).
    /// Absolute names and names with ".." are never found.
    std::string fullPathForFilename(const std::string& name) const;
    bool isFileExist(const std::string& name) const { return !fullPathForFilename(name).empty(); }
    /// The whole file; reports a missing or unreadable file once and returns nullopt.
    std::optional<std::string> getStringFromFile(const std::string& name);
    /// Reads at most `maxBytes`; a larger file is refused with a message (as unreadable).
    std::optional<std::string> getStringFromFile(const std::string& name, size_t maxBytes);
    /// Reports `name` as missing once (for loaders that looked for it by other means).
    void reportMissing(const std::string& name, const std::string& why = "not found");
    /// Forgets which names were reported (tests).
    void resetReported();

    /// Reads a file by real path; nullopt when it cannot be read. Never reports.
    static std::optional<std::string> readFile(const std::string& path, size_t maxBytes = SIZE_MAX);

private:
    std::string root_ = "assets";
    std::vector<std::string> searchPaths_{"assets"};
    std::set<std::string> reported_;
    mutable std::mutex mutex_;
};

} // namespace engine
