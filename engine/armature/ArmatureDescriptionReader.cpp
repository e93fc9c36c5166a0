// Reading armature description files: syntax through JsonDocument, then every member checked
// against the format (docs/formats/armatures.md) with a JSON path in each message.
#include "armature/ArmatureDescriptionReader.h"

#include "data/JsonDocument.h"
#include "data/JsonReader.h"

#include <algorithm>
#include <set>
#include <string_view>

namespace engine {
namespace {

using Value = rapidjson::Value;
using Reader = ArmatureDescriptionReader;

// In bytes, and shared by the "picture" of bones and keys and the member names of "pictures". The
// message in readFile spells the number out, so the two change together.
constexpr size_t kMaxPictureNameLength = 256;
// The pivot ends up as the anchor point of the bone's sprite, so unlike the armature's "anchor",
// limited to 0..1, it may lie outside the picture.
constexpr float kMaxPivot = 8;

// Walks one parsed file from the root down, filling the caller's structures in place and stopping
// at the first failure, whose false result is passed straight up. Required members are looked up
// with find before they are read, so that their absence gets a message of its own. Use one
// instance per file, because the key count adds up over the whole walk.
class Parser {
public:
    Parser(const std::string& file, std::string& error)
        : r_(file, error, {.quoteNames = true, .detailedNumbers = true, .twice = "given twice"}) {}

    bool readFile(const Value& root, ArmatureFileData& out);

private:
    // `what` is a plural noun that completes both messages: 300 bones give "too many bones (300,
    // at most 128)". Callers resize their vectors only after this has passed, which keeps the
    // allocation within the format's limits whatever the file claims.
    bool array(const Value& v, const std::string& path, bool nonEmpty, size_t maxCount, const char* what) {
        if (!v.IsArray()) return r_.fail(path, std::string("expected an array of ") + what);
        size_t n = v.Size();
        if (nonEmpty && n == 0) return r_.fail(path, "the list must not be empty");
        if (n > maxCount) {
            return r_.fail(path, "too many " + std::string(what) + " (" + std::to_string(n) + ", at most " +
                                     std::to_string(maxCount) + ")");
        }
        return true;
    }

    // Bones, movements and events share this limit. Callers check first that the member exists.
    bool name(const Value& object, const std::string& path, std::string& out) {
        return r_.string(object, "name", path, out, Reader::kMaxNameLength, false);
    }

    // An absent colour leaves `out` as it is, so the caller's default stands. The type is tested
    // before GetString, which rapidjson allows on strings only, and the length is passed along so
    // that a zero byte inside the text cannot cut it short.
    bool color(const Value& object, const char* key, const std::string& base, Color3B& out) {
        const Value* v = JsonReader::find(object, key);
        if (!v) return true;
        Color4B c;
        if (!v->IsString() || !JsonReader::parseColor({v->GetString(), v->GetStringLength()}, false, c)) {
            return r_.fail(r_.member(base, key), "expected a colour \"#rrggbb\"");
        }
        out = c.rgb();
        return true;
    }

    // The frame index of a key or event of a movement of `frames` frames.
    bool frameIndex(const Value& object, const std::string& path, int frames, int& out) {
        if (!r_.integer(object, "frame", path, out, 0, Reader::kMaxFrames)) return false;
        // The reader above only knows the format's overall limit; this applies the movement's own
        // length. The last frame itself is allowed: a movement of 30 frames takes 0 to 30 and
        // refuses 31.
        if (out > frames) {
            return r_.fail(path + ".frame",
                           "frame " + std::to_string(out) + " lies beyond the movement's last frame " + std::to_string(frames));
        }
        return true;
    }

    bool readBone(const Value& v, const std::string& path, BoneData& bone);
    bool readPicture(std::string_view name, const Value& v, const std::string& path, TextureData& texture);
    bool readMovement(const Value& v, const std::string& path, ArmatureData& armature, MovementData& movement);
    // The bone is not const because a key may show a picture the bone does not list yet, which is
    // then added to it. For the same reason readMovement takes the armature as mutable.
    bool readKey(const Value& v, const std::string& path, const MovementData& movement, BoneData& bone, FrameData& key);

