/*
 * Turns a relative name into a path by trying each search directory in order, then reads the file
 * whole into a string. Lookup and reading fail silently, with an empty path or nullopt;
 * getStringFromFile joins them and logs the failure. The non-static methods here that use the
 * root, the paths or the reported names take one mutex.
 */
#include "files/FileUtils.h"

#include "base/Log.h"

#include <cstdio>
#include <sys/stat.h>

namespace engine {

FileUtils& FileUtils::shared() {
    static FileUtils instance;
    return instance;
}

void FileUtils::setAssetsRoot(const std::string& root) {
    std::lock_guard lock(mutex_);
    root_ = root;
    searchPaths_ = {root};
    reported_.clear();
}

void FileUtils::addSearchPath(const std::string& dir) {
    std::lock_guard lock(mutex_);
    searchPaths_.push_back(dir);
}

std::string FileUtils::fullPathForFilename(const std::string& name) const {
    if (name.empty()) return {};
    struct stat st {};
    // Names come from the content pack, which players may replace: a name never reaches outside
    // the search paths (no absolute names, no "..").
    if (name[0] == '/' || name.find("..") != std::string::npos) return {};
    std::lock_guard lock(mutex_); // the armature loader looks files up from its own thread
    for (const std::string& dir : searchPaths_) {
        std::string path = dir.empty() ? name : dir + "/" + name;
        // Requiring a regular file makes a directory of the same name count as a miss, so the
        // search goes on to the next path.
        if (stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode)) return path;
    }
    return {};
}

void FileUtils::reportMissing(const std::string& name, const std::string& why) {
    std::lock_guard lock(mutex_);
    // Only the name is the key: a second report with a different reason is dropped too.
    if (reported_.insert(name).second) {
        logError("file \"" + name + "\": " + why);
    }
}

void FileUtils::resetReported() {
    std::lock_guard lock(mutex_);
    reported_.clear();
}

std::optional<std::string> FileUtils::readFile(const std::string& path, size_t maxBytes) {
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return std::nullopt;
    std::string data;
    char buffer[65536];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) {
        // Checked before appending, so data never outgrows the limit. With maxBytes 70000, the
        // first 65536 bytes are kept and 4464 more still pass; 4465 refuse the file.
        if (data.size() + n > maxBytes) {
            std::fclose(f);
            return std::nullopt;
        }
        data.append(buffer, n);
    }
    // fread returns 0 both at the end and on an error, so ferror tells them apart, and must be
    // asked before fclose.
    bool failed = std::ferror(f) != 0;
    std::fclose(f);
    if (failed) return std::nullopt;
    return data;
}

std::optional<std::string> FileUtils::getStringFromFile(const std::string& name) { return getStringFromFile(name, SIZE_MAX); }

std::optional<std::string> FileUtils::getStringFromFile(const std::string& name, size_t maxBytes) {
    std::string path = fullPathForFilename(name);
    if (path.empty()) {
        // getAssetsRoot and reportMissing each lock the non-recursive mutex, so it must not be
        // held here.
        reportMissing(name, "not found in the assets (" + getAssetsRoot() + ")");
        return std::nullopt;
    }
    auto data = readFile(path, maxBytes);
    if (!data) {
        reportMissing(name, maxBytes == SIZE_MAX ? "cannot be read" : "cannot be read or is larger than " + std::to_string(maxBytes) + " bytes");
    }
    return data;
}

} // namespace engine
