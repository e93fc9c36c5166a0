// Reading armature description files: syntax through JsonDocument, then every member checked
// against the format (docs/formats/armatures.md) with a JSON path in each message.
#include "armature/ArmatureDescriptionReader.h"

#include "data/JsonDocument.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <initializer_list>
#include <set>
#include <string_view>

namespace engine {
namespace {

using Value = rapidjson::Value;
using Reader = ArmatureDescriptionReader;

constexpr size_t kMaxPictureNameLength = 256;
constexpr float kMaxPivot = 8;

// A name taken from the file, safe to print: control and non-ASCII bytes become '?', long ones are cut.
std::string printable(std::string_view s) {
    std::string out;
    for (char c : s.substr(0, 48)) {
        out += (c >= 0x20 && c < 0x7f && c != '"' && c != '\\') ? c : '?';
    }
    if (s.size() > 48) out += "...";
    return out;
}

bool isIdentifier(std::string_view s) {
    if (s.empty() || s.size() > 48) return false;
    for (size_t i = 0; i < s.size(); ++i) {
        char c = s[i];
        bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
        if (!letter && !(i > 0 && c >= '0' && c <= '9')) return false;
    }
    return true;
}

std::string memberPath(const std::string& base, std::string_view name) {
    if (!isIdentifier(name)) return base + "[\"" + printable(name) + "\"]";
    return base.empty() ? std::string(name) : base + "." + std::string(name);
}

std::string indexPath(const std::string& base, size_t i) {
    return base + "[" + std::to_string(i) + "]";
}

std::string num(double v) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%g", v);
    return buffer;
}

std::string_view view(const Value& s) {
    return {s.GetString(), s.GetStringLength()};
}

class Parser {
public:
    Parser(const std::string& file, std::string& error) : file_(file), error_(error) {}

    bool readFile(const Value& root, ArmatureFileData& out);

private:
    bool fail(const std::string& path, const std::string& reason) {
        error_ = file_ + ": " + (path.empty() ? "$" : path) + ": " + reason;
        return false;
    }

    static const Value* find(const Value& object, const char* name) {
        auto it = object.FindMember(name);
        return it == object.MemberEnd() ? nullptr : &it->value;
    }

    // Refuses members outside `allowed` and members given twice. Members whose name starts with '_'
    // are the author's notes and are skipped.
    bool checkMembers(const Value& object, const std::string& path, std::initializer_list<const char*> allowed) {
        uint32_t seen = 0;
        for (const auto& m : object.GetObject()) {
            std::string_view name = view(m.name);
            if (!name.empty() && name[0] == '_') continue;
            int found = -1, i = 0;
            for (const char* a : allowed) {
                if (name == a) {
                    found = i;
                    break;
                }
                ++i;
            }
            if (found < 0) {
                std::string list;
                for (const char* a : allowed) list += (list.empty() ? "" : ", ") + std::string(a);
                return fail(memberPath(path, name), "unknown member (expected one of: " + list + ")");
            }
            if (seen & (1u << found)) return fail(memberPath(path, name), "given twice");
            seen |= 1u << found;
        }
        return true;
    }

    bool object(const Value* v, const std::string& path) { return v->IsObject() ? true : fail(path, "expected an object"); }

    bool array(const Value* v, const std::string& path, bool nonEmpty, size_t maxCount, const char* what) {
        if (!v->IsArray()) return fail(path, std::string("expected an array of ") + what);
        size_t n = v->Size();
        if (nonEmpty && n == 0) return fail(path, "the list must not be empty");
        if (n > maxCount) {
            return fail(path, "too many " + std::string(what) + " (" + std::to_string(n) + ", at most " +
                                  std::to_string(maxCount) + ")");
        }
        return true;
    }

    bool string(const Value* v, const std::string& path, size_t maxLength, bool allowEmpty, std::string& out) {
        if (!v->IsString()) return fail(path, "expected a string");
        std::string_view s = view(*v);
        if (s.empty() && !allowEmpty) return fail(path, "must not be empty");
        if (s.size() > maxLength) return fail(path, "longer than " + std::to_string(maxLength) + " bytes");
        if (s.find('\0') != std::string_view::npos) return fail(path, "contains a NUL character");
        out.assign(s);
        return true;
    }