    JsonReader r_;
    // Keys counted over all movements and bones. The other limits alone would admit 256 * 128 *
    // 1024 = 33,554,432 keys, so the file as a whole is capped too.
    size_t totalKeys_ = 0;
};

// The order of the sections matters: movements name bones, which become indices here, so "bones"
// has to be read first, and the final shift of the contours needs the size and the anchor.
bool Parser::readFile(const Value& root, ArmatureFileData& out) {
    if (!r_.object(root, "$") ||
        !r_.checkMembers(root, "", {"version", "armature", "size", "anchor", "bones", "pictures", "movements"})) {
        return false;
    }
    // The version is optional, and a file without one is read as the current format. The wide
    // range lets a file of version 2 reach the "not supported" message instead of failing as out
    // of range.
    if (JsonReader::find(root, "version")) {
        int version = 0;
        if (!r_.integer(root, "version", "", version, 1, 1000000)) return false;
        if (version != Reader::kFormatVersion) {
            return r_.fail("version", "version " + std::to_string(version) + " is not supported (this build reads version " +
                                          std::to_string(Reader::kFormatVersion) + ")");
        }
    }
    ArmatureData& armature = out.armature;
    if (!JsonReader::find(root, "armature")) return r_.fail("armature", "missing: the armature's name is required");
    if (!r_.string(root, "armature", "", armature.name, Reader::kMaxNameLength, false)) return false;

    if (!JsonReader::find(root, "size")) return r_.fail("size", "missing: the content size [width, height] is required");
    Vec2 size;
    if (!r_.pair(root, "size", "", size, 0, Reader::kMaxSize, "[width, height]")) return false;
    // The range given to pair includes 0, so an empty width or height such as [0, 100] has to be
    // refused separately.
    if (size.x <= 0 || size.y <= 0) return r_.fail("size", "width and height must be above 0");
    armature.size = {size.x, size.y};
    if (!r_.pair(root, "anchor", "", armature.anchor, 0, 1)) return false;

    const Value* v = JsonReader::find(root, "bones");
    if (!v) return r_.fail("bones", "missing: at least one bone is required");
    if (!array(*v, "bones", true, Reader::kMaxBones, "bones")) return false;
    // Sized once and then filled in place. A bone's position in this list is its identity from
    // here on: boneKeys and events store that index, so bones must not be reordered afterwards.
    armature.bones.resize(v->Size());
    for (rapidjson::SizeType i = 0; i < v->Size(); ++i) {
        std::string path = JsonReader::index("bones", i);
        if (!readBone((*v)[i], path, armature.bones[i])) return false;
        // Keys and events refer to bones by name, so names must be unique. Comparing with the
        // earlier bones only is enough, and at the limit of 128 bones costs no more than 8128
        // comparisons.
        for (rapidjson::SizeType j = 0; j < i; ++j) {
            if (armature.bones[j].name == armature.bones[i].name) {
                return r_.fail(path + ".name", "duplicate bone name \"" + r_.printable(armature.bones[i].name) +
                                                   "\" (also bones[" + std::to_string(j) + "])");
            }
        }
    }

    if (const Value* pictures = JsonReader::find(root, "pictures")) {
        if (!r_.object(*pictures, "pictures")) return false;
        if (pictures->MemberCount() > Reader::kMaxPictures) {
            return r_.fail("pictures", "too many pictures (" + std::to_string(pictures->MemberCount()) + ", at most " +
                                           std::to_string(Reader::kMaxPictures) + ")");
        }
        // The views point into the JSON document, which parse keeps alive until readFile has
        // returned.
        std::set<std::string_view> names;
        out.textures.reserve(pictures->MemberCount());
        for (const auto& m : pictures->GetObject()) {
            std::string_view name(m.name.GetString(), m.name.GetStringLength());
            std::string path = r_.member("pictures", name);
            if (name.empty() || name.size() > kMaxPictureNameLength) {
                return r_.fail(path, "a picture name must have 1 to 256 bytes");
            }
            // rapidjson keeps repeated members of an object, so without this check a picture given
            // twice would produce two entries of the same name.
            if (!names.insert(name).second) return r_.fail(path, "picture given twice");
            out.textures.emplace_back();
            if (!readPicture(name, m.value, path, out.textures.back())) return false;
        }
    }

    v = JsonReader::find(root, "movements");
    if (!v) return r_.fail("movements", "missing: at least one movement is required");
    if (!array(*v, "movements", true, Reader::kMaxMovements, "movements")) return false;
    AnimationData& animation = out.animation;
    animation.name = armature.name;
    animation.movements.resize(v->Size());
    for (rapidjson::SizeType i = 0; i < v->Size(); ++i) {
        std::string path = JsonReader::index("movements", i);
        if (!readMovement((*v)[i], path, armature, animation.movements[i])) return false;
        // Runs after readMovement because the name is only known then. The message points at the
        // later movement and mentions the earlier one.
        for (rapidjson::SizeType j = 0; j < i; ++j) {
            if (animation.movements[j].name == animation.movements[i].name) {
                return r_.fail(path + ".name", "duplicate movement name \"" + r_.printable(animation.movements[i].name) +
                                                   "\" (also movements[" + std::to_string(j) + "])");
            }
        }
    }

    // Contours are written in armature space; the battle reads them in the node's content space.
    Vec2 origin = armature.getOriginInContent();
    // Bone adds the same origin to its sprite's position, so contours and sprites end up in one
    // space. This must happen exactly once per file. The coordinate limit was checked on the
    // values as written, so shifted vertices may pass it.
    for (TextureData& texture : out.textures) {
        for (auto& contour : texture.contours) {
            for (Vec2& p : contour) p += origin;
        }
    }
    return true;
}

// Only the name is required; the other members are optional.
bool Parser::readBone(const Value& v, const std::string& path, BoneData& bone) {
    if (!r_.object(v, path) || !r_.checkMembers(v, path, {"name", "picture", "pos", "rotation", "scale", "z", "pivot"})) {
        return false;
    }
    if (!JsonReader::find(v, "name")) return r_.fail(path + ".name", "missing: every bone needs a name");
    std::string picture;
    if (!name(v, path, bone.name) || !r_.string(v, "picture", path, picture, kMaxPictureNameLength)) return false;
    // Slot 0 is the bone's own picture, and readKey appends further ones behind it. A bone without
    // "picture" still gets an empty string here, so that the slots of later pictures start at 1
    // either way; Bone turns the empty name into a null frame.
    bone.pictures.assign(1, picture);
    constexpr float kXY = Reader::kMaxCoordinate;
    // The chain stops at the first member that fails, so a later one cannot replace its message.
    return r_.pair(v, "pos", path, bone.position, -kXY, kXY) &&
           r_.number(v, "rotation", path, bone.rotation, -Reader::kMaxRotation, Reader::kMaxRotation) &&
           r_.pair(v, "scale", path, bone.scale, -Reader::kMaxScale, Reader::kMaxScale) &&
           r_.integer(v, "z", path, bone.z, -Reader::kMaxZ, Reader::kMaxZ) &&
           r_.pair(v, "pivot", path, bone.pivot, -kMaxPivot, kMaxPivot);
}

// The caller has already checked the name's length and uniqueness. Without "contours" the picture
// is valid and its list stays empty.
bool Parser::readPicture(std::string_view name, const Value& v, const std::string& path, TextureData& texture) {
    texture.name.assign(name);
    if (!r_.object(v, path) || !r_.checkMembers(v, path, {"contours"})) return false;
    const Value* contours = JsonReader::find(v, "contours");
    if (!contours) return true;
    std::string cpath = path + ".contours";
    if (!array(*contours, cpath, false, Reader::kMaxContoursPerPicture, "contours")) return false;
    texture.contours.resize(contours->Size());
    for (rapidjson::SizeType c = 0; c < contours->Size(); ++c) {
        std::string vpath = JsonReader::index(cpath, c);
        const Value& contour = (*contours)[c];
        // Neither the list nor a single contour needs a minimum size, so code using the contours
        // must cope with empty ones and with fewer than three vertices.
        if (!array(contour, vpath, false, Reader::kMaxVerticesPerContour, "vertices [x, y]")) return false;
        texture.contours[c].resize(contour.Size());
        for (rapidjson::SizeType i = 0; i < contour.Size(); ++i) {
            // This form of pair reads the value itself, where the others look up a member by key.
            if (!r_.pair(contour[i], JsonReader::index(vpath, i), texture.contours[c][i], -Reader::kMaxCoordinate,
                         Reader::kMaxCoordinate, "a vertex [x, y]")) {
                return false;
            }
        }
    }
    return true;
}

bool Parser::readMovement(const Value& v, const std::string& path, ArmatureData& armature, MovementData& movement) {
    if (!r_.object(v, path) || !r_.checkMembers(v, path, {"name", "frames", "loop", "blend", "keys", "events"})) return false;
    if (!JsonReader::find(v, "name")) return r_.fail(path + ".name", "missing: every movement needs a name");
    if (!name(v, path, movement.name)) return false;
    if (!JsonReader::find(v, "frames")) return r_.fail(path + ".frames", "missing: the movement's length in frames is required");
    // The length must be known before keys and events are read, since frameIndex measures their
    // frames against it.
    if (!r_.integer(v, "frames", path, movement.frames, 1, Reader::kMaxFrames) || !r_.boolean(v, "loop", path, movement.loop) ||
        !r_.integer(v, "blend", path, movement.blend, 0, Reader::kMaxFrames)) {
        return false;
    }

    // One list per bone, in the order of armature.bones, so that a bone index works here directly.
    // Bones the movement does not mention keep an empty list.
    movement.boneKeys.resize(armature.bones.size());
    if (const Value* keys = JsonReader::find(v, "keys")) {
        std::string kpath = path + ".keys";
        if (!r_.object(*keys, kpath)) return false;
        // A repeated bone would otherwise be read into the same list again and replace its first
        // keys.
        std::vector<bool> seen(armature.bones.size(), false);
        for (const auto& entry : keys->GetObject()) {
            std::string_view boneName(entry.name.GetString(), entry.name.GetStringLength());
            std::string bpath = r_.member(kpath, boneName);
            int bone = armature.getBoneIndex(std::string(boneName));
            if (bone < 0) return r_.fail(bpath, "no bone called \"" + r_.printable(boneName) + "\" in \"bones\"");
            if (seen[static_cast<size_t>(bone)]) return r_.fail(bpath, "keys of this bone given twice");
            seen[static_cast<size_t>(bone)] = true;
            if (!array(entry.value, bpath, false, Reader::kMaxKeysPerBone, "keys")) return false;
            // Counted before the list is resized, so a file over the total is refused before
            // memory is taken for the keys that exceed it.
            totalKeys_ += entry.value.Size();
            if (totalKeys_ > Reader::kMaxKeysPerFile) {
                return r_.fail(bpath, "too many keys in the file (at most " + std::to_string(Reader::kMaxKeysPerFile) + ")");
            }
            auto& list = movement.boneKeys[static_cast<size_t>(bone)];
            list.resize(entry.value.Size());
            for (rapidjson::SizeType i = 0; i < entry.value.Size(); ++i) {
                std::string keyPath = JsonReader::index(bpath, i);
                if (!readKey(entry.value[i], keyPath, movement, armature.bones[static_cast<size_t>(bone)], list[i])) return false;
                // Equal frames are refused as well: 0, 5, 5 fails at the third key. Each key is
                // compared with its predecessor, which has already been read, so the finished list
                // is strictly ascending without sorting.
                if (i > 0 && list[i].frame <= list[i - 1].frame) {
                    return r_.fail(keyPath + ".frame", "keys must have increasing frames (" + std::to_string(list[i].frame) +
                                                           " follows " + std::to_string(list[i - 1].frame) + ")");
                }
            }
        }
    }

    if (const Value* events = JsonReader::find(v, "events")) {
        std::string epath = path + ".events";
        if (!array(*events, epath, false, Reader::kMaxEventsPerMovement, "frame events")) return false;
        movement.events.resize(events->Size());
        for (rapidjson::SizeType i = 0; i < events->Size(); ++i) {
            std::string p = JsonReader::index(epath, i);
            const Value& e = (*events)[i];
            FrameEventData& event = movement.events[i];
            if (!r_.object(e, p) || !r_.checkMembers(e, p, {"frame", "bone", "name"})) return false;
            if (!JsonReader::find(e, "frame")) return r_.fail(p + ".frame", "missing: the frame of the event is required");
            if (!frameIndex(e, p, movement.frames, event.frame)) return false;
            if (!JsonReader::find(e, "bone")) return r_.fail(p + ".bone", "missing: the bone of the event is required");
            std::string boneName;
            if (!r_.string(e, "bone", p, boneName, Reader::kMaxNameLength, false)) return false;
            // Stored as the same index that boneKeys uses; a negative result means the name is
            // unknown.
            event.bone = armature.getBoneIndex(boneName);
            if (event.bone < 0) return r_.fail(p + ".bone", "no bone called \"" + r_.printable(boneName) + "\" in \"bones\"");
            if (!JsonReader::find(e, "name")) return r_.fail(p + ".name", "missing: the event's name is required");
            if (!name(e, p, event.name)) return false;
        }
        // Events, unlike keys, may be written in any order and may share a frame. The stable sort
        // keeps the file's order within a frame: a at 10, b at 5 and c at 10 become b, a, c.
        std::stable_sort(movement.events.begin(), movement.events.end(),
                         [](const FrameEventData& a, const FrameEventData& b) { return a.frame < b.frame; });
    }
    return true;
}

bool Parser::readKey(const Value& v, const std::string& path, const MovementData& movement, BoneData& bone, FrameData& key) {
    if (!r_.object(v, path) ||
        !r_.checkMembers(v, path, {"frame", "offset", "scale", "rotation", "opacity", "tint", "picture", "visible", "tween"})) {
        return false;
    }
    if (!JsonReader::find(v, "frame")) return r_.fail(path + ".frame", "missing: every key needs its frame");
    // Read as an int and narrowed below; the 0 to 255 check makes that lossless. A key without
    // "opacity" is fully opaque.
    int opacity = 255;
    constexpr float kXY = Reader::kMaxCoordinate;
    if (!frameIndex(v, path, movement.frames, key.frame) || !r_.pair(v, "offset", path, key.offset, -kXY, kXY) ||
        !r_.pair(v, "scale", path, key.scale, -Reader::kMaxScale, Reader::kMaxScale) ||
        !r_.number(v, "rotation", path, key.rotation, -Reader::kMaxRotation, Reader::kMaxRotation) ||
        !r_.integer(v, "opacity", path, opacity, 0, 255) || !color(v, "tint", path, key.tint) ||
        !r_.boolean(v, "visible", path, key.visible) || !r_.boolean(v, "tween", path, key.tween)) {
        return false;
    }
    key.opacity = static_cast<uint8_t>(opacity);
    if (JsonReader::find(v, "picture")) {
        std::string picture;
        if (!r_.string(v, "picture", path, picture, kMaxPictureNameLength, false)) return false;
        // Keys store an index into the bone's picture list, which all movements share. If the
        // bone's own picture is a.png, keys showing b.png, a.png and b.png get 1, 0 and 1, and
        // b.png is added once. Indices given out earlier stay valid because the list only grows at
        // its end.
        auto it = std::find(bone.pictures.begin(), bone.pictures.end(), picture);
        if (it == bone.pictures.end()) {
            // The bone's own picture in slot 0 counts towards the 64, so the highest index is 63
            // and fits the uint16_t below.
            if (bone.pictures.size() >= Reader::kMaxPicturesPerBone) {
                return r_.fail(path + ".picture",
                               "too many pictures for one bone (at most " + std::to_string(Reader::kMaxPicturesPerBone) + ")");
            }
            // Inserting may move the vector's storage, so the iterator is taken anew from insert
            // before the index is computed from it.
            it = bone.pictures.insert(bone.pictures.end(), picture);
        }
        key.picture = static_cast<uint16_t>(it - bone.pictures.begin());
    }
    return true;
}

} // namespace

// Syntax is settled first, then the format. The document must outlive the parser's walk, since the
// values visited belong to it.
bool ArmatureDescriptionReader::parse(const std::string& text, const std::string& fileName, ArmatureFileData& out,
                                      std::string& error) {
    JsonDocument doc;
    if (!doc.parse(text, fileName)) {
        error = doc.error();
        return false;
    }
    // Clears what an earlier use left behind, which matters because readFile appends to the
    // textures. A syntax error returns before this point and leaves `out` untouched, while a later
    // failure leaves it partly filled, so callers must go by the result.
    out = ArmatureFileData();
    out.fileName = fileName;
    Parser parser(fileName, error);
    return parser.readFile(doc.root(), out);
}

} // namespace engine
