// libFuzzer harness for armature description files: any input must either parse into data that
// holds together or fail with a one-line message naming the file; never crash, hang or overflow.
#include "armature/ArmatureDataManager.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

// Walks everything parsed and checks the invariants the armature player relies on, so the work
// is not optimised away and a reader bug that lets broken data through shows as a crash.
uint64_t checkParsed(const engine::ArmatureFileData& data) {
    uint64_t sum = data.armature.name.size();
    const size_t bones = data.armature.bones.size();
    if (bones == 0 || data.animation.movements.empty()) std::abort();
    if (!(data.armature.size.width > 0 && data.armature.size.height > 0)) std::abort();
    for (const engine::BoneData& bone : data.armature.bones) {
        if (bone.pictures.empty()) std::abort();
        sum += bone.pictures.size() + static_cast<uint64_t>(bone.z & 0xff);
    }
    for (const engine::MovementData& movement : data.animation.movements) {
        if (movement.frames < 1 || movement.boneKeys.size() != bones) std::abort();
        for (size_t b = 0; b < bones; ++b) {
            int last = -1;
            for (const engine::FrameData& key : movement.boneKeys[b]) {
                if (key.frame <= last || key.frame > movement.frames) std::abort();
                if (key.picture >= data.armature.bones[b].pictures.size()) std::abort();
                last = key.frame;
                sum += static_cast<uint64_t>(key.frame) + key.opacity;
            }
        }
        int lastEvent = 0;
        for (const engine::FrameEventData& event : movement.events) {
            if (event.frame < lastEvent || event.frame > movement.frames) std::abort();
            if (event.bone < 0 || static_cast<size_t>(event.bone) >= bones) std::abort();
            lastEvent = event.frame;
            sum += event.name.size();
        }
    }
    for (const engine::TextureData& texture : data.textures) {
        for (const auto& contour : texture.contours) sum += contour.size();
    }
    return sum;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
    std::string text(reinterpret_cast<const char*>(bytes), size);
    engine::ArmatureFileData data;
    std::string error;
    static volatile uint64_t sink = 0;
    if (engine::ArmatureDataManager::parseDescription(text, "fuzz.ExportJson", data, error)) {
        sink = sink + checkParsed(data);
    } else {
        if (error.rfind("fuzz.ExportJson", 0) != 0 || error.find('\n') != std::string::npos) std::abort();
        sink = sink + error.size();
    }
    return 0;
}