    bool number(const Value* v, const std::string& path, double lo, double hi, float& out) {
        if (!v->IsNumber()) return fail(path, "expected a number from " + num(lo) + " to " + num(hi));
        double d = v->GetDouble();
        if (!std::isfinite(d) || d < lo || d > hi)
            return fail(path, "expected a number from " + num(lo) + " to " + num(hi) + ", got " + num(d));
        out = static_cast<float>(d);
        return true;
    }

    bool integer(const Value* v, const std::string& path, int lo, int hi, int& out) {
        std::string want = "expected a whole number from " + std::to_string(lo) + " to " + std::to_string(hi);
        if (!v->IsNumber()) return fail(path, want);
        double d = v->GetDouble();
        if (!std::isfinite(d) || d != std::floor(d)) return fail(path, want + ", got " + num(d));
        if (d < lo || d > hi) return fail(path, want + ", got " + num(d));
        out = static_cast<int>(d);
        return true;
    }

    bool boolean(const Value* v, const std::string& path, bool& out) {
        if (!v->IsBool()) return fail(path, "expected true or false");
        out = v->GetBool();
        return true;
    }

    bool pair(const Value* v, const std::string& path, double lo, double hi, Vec2& out, const char* shape = "[x, y]") {
        if (!v->IsArray() || v->Size() != 2) {
            return fail(path, std::string("expected ") + shape + ": two numbers from " + num(lo) + " to " + num(hi));
        }
        float x = 0, y = 0;
        if (!number(&(*v)[0], indexPath(path, 0), lo, hi, x) || !number(&(*v)[1], indexPath(path, 1), lo, hi, y)) return false;
        out = {x, y};
        return true;
    }

    bool color(const Value* v, const std::string& path, Color3B& out) {
        auto hex = [](char c) -> int {
            if (c >= '0' && c <= '9') return c - '0';
            if (c >= 'a' && c <= 'f') return c - 'a' + 10;
            if (c >= 'A' && c <= 'F') return c - 'A' + 10;
            return -1;
        };
        if (v->IsString() && v->GetStringLength() == 7 && v->GetString()[0] == '#') {
            const char* s = v->GetString();
            int d[6];
            bool ok = true;
            for (int i = 0; i < 6; ++i) ok = ok && (d[i] = hex(s[i + 1])) >= 0;
            if (ok) {
                out = {static_cast<uint8_t>(d[0] * 16 + d[1]), static_cast<uint8_t>(d[2] * 16 + d[3]),
                       static_cast<uint8_t>(d[4] * 16 + d[5])};
                return true;
            }
        }
        return fail(path, "expected a colour \"#rrggbb\"");
    }

    // A frame index of a movement of `frames` frames.
    bool frameIndex(const Value* v, const std::string& path, int frames, int& out) {
        if (!integer(v, path, 0, Reader::kMaxFrames, out)) return false;
        if (out > frames) {
            return fail(path,
                        "frame " + std::to_string(out) + " lies beyond the movement's last frame " + std::to_string(frames));
        }
        return true;
    }

    bool readBone(const Value& v, const std::string& path, BoneData& bone);
    bool readPicture(std::string_view name, const Value& v, const std::string& path, TextureData& texture);
    bool readMovement(const Value& v, const std::string& path, ArmatureData& armature, MovementData& movement);
    bool readKey(const Value& v, const std::string& path, const MovementData& movement, BoneData& bone, FrameData& key);

