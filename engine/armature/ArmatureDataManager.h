// The registry of armature data: skeletons, movements and picture contours by name, registered
// from description files, synchronously or through the loader thread.
//
// Registration takes three files: a sheet picture, its sheet description (registered with
// SpriteFrameCache) and the armature description (docs/formats/armatures.md). Registering the same
// description again (a second sheet of the same armature) only adds that sheet. Data stays until
// removed; armature nodes share it and keep what they use alive even past its removal.
//
// Threads: the public functions are for the main thread, except that the registry is guarded so the
// loader thread can consult it. The asynchronous form reads and parses the description on one
// long-lived loader thread (joined when the process ends) and finishes on the main thread at the
// start of a frame, through Director::performInMainThread.
#pragma once

#include "armature/AnimationData.h"
#include "armature/ArmatureData.h"
#include "armature/ArmatureFileData.h"
#include "armature/TextureData.h"

#include <condition_variable>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

namespace engine {

class ArmatureDataManager {
public:
    /// The process-wide manager.
    static ArmatureDataManager& shared();

    ArmatureDataManager(const ArmatureDataManager&) = delete;
    ArmatureDataManager& operator=(const ArmatureDataManager&) = delete;

    /// Registers the description `configPath` (unless registered already) and the sheet `plistPath`
    /// with its picture `imagePath` (an empty plistPath registers no sheet). False, with one message
    /// naming the file, the place and the reason, when either fails; a good description is kept even
    /// when its sheet fails.
    bool addArmatureFileInfo(const std::string& imagePath, const std::string& plistPath, const std::string& configPath);
    /// The same, with the description read and parsed on the loader thread. The registration, the
    /// sheet and then `done(1.0f)` run on the main thread at the start of a later frame; `done` is
    /// called also when the description fails (after its message). Requests finish in order.
    void addArmatureFileInfoAsync(const std::string& imagePath, const std::string& plistPath, const std::string& configPath,
                                  std::function<void(float progress)> done);
    /// Forgets what `configPath` registered (its armature, movements and contours; sheets stay).
    void removeArmatureFileInfo(const std::string& configPath);
    /// Forgets every registered description (tests, tools).
    void removeAllArmatureFileInfo();
    bool isConfigRegistered(const std::string& configPath) const;

    /// The skeleton called `name`, or null. Valid until its file is removed.
    const ArmatureData* getArmatureData(const std::string& name) const;
    /// The movements of the armature called `name`, or null. Valid until its file is removed.
    const AnimationData* getAnimationData(const std::string& name) const;
    /// The contours of picture `pictureName`, or null; a name without an extension also finds
    /// "name.png". Valid until its file is removed.
    const TextureData* getTextureData(const std::string& pictureName) const;
    /// The whole parsed file of armature `name`, shared (armature nodes hold it), or null.
    std::shared_ptr<const ArmatureFileData> getFileData(const std::string& name) const;

    /// Blocks until the loader thread has handed every queued request to the main thread (their
    /// completions then run in the next frame; Director::reset drops those not yet run). For tests
    /// and tools; never sleeps.
    void waitForLoader();

    /// Parses a description text without registering it (validator, fuzzer); see
    /// ArmatureDescriptionReader::parse.
    static bool parseDescription(const std::string& text, const std::string& fileName, ArmatureFileData& out, std::string& error);

private:
    struct Request {
        std::string imagePath;
        std::string plistPath;
        std::string configPath;
        std::function<void(float)> done;
    };
    struct Outcome {
        std::shared_ptr<ArmatureFileData> data;
        std::string error;
        std::optional<std::string> missing; ///< set when the file could not be read (why)
    };
    struct TextureEntry {
        std::shared_ptr<const ArmatureFileData> owner;
        const TextureData* texture = nullptr;
    };

    ArmatureDataManager();
    ~ArmatureDataManager();

    bool registerParsed(const std::string& configPath, std::shared_ptr<const ArmatureFileData> data, std::string& error);
    void finishAsync(const Request& request, Outcome& outcome);
    void loaderMain();
    Outcome readAndParse(const std::string& configPath) const;

    mutable std::mutex mutex_;                                                 // guards the registry below and the loader's queue
    std::map<std::string, std::shared_ptr<const ArmatureFileData>> files_;     // by description file
    std::map<std::string, std::shared_ptr<const ArmatureFileData>> armatures_; // by armature name
    std::map<std::string, TextureEntry> textures_;                             // by picture name

    // A request holds the caller's `done`, whose captures (often a RefPtr to a node, whose count is
    // not atomic) may be copied or destroyed on the main thread only: the loader moves the shared
    // request on into its main-thread task and never copies or drops one itself.
    std::deque<std::shared_ptr<const Request>> queue_;
    bool loaderBusy_ = false;
    bool stopping_ = false;
    std::condition_variable wake_;
    std::condition_variable idle_;
    std::thread loader_;
};

} // namespace engine
