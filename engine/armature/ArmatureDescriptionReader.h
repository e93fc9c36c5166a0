// Reads armature description files (our JSON format, docs/formats/armatures.md) into
// ArmatureFileData. Parsing goes through JsonDocument; everything is checked, so a broken or hostile
// file yields one message naming the file, the place (line:column or a JSON path such as
// `movements[2].keys.body[0].scale`) and the reason, and never half a result.
//
// Pure and thread-safe: the armature loader thread, the content validator and the fuzzer call it.
#pragma once

#include "armature/ArmatureFileData.h"

#include <string>

namespace engine {

class ArmatureDescriptionReader {
public:
    static constexpr int kFormatVersion = 1;
    static constexpr size_t kMaxNameLength = 128;
    static constexpr size_t kMaxBones = 128;
    static constexpr size_t kMaxPicturesPerBone = 64;
    static constexpr size_t kMaxMovements = 256;
    static constexpr int kMaxFrames = 36000;
    static constexpr size_t kMaxKeysPerBone = 1024;
    static constexpr size_t kMaxKeysPerFile = 100000;
    static constexpr size_t kMaxEventsPerMovement = 1024;
    static constexpr size_t kMaxPictures = 1024;
    static constexpr size_t kMaxContoursPerPicture = 64;
    static constexpr size_t kMaxVerticesPerContour = 256;
    /// Largest absolute coordinate (points) of positions, offsets and contour vertices.
    static constexpr float kMaxCoordinate = 16384;
    static constexpr float kMaxSize = 4096;
    static constexpr float kMaxScale = 1000;
    static constexpr float kMaxRotation = 36000;
    static constexpr int kMaxZ = 100000;

    /// Parses `text`; `fileName` names it in messages. On success fills `out` (replacing it) and
    /// returns true; on failure sets `error` to "file: place: reason" and `out` holds nothing usable.
    static bool parse(const std::string& text, const std::string& fileName, ArmatureFileData& out, std::string& error);
};

} // namespace engine