    const std::string& file_;
    std::string& error_;
    size_t totalKeys_ = 0;
};

bool Parser::readFile(const Value& root, ArmatureFileData& out) {
    if (!root.IsObject()) return fail("", "expected an object");
    if (!checkMembers(root, "", {"version", "armature", "size", "anchor", "bones", "pictures", "movements"})) return false;
    if (const Value* v = find(root, "version")) {
        int version = 0;
        if (!integer(v, "version", 1, 1000000, version)) return false;
        if (version != Reader::kFormatVersion) {
            return fail("version", "version " + std::to_string(version) + " is not supported (this build reads version " +
                                       std::to_string(Reader::kFormatVersion) + ")");
        }
    }
    ArmatureData& armature = out.armature;
    const Value* v = find(root, "armature");
    if (!v) return fail("armature", "missing: the armature's name is required");
    if (!string(v, "armature", Reader::kMaxNameLength, false, armature.name)) return false;

    v = find(root, "size");
    if (!v) return fail("size", "missing: the content size [width, height] is required");
    Vec2 size;
    if (!pair(v, "size", 0, Reader::kMaxSize, size, "[width, height]")) return false;
    if (size.x <= 0 || size.y <= 0) return fail("size", "width and height must be above 0");
    armature.size = {size.x, size.y};
    if ((v = find(root, "anchor")) && !pair(v, "anchor", 0, 1, armature.anchor)) return false;

    v = find(root, "bones");
    if (!v) return fail("bones", "missing: at least one bone is required");
    if (!array(v, "bones", true, Reader::kMaxBones, "bones")) return false;
    armature.bones.resize(v->Size());
    for (rapidjson::SizeType i = 0; i < v->Size(); ++i) {
        std::string path = indexPath("bones", i);
        if (!readBone((*v)[i], path, armature.bones[i])) return false;
        for (rapidjson::SizeType j = 0; j < i; ++j) {
            if (armature.bones[j].name == armature.bones[i].name) {
                return fail(path + ".name", "duplicate bone name \"" + printable(armature.bones[i].name) + "\" (also bones[" +
                                                std::to_string(j) + "])");
            }
        }
    }

    if (const Value* pictures = find(root, "pictures")) {
        if (!object(pictures, "pictures")) return false;
        if (pictures->MemberCount() > Reader::kMaxPictures) {
            return fail("pictures", "too many pictures (" + std::to_string(pictures->MemberCount()) + ", at most " +
                                        std::to_string(Reader::kMaxPictures) + ")");
        }
        std::set<std::string_view> names;
        out.textures.reserve(pictures->MemberCount());
        for (const auto& m : pictures->GetObject()) {
            std::string_view name = view(m.name);
            std::string path = memberPath("pictures", name);
            if (name.empty() || name.size() > kMaxPictureNameLength) return fail(path, "a picture name must have 1 to 256 bytes");
            if (!names.insert(name).second) return fail(path, "picture given twice");
            out.textures.emplace_back();
            if (!readPicture(name, m.value, path, out.textures.back())) return false;
        }
    }

    v = find(root, "movements");
    if (!v) return fail("movements", "missing: at least one movement is required");
    if (!array(v, "movements", true, Reader::kMaxMovements, "movements")) return false;
    AnimationData& animation = out.animation;
    animation.name = armature.name;
    animation.movements.resize(v->Size());
    for (rapidjson::SizeType i = 0; i < v->Size(); ++i) {
        std::string path = indexPath("movements", i);
        if (!readMovement((*v)[i], path, armature, animation.movements[i])) return false;
        for (rapidjson::SizeType j = 0; j < i; ++j) {
            if (animation.movements[j].name == animation.movements[i].name) {
                return fail(path + ".name", "duplicate movement name \"" + printable(animation.movements[i].name) +
                                                "\" (also movements[" + std::to_string(j) + "])");
            }
        }
    }

    // Contours are written in armature space; the battle reads them in the node's content space.
    Vec2 origin = armature.getOriginInContent();
    for (TextureData& texture : out.textures) {
        for (auto& contour : texture.contours) {
            for (Vec2& p : contour) p += origin;
        }
    }
    return true;
}

bool Parser::readBone(const Value& v, const std::string& path, BoneData& bone) {
    if (!object(&v, path) || !checkMembers(v, path, {"name", "picture", "pos", "rotation", "scale", "z", "pivot"})) return false;
    const Value* m = find(v, "name");
    if (!m) return fail(path + ".name", "missing: every bone needs a name");
    if (!string(m, path + ".name", Reader::kMaxNameLength, false, bone.name)) return false;
    std::string picture;
    if ((m = find(v, "picture")) && !string(m, path + ".picture", kMaxPictureNameLength, true, picture)) return false;
    bone.pictures.assign(1, picture);
    if ((m = find(v, "pos")) && !pair(m, path + ".pos", -Reader::kMaxCoordinate, Reader::kMaxCoordinate, bone.position))
        return false;
    if ((m = find(v, "rotation")) && !number(m, path + ".rotation", -Reader::kMaxRotation, Reader::kMaxRotation, bone.rotation)) {
        return false;
    }
    if ((m = find(v, "scale")) && !pair(m, path + ".scale", -Reader::kMaxScale, Reader::kMaxScale, bone.scale)) return false;
    if ((m = find(v, "z")) && !integer(m, path + ".z", -Reader::kMaxZ, Reader::kMaxZ, bone.z)) return false;
    if ((m = find(v, "pivot")) && !pair(m, path + ".pivot", -kMaxPivot, kMaxPivot, bone.pivot)) return false;
    return true;
}

bool Parser::readPicture(std::string_view name, const Value& v, const std::string& path, TextureData& texture) {
    texture.name.assign(name);
    if (!object(&v, path) || !checkMembers(v, path, {"contours"})) return false;
    const Value* contours = find(v, "contours");
    if (!contours) return true;
    std::string cpath = path + ".contours";
    if (!array(contours, cpath, false, Reader::kMaxContoursPerPicture, "contours")) return false;
    texture.contours.resize(contours->Size());
    for (rapidjson::SizeType c = 0; c < contours->Size(); ++c) {
        std::string vpath = indexPath(cpath, c);
        const Value& contour = (*contours)[c];
        if (!array(&contour, vpath, false, Reader::kMaxVerticesPerContour, "vertices [x, y]")) return false;
        texture.contours[c].resize(contour.Size());
        for (rapidjson::SizeType i = 0; i < contour.Size(); ++i) {
            if (!pair(&contour[i], indexPath(vpath, i), -Reader::kMaxCoordinate, Reader::kMaxCoordinate, texture.contours[c][i],
                      "a vertex [x, y]")) {
                return false;
            }
        }
    }
    return true;
}

bool Parser::readMovement(const Value& v, const std::string& path, ArmatureData& armature, MovementData& movement) {
    if (!object(&v, path) || !checkMembers(v, path, {"name", "frames", "loop", "blend", "keys", "events"})) return false;
    const Value* m = find(v, "name");
    if (!m) return fail(path + ".name", "missing: every movement needs a name");
    if (!string(m, path + ".name", Reader::kMaxNameLength, false, movement.name)) return false;
    if (!(m = find(v, "frames"))) return fail(path + ".frames", "missing: the movement's length in frames is required");
    if (!integer(m, path + ".frames", 1, Reader::kMaxFrames, movement.frames)) return false;
    if ((m = find(v, "loop")) && !boolean(m, path + ".loop", movement.loop)) return false;
    if ((m = find(v, "blend")) && !integer(m, path + ".blend", 0, Reader::kMaxFrames, movement.blend)) return false;

    movement.boneKeys.resize(armature.bones.size());
    if (const Value* keys = find(v, "keys")) {
        std::string kpath = path + ".keys";
        if (!object(keys, kpath)) return false;
        std::vector<bool> seen(armature.bones.size(), false);
        for (const auto& entry : keys->GetObject()) {
            std::string_view boneName = view(entry.name);
            std::string bpath = memberPath(kpath, boneName);
            int bone = armature.getBoneIndex(std::string(boneName));
            if (bone < 0) return fail(bpath, "no bone called \"" + printable(boneName) + "\" in \"bones\"");
            if (seen[static_cast<size_t>(bone)]) return fail(bpath, "keys of this bone given twice");
            seen[static_cast<size_t>(bone)] = true;
            if (!array(&entry.value, bpath, false, Reader::kMaxKeysPerBone, "keys")) return false;
            totalKeys_ += entry.value.Size();
            if (totalKeys_ > Reader::kMaxKeysPerFile) {
                return fail(bpath, "too many keys in the file (at most " + std::to_string(Reader::kMaxKeysPerFile) + ")");
            }
            auto& list = movement.boneKeys[static_cast<size_t>(bone)];
            list.resize(entry.value.Size());
            for (rapidjson::SizeType i = 0; i < entry.value.Size(); ++i) {
                std::string keyPath = indexPath(bpath, i);
                if (!readKey(entry.value[i], keyPath, movement, armature.bones[static_cast<size_t>(bone)], list[i])) return false;
                if (i > 0 && list[i].frame <= list[i - 1].frame) {
                    return fail(keyPath + ".frame", "keys must have increasing frames (" + std::to_string(list[i].frame) +
                                                        " follows " + std::to_string(list[i - 1].frame) + ")");
                }
            }
        }
    }

    if (const Value* events = find(v, "events")) {
        std::string epath = path + ".events";
        if (!array(events, epath, false, Reader::kMaxEventsPerMovement, "frame events")) return false;
        movement.events.resize(events->Size());
        for (rapidjson::SizeType i = 0; i < events->Size(); ++i) {
            std::string p = indexPath(epath, i);
            const Value& e = (*events)[i];
            FrameEventData& event = movement.events[i];
            if (!object(&e, p) || !checkMembers(e, p, {"frame", "bone", "name"})) return false;
            if (!(m = find(e, "frame"))) return fail(p + ".frame", "missing: the frame of the event is required");
            if (!frameIndex(m, p + ".frame", movement.frames, event.frame)) return false;
            if (!(m = find(e, "bone"))) return fail(p + ".bone", "missing: the bone of the event is required");
            std::string boneName;
            if (!string(m, p + ".bone", Reader::kMaxNameLength, false, boneName)) return false;
            event.bone = armature.getBoneIndex(boneName);
            if (event.bone < 0) return fail(p + ".bone", "no bone called \"" + printable(boneName) + "\" in \"bones\"");
            if (!(m = find(e, "name"))) return fail(p + ".name", "missing: the event's name is required");
            if (!string(m, p + ".name", Reader::kMaxNameLength, false, event.name)) return false;
        }
        std::stable_sort(movement.events.begin(), movement.events.end(),
                         [](const FrameEventData& a, const FrameEventData& b) { return a.frame < b.frame; });
    }
    return true;
}

bool Parser::readKey(const Value& v, const std::string& path, const MovementData& movement, BoneData& bone, FrameData& key) {
    if (!object(&v, path) ||
        !checkMembers(v, path, {"frame", "offset", "scale", "rotation", "opacity", "tint", "picture", "visible", "tween"})) {
        return false;
    }
    const Value* m = find(v, "frame");
    if (!m) return fail(path + ".frame", "missing: every key needs its frame");
    if (!frameIndex(m, path + ".frame", movement.frames, key.frame)) return false;
    if ((m = find(v, "offset")) && !pair(m, path + ".offset", -Reader::kMaxCoordinate, Reader::kMaxCoordinate, key.offset))
        return false;
    if ((m = find(v, "scale")) && !pair(m, path + ".scale", -Reader::kMaxScale, Reader::kMaxScale, key.scale)) return false;
    if ((m = find(v, "rotation")) && !number(m, path + ".rotation", -Reader::kMaxRotation, Reader::kMaxRotation, key.rotation)) {
        return false;
    }
    int opacity = 255;
    if ((m = find(v, "opacity")) && !integer(m, path + ".opacity", 0, 255, opacity)) return false;
    key.opacity = static_cast<uint8_t>(opacity);
    if ((m = find(v, "tint")) && !color(m, path + ".tint", key.tint)) return false;
    if ((m = find(v, "visible")) && !boolean(m, path + ".visible", key.visible)) return false;
    if ((m = find(v, "tween")) && !boolean(m, path + ".tween", key.tween)) return false;
    if ((m = find(v, "picture"))) {
        std::string picture;
        if (!string(m, path + ".picture", kMaxPictureNameLength, false, picture)) return false;
        auto it = std::find(bone.pictures.begin(), bone.pictures.end(), picture);
        if (it == bone.pictures.end()) {
            if (bone.pictures.size() >= Reader::kMaxPicturesPerBone) {
                return fail(path + ".picture",
                            "too many pictures for one bone (at most " + std::to_string(Reader::kMaxPicturesPerBone) + ")");
            }
            it = bone.pictures.insert(bone.pictures.end(), picture);
        }
        key.picture = static_cast<uint16_t>(it - bone.pictures.begin());
    }
    return true;
}

} // namespace

bool ArmatureDescriptionReader::parse(const std::string& text, const std::string& fileName, ArmatureFileData& out,
                                      std::string& error) {
    JsonDocument doc;
    if (!doc.parse(text, fileName)) {
        error = doc.error();
        return false;
    }
    out = ArmatureFileData();
    out.fileName = fileName;
    Parser parser(fileName, error);
    return parser.readFile(doc.root(), out);
}

} // namespace engine
