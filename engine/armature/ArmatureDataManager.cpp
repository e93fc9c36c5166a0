// The armature data registry and its loader thread.
#include "armature/ArmatureDataManager.h"

#include "armature/ArmatureDescriptionReader.h"
#include "base/Log.h"
#include "cache/SpriteFrameCache.h"
#include "data/JsonDocument.h"
#include "director/Director.h"
#include "files/FileUtils.h"

#include <algorithm>

namespace engine {

ArmatureDataManager& ArmatureDataManager::shared() {
    static ArmatureDataManager manager;
    return manager;
}

// The loader thread uses the director and the file finder; constructing them first makes them
// outlive this manager (statics end in reverse order), so the thread never sees them destroyed.
ArmatureDataManager::ArmatureDataManager() {
    // Headless frames wait for the loader, so an asynchronous registration always completes on
    // the frame after it was asked for.
    Director::instance().registerBackgroundWork([this] { waitForLoader(); });
    FileUtils::shared();
}

ArmatureDataManager::~ArmatureDataManager() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
        queue_.clear();
    }
    wake_.notify_all();
    if (loader_.joinable()) loader_.join();
}

bool ArmatureDataManager::parseDescription(const std::string& text, const std::string& fileName, ArmatureFileData& out,
                                           std::string& error) {
    return ArmatureDescriptionReader::parse(text, fileName, out, error);
}

// --- registration --------------------------------------------------------------------------------

bool ArmatureDataManager::registerParsed(const std::string& configPath, std::shared_ptr<const ArmatureFileData> data,
                                         std::string& error) {
    std::vector<std::string> warnings; // logged once the lock is released
    {
        std::lock_guard lock(mutex_);
        if (files_.count(configPath)) return true; // a second sheet of a registered armature
        const std::string& name = data->armature.name;
        if (auto it = armatures_.find(name); it != armatures_.end()) {
            error = configPath + ": armature: \"" + name + "\" is already registered from " + it->second->fileName;
            return false;
        }
        files_[configPath] = data;
        armatures_[name] = data;
        for (const TextureData& texture : data->textures) {
            auto [it, added] = textures_.try_emplace(texture.name, TextureEntry{data, &texture});
            if (!added && it->second.texture->contours != texture.contours) {
                warnings.push_back(configPath + ": pictures[\"" + texture.name +
                                   "\"]: contours differ from those registered by " + it->second.owner->fileName +
                                   "; the first registration is kept");
            }
        }
    }
    for (const std::string& warning : warnings) logWarning(warning);
    return true;
}

bool ArmatureDataManager::addArmatureFileInfo(const std::string& imagePath, const std::string& plistPath,
                                              const std::string& configPath) {
    bool ok = true;
    if (!isConfigRegistered(configPath)) {
        auto text = FileUtils::shared().getStringFromFile(configPath, JsonDocument::kMaxBytes);
        if (!text) {
            ok = false; // FileUtils has named the file and the reason
        } else {
            auto data = std::make_shared<ArmatureFileData>();
            std::string error;
            if (!ArmatureDescriptionReader::parse(*text, configPath, *data, error) || !registerParsed(configPath, data, error)) {
                logError(error);
                ok = false;
            }
        }
    }
    if (!plistPath.empty() && !SpriteFrameCache::shared().addSpriteFramesWithFile(plistPath, imagePath)) ok = false;
    return ok;
}

void ArmatureDataManager::removeArmatureFileInfo(const std::string& configPath) {
    std::lock_guard lock(mutex_);
    auto file = files_.find(configPath);
    if (file == files_.end()) return;
    std::shared_ptr<const ArmatureFileData> data = file->second;
    files_.erase(file);
    if (auto it = armatures_.find(data->armature.name); it != armatures_.end() && it->second == data) armatures_.erase(it);
    for (auto it = textures_.begin(); it != textures_.end();) {
        it = it->second.owner == data ? textures_.erase(it) : std::next(it);
    }
    // A picture that another registered file also describes falls back to that file's contours.
    for (const TextureData& texture : data->textures) {
        if (textures_.count(texture.name)) continue;
        for (const auto& [path, other] : files_) {
            auto found = std::find_if(other->textures.begin(), other->textures.end(),
                                      [&](const TextureData& t) { return t.name == texture.name; });
            if (found != other->textures.end()) {
                textures_[texture.name] = TextureEntry{other, &*found};
                break;
            }
        }
    }
}

void ArmatureDataManager::removeAllArmatureFileInfo() {
    std::lock_guard lock(mutex_);
    files_.clear();
    armatures_.clear();
    textures_.clear();
}

bool ArmatureDataManager::isConfigRegistered(const std::string& configPath) const {
    std::lock_guard lock(mutex_);
    return files_.count(configPath) != 0;
}

// --- look-ups ------------------------------------------------------------------------------------

std::shared_ptr<const ArmatureFileData> ArmatureDataManager::getFileData(const std::string& name) const {
    std::lock_guard lock(mutex_);
    auto it = armatures_.find(name);
    return it == armatures_.end() ? nullptr : it->second;
}

const ArmatureData* ArmatureDataManager::getArmatureData(const std::string& name) const {
    auto data = getFileData(name);
    return data ? &data->armature : nullptr;
}

const AnimationData* ArmatureDataManager::getAnimationData(const std::string& name) const {
    auto data = getFileData(name);
    return data ? &data->animation : nullptr;
}

const TextureData* ArmatureDataManager::getTextureData(const std::string& pictureName) const {
    std::lock_guard lock(mutex_);
    auto it = textures_.find(pictureName);
    if (it == textures_.end() && pictureName.find('.') == std::string::npos) it = textures_.find(pictureName + ".png");
    return it == textures_.end() ? nullptr : it->second.texture;
}

// --- the loader thread ---------------------------------------------------------------------------

void ArmatureDataManager::addArmatureFileInfoAsync(const std::string& imagePath, const std::string& plistPath,
                                                   const std::string& configPath, std::function<void(float)> done) {
#ifdef ZQV_NO_THREADS
    // A build without threads (the browser's): read here, finished at the start of the next frame
    // as the loader thread's requests are.
    auto request = std::make_shared<const Request>(Request{imagePath, plistPath, configPath, std::move(done)});
    Director::instance().performInMainThread(
        [this, request, outcome = readAndParse(configPath)]() mutable { finishAsync(*request, outcome); });
#else
    {
        std::lock_guard lock(mutex_);
        queue_.push_back(std::make_shared<const Request>(Request{imagePath, plistPath, configPath, std::move(done)}));
        if (!loader_.joinable()) loader_ = std::thread([this] { loaderMain(); });
    }
    wake_.notify_one();
#endif
}

void ArmatureDataManager::waitForLoader() {
    std::unique_lock lock(mutex_);
    idle_.wait(lock, [this] { return (queue_.empty() && !loaderBusy_) || stopping_; });
}

// Runs on the loader thread: touches only the file system, the parser and (under the lock) the
// registry's list of files. Never logs: messages are given on the main thread.
ArmatureDataManager::Outcome ArmatureDataManager::readAndParse(const std::string& configPath) const {
    Outcome outcome;
    if (isConfigRegistered(configPath)) return outcome;
    std::string path = FileUtils::shared().fullPathForFilename(configPath);
    if (path.empty()) {
        outcome.missing = "not found in the assets";
        return outcome;
    }
    auto text = FileUtils::readFile(path, JsonDocument::kMaxBytes);
    if (!text) {
        outcome.missing = "cannot be read or is larger than " + std::to_string(JsonDocument::kMaxBytes) + " bytes";
        return outcome;
    }
    outcome.data = std::make_shared<ArmatureFileData>();
    if (!ArmatureDescriptionReader::parse(*text, configPath, *outcome.data, outcome.error)) outcome.data.reset();
    return outcome;
}

void ArmatureDataManager::loaderMain() {
    for (;;) {
        std::shared_ptr<const Request> request;
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
            if (stopping_) break;
            request = std::move(queue_.front());
            queue_.pop_front();
            loaderBusy_ = true;
        }
        Outcome outcome = readAndParse(request->configPath);
        // Moved, not copied: from here the task is the request's only owner, so the caller's
        // `done` and what it captured are released on the main thread, when the task has run or
        // Director::reset drops it, never here.
        Director::instance().performInMainThread(
            [this, request = std::move(request), outcome = std::move(outcome)]() mutable { finishAsync(*request, outcome); });
        {
            std::lock_guard lock(mutex_);
            loaderBusy_ = false;
        }
        idle_.notify_all();
    }
    idle_.notify_all();
}

// Runs on the main thread at the start of a frame.
void ArmatureDataManager::finishAsync(const Request& request, Outcome& outcome) {
    if (outcome.missing) {
        FileUtils::shared().reportMissing(request.configPath, *outcome.missing);
    } else if (!outcome.error.empty()) {
        logError(outcome.error);
    } else if (outcome.data) {
        std::string error;
        if (!registerParsed(request.configPath, std::move(outcome.data), error)) logError(error);
    }
    if (!request.plistPath.empty()) SpriteFrameCache::shared().addSpriteFramesWithFile(request.plistPath, request.imagePath);
    if (request.done) request.done(1.0f);
}

} // namespace engine
