// The armature description format: what a good file gives (defaults, contours in the node's
// content space, the collision-rectangle rule) and how every kind of broken file is refused.
#include "engine/armature/ArmatureTestSupport.h"

#include "armature/ArmatureDescriptionReader.h"
#include "files/FileUtils.h"

#include <string>
#include <vector>

using namespace engine;

namespace enginetest {
namespace {

// Serves only as the name the parser puts in its messages; the text is passed in directly, so no
// such file is opened.
constexpr const char* kFile = "broken.ExportJson";

// A small valid file; `patch` pairs replace text in it to make the broken variants readable.
std::string minimal(const std::vector<std::pair<std::string, std::string>>& patch = {}) {
    // The order matters to the expected messages below: body is bones[0] and arm bones[1], idle is
    // movements[0] and hit movements[1]. The line breaks matter too: the truncated case keeps 120
    // characters, which ends inside the picture name on the third line, and expects an error
    // there.
    std::string text = R"({"armature": "A", "size": [100, 50],
 "bones": [{"name": "body", "picture": "a.png"}, {"name": "arm"}],
 "pictures": {"a.png": {"contours": [[[-10, 10], [-10, -10], [10, -10], [10, 10]]]}},
 "movements": [{"name": "idle", "frames": 10},
               {"name": "hit", "frames": 12, "keys": {"body": [{"frame": 0}, {"frame": 6, "scale": [2, 2]}]},
                "events": [{"frame": 3, "bone": "arm", "name": "boom"}]}]})";
    // Patches apply in turn, each to the text the previous one left, and each replaces only the
    // first match. Replacing "frames": 10 therefore changes idle, and a search text that occurs
    // more than once needs enough context to hit the right place.
    for (const auto& [from, to] : patch) {
        size_t at = text.find(from);
        // Without this a mistyped patch would leave the file valid, and the case would fail with
        // no hint why. The expectation does not stop the function, so the replace below needs its
        // own guard: replacing at npos would throw.
        EXPECT_NE(at, std::string::npos) << "fixture patch not found: " << from;
        if (at != std::string::npos) text.replace(at, from.size(), to);
    }
    return text;
}

TEST(ArmatureDescription, MinimalFileParsesWithDefaults) {
    ArmatureFileData data;
    std::string error;
    // The assertion stops the test on failure, since the lines below index bones[1] and
    // movements[1], which would not exist after a refused parse.
    ASSERT_TRUE(ArmatureDataManager::parseDescription(minimal(), kFile, data, error)) << error;
    EXPECT_EQ(data.armature.name, "A");
    EXPECT_EQ(data.armature.anchor, Vec2(0.5f, 0.5f));
    // The arm's entry holds nothing but a name, so every other value read from it is a default.
    const BoneData& arm = data.armature.bones[1];
    // A bone without a picture gets a list with one empty name, not an empty list.
    EXPECT_EQ(arm.pictures, std::vector<std::string>{""});
    EXPECT_EQ(arm.scale, Vec2(1, 1));
    EXPECT_EQ(arm.pivot, Vec2(0.5f, 0.5f));
    // The hit movement states neither loop nor blend, so both checks below read defaults.
    const MovementData& hit = data.animation.movements[1];
    EXPECT_FALSE(hit.loop);
    EXPECT_EQ(hit.blend, 0);
    // There is one key list per bone, in bone order, even for a bone the movement does not key:
    // slot 0 holds the body's two keys and slot 1, for the arm, is empty.
    ASSERT_EQ(hit.boneKeys.size(), 2u);
    EXPECT_TRUE(hit.boneKeys[1].empty());
    // The body's first key gives only its frame number, so the offset, scale, opacity, tint and
    // flags below are what a key means when it leaves them out.
    const FrameData& rest = hit.boneKeys[0][0];
    EXPECT_EQ(rest.offset, Vec2());
    EXPECT_EQ(rest.scale, Vec2(1, 1));
    EXPECT_EQ(rest.opacity, 255);
    EXPECT_EQ(rest.tint, Color3B::white());
    EXPECT_TRUE(rest.visible);
    EXPECT_TRUE(rest.tween);
    ASSERT_EQ(hit.events.size(), 1u);
    // The file names the bone "arm"; the parsed event holds its index in the bone list instead.
    EXPECT_EQ(hit.events[0].bone, 1);
}

// One row per way a file can be wrong: the message must name the file and the place.
struct BrokenCase {
    // Shown in the failure trace, so a failing row can be told from the others in the same loop.
    const char* what;
    std::string text;
    const char* place; // expected in the message after "broken.ExportJson"
};

std::string manyBones(int n) {
    std::string bones;
    // Each name is different (b0, b1, b2 and so on), so the duplicate-name rule cannot fire and
    // the bone count is the only thing that can be wrong. The comma goes before each entry but the
    // first.
    for (int i = 0; i < n; ++i) bones += std::string(i ? "," : "") + "{\"name\": \"b" + std::to_string(i) + "\"}";
    return R"({"armature": "A", "size": [1, 1], "bones": [)" + bones + R"(], "movements": [{"name": "m", "frames": 1}]})";
}

std::string manyKeys(int n) {
    std::string keys;
    // Frames run from 0 to n - 1, strictly increasing and well inside the movement's 36000, so
    // neither the order rule nor the length rule can hide the limit on the number of keys.
    for (int i = 0; i < n; ++i) keys += std::string(i ? "," : "") + "{\"frame\": " + std::to_string(i) + "}";
    return R"({"armature": "A", "size": [1, 1], "bones": [{"name": "b"}],
      "movements": [{"name": "m", "frames": 36000, "keys": {"b": [)" +
           keys + "]}}]}";
}

std::string deepNesting(int depth) {
    // The brackets balance, so this is well-formed JSON whose root is an array. At the 100000
    // levels used below, a reader that recursed once per level could run out of stack; the case
    // expects the same plain message about the root as for [1, 2].
    return std::string(static_cast<size_t>(depth), '[') + std::string(static_cast<size_t>(depth), ']');
}

const std::vector<BrokenCase>& brokenCases() {
    // Built on first use, inside a running test, so that a patch that finds nothing is reported as
    // that test's failure. Text that is not valid JSON is placed by line and column (":1:1: "),
    // wrong content by a member path with indices from 0 ("bones[1].name"), and the root is "$".
    // Names with other characters appear quoted in brackets, a control character as "?". Renaming
    // size to sise must report the unknown member, but renaming movements to _movements the
    // missing one. A patch that changes an opening bracket must change the closing one too, or the
    // row would test syntax instead.
    static const std::vector<BrokenCase> cases = {
        {"empty", "", ":1:1: "},
        {"truncated", minimal().substr(0, 120), ":3:"},
        {"not JSON", "armature: A", ":1:1: "},
        {"bad UTF-8", "{\"armature\": \"\xC3\x28\"}", ":1:"},
        {"hostile exponent", minimal({{"[100, 50]", "[1e999999999, 50]"}}), ":1:"},
        {"deep nesting", deepNesting(100000), ": $: expected an object"},
        {"root not an object", "[1, 2]", ": $: expected an object"},
        {"unknown member", minimal({{"\"size\"", "\"sise\""}}), ": sise: unknown member"},
        {"member given twice", minimal({{"\"size\": [100, 50]", "\"size\": [100, 50], \"size\": [1, 1]"}}),
         ": size: given twice"},
        {"no name", minimal({{"\"armature\": \"A\", ", ""}}), ": armature: missing"},
        {"name wrong type", minimal({{"\"armature\": \"A\"", "\"armature\": 7"}}), ": armature: expected a string"},
        {"size wrong type", minimal({{"[100, 50]", "\"big\""}}), ": size: expected [width, height]"},
        {"size zero", minimal({{"[100, 50]", "[0, 50]"}}), ": size: width and height must be above 0"},
        {"size element wrong type", minimal({{"[100, 50]", "[100, null]"}}), ": size[1]: expected a number"},
        {"anchor outside", minimal({{"\"size\"", "\"anchor\": [0.5, 2], \"size\""}}),
         ": anchor[1]: expected a number from 0 to 1, got 2"},
        {"no bones", minimal({{"[{\"name\": \"body\", \"picture\": \"a.png\"}, {\"name\": \"arm\"}]", "[]"}}),
         ": bones: the list must not be empty"},
        {"too many bones", manyBones(200), ": bones: too many bones (200, at most 128)"},
        {"duplicate bone", minimal({{"{\"name\": \"arm\"}", "{\"name\": \"body\"}"}}),
         ": bones[1].name: duplicate bone name \"body\""},
        {"bone not an object", minimal({{"{\"name\": \"arm\"}", "\"arm\""}}), ": bones[1]: expected an object"},
        {"bone z fraction", minimal({{"{\"name\": \"arm\"}", "{\"name\": \"arm\", \"z\": 1.5}"}}),
         ": bones[1].z: expected a whole number"},
        {"huge position", minimal({{"{\"name\": \"arm\"}", "{\"name\": \"arm\", \"pos\": [1e300, 0]}"}}),
         ": bones[1].pos[0]: expected a number"},
        {"version", minimal({{"\"size\"", "\"version\": 2, \"size\""}}), ": version: version 2 is not supported"},
        {"pictures not an object", minimal({{"{\"a.png\": {\"contours\"", "[{\"contours\""}, {"]]]}}", "]]]}]"}}),
         ": pictures: expected an object"},
        {"contour vertex not a pair", minimal({{"[10, 10]]]", "[10, 10, 3]]]"}}),
         ": pictures[\"a.png\"].contours[0][3]: expected a vertex [x, y]"},
        {"contour vertex wrong type", minimal({{"[10, 10]]]", "\"10,10\"]]"}}),
         ": pictures[\"a.png\"].contours[0][3]: expected a vertex"},
        {"contour not a list", minimal({{"\"contours\": [[[-10, 10]", "\"contours\": [7, [[-10, 10]"}}),
         ": pictures[\"a.png\"].contours[0]: expected an array of vertices"},
        {"picture given twice", minimal({{"\"a.png\": {", "\"a.png\": {}, \"a.png\": {"}}),
         ": pictures[\"a.png\"]: picture given twice"},
        {"no movements", minimal({{"\"movements\"", "\"_movements\""}}), ": movements: missing"},
        {"duplicate movement", minimal({{"\"name\": \"hit\"", "\"name\": \"idle\""}}),
         ": movements[1].name: duplicate movement name \"idle\""},
        {"negative frames", minimal({{"\"frames\": 10", "\"frames\": -3"}}),
         ": movements[0].frames: expected a whole number from 1 to 36000, got -3"},
        {"huge frames", minimal({{"\"frames\": 10", "\"frames\": 1e12"}}),
         ": movements[0].frames: expected a whole number from 1 to 36000"},
        {"frames wrong type", minimal({{"\"frames\": 10", "\"frames\": \"10\""}}),
         ": movements[0].frames: expected a whole number"},
        {"loop wrong type", minimal({{"\"frames\": 10", "\"frames\": 10, \"loop\": 1"}}),
         ": movements[0].loop: expected true or false"},
        {"unknown bone in keys", minimal({{"\"keys\": {\"body\"", "\"keys\": {\"leg\""}}),
         ": movements[1].keys.leg: no bone called \"leg\""},
        {"keys not a list", minimal({{"[{\"frame\": 0}, {\"frame\": 6, \"scale\": [2, 2]}]", "{\"frame\": 0}"}}),
         ": movements[1].keys.body: expected an array of keys"},
        {"key frame beyond the length", minimal({{"{\"frame\": 6,", "{\"frame\": 13,"}}),
         ": movements[1].keys.body[1].frame: frame 13 lies beyond the movement's last frame 12"},
        {"negative key frame", minimal({{"{\"frame\": 0}", "{\"frame\": -1}"}}),
         ": movements[1].keys.body[0].frame: expected a whole number from 0"},
        {"key frames not increasing", minimal({{"{\"frame\": 6,", "{\"frame\": 0,"}}),
         ": movements[1].keys.body[1].frame: keys must have increasing frames (0 follows 0)"},
        {"key without frame", minimal({{"{\"frame\": 0}", "{\"rotation\": 5}"}}), ": movements[1].keys.body[0].frame: missing"},
        {"key scale wrong type", minimal({{"\"scale\": [2, 2]", "\"scale\": 2"}}),
         ": movements[1].keys.body[1].scale: expected [x, y]"},
        {"key opacity too big", minimal({{"\"scale\": [2, 2]", "\"opacity\": 300"}}),
         ": movements[1].keys.body[1].opacity: expected a whole number from 0 to 255, got 300"},
        {"key tint malformed", minimal({{"\"scale\": [2, 2]", "\"tint\": \"#ff00zz\""}}),
         ": movements[1].keys.body[1].tint: expected a colour \"#rrggbb\""},
        {"key misspelt member", minimal({{"\"scale\": [2, 2]", "\"rotaton\": 5"}}),
         ": movements[1].keys.body[1].rotaton: unknown member"},
        {"key picture empty", minimal({{"\"scale\": [2, 2]", "\"picture\": \"\""}}),
         ": movements[1].keys.body[1].picture: must not be empty"},
        {"too many keys", manyKeys(1100), ": movements[0].keys.b: too many keys (1100, at most 1024)"},
        {"bone keyed twice", minimal({{"\"keys\": {\"body\": [", "\"keys\": {\"body\": [], \"body\": ["}}),
         ": movements[1].keys.body: keys of this bone given twice"},
        {"event frame beyond", minimal({{"{\"frame\": 3, \"bone\"", "{\"frame\": 40, \"bone\""}}),
         ": movements[1].events[0].frame: frame 40 lies beyond"},
        {"event unknown bone", minimal({{"\"bone\": \"arm\"", "\"bone\": \"tail\""}}),
         ": movements[1].events[0].bone: no bone called \"tail\""},
        {"event without name", minimal({{", \"name\": \"boom\"", ""}}), ": movements[1].events[0].name: missing"},
        {"hostile name printed safely", minimal({{"\"keys\": {\"body\"", "\"keys\": {\"\\u0001evil\""}}),
         ": movements[1].keys[\"?evil\"]: no bone called \"?evil\""},
    };
    return cases;
}

TEST(ArmatureDescription, BrokenFilesFailWithFileAndPlaceAndNeverHalfParse) {
    for (const BrokenCase& c : brokenCases()) {
        SCOPED_TRACE(c.what);
        // Made anew for each row, so no result or message carries over from the row before.
        ArmatureFileData data;
        std::string error;
        EXPECT_FALSE(ArmatureDataManager::parseDescription(c.text, kFile, data, error));
        // Searching backwards from position 0 can match only at the very start, so this checks
        // that the message begins with the file name.
        EXPECT_EQ(error.rfind(kFile, 0), 0u) << error;
        // The place must follow the file name directly, so a path is matched from its root: ":
        // size: " cannot be satisfied by a size nested deeper. What comes after the place is left
        // open, which is why ":3:" accepts any column.
        EXPECT_NE(error.find(std::string(kFile) + c.place), std::string::npos) << error;
        EXPECT_EQ(error.find('\n'), std::string::npos) << error; // one line
    }
}

TEST(ArmatureDescription, LimitsAreInclusive) {
    ArmatureFileData data;
    std::string error;
    // The accepting side of the limits whose refusal the table covers: 128 bones pass where 200
    // fail, 1024 keys pass where 1100 fail, and a length of 36000 frames is still allowed. Raising
    // or lowering a limit in the parser means changing both places.
    EXPECT_TRUE(ArmatureDataManager::parseDescription(manyBones(128), kFile, data, error)) << error;
    EXPECT_TRUE(ArmatureDataManager::parseDescription(manyKeys(1024), kFile, data, error)) << error;
    EXPECT_TRUE(ArmatureDataManager::parseDescription(minimal({{"\"frames\": 10", "\"frames\": 36000"}}), kFile, data, error))
        << error;
}

TEST(ArmatureDescription, TheFormatDocumentsExampleParses) {
    // Ties the parser to the written format: the first json block of the document must parse as it
    // stands. The path climbs two levels from the test data directory, so moving either one breaks
    // the test here.
    auto doc = FileUtils::readFile(std::string(ZQV_TEST_DATA) + "/../../docs/formats/armatures.md");
    ASSERT_TRUE(doc.has_value());
    size_t begin = doc->find("```json\n");
    ASSERT_NE(begin, std::string::npos);
    // Skips the opening fence, which is 8 characters long: three backticks, four letters and the
    // newline. The search for the closing fence then starts behind it and cannot find the opening
    // one again.
    begin += 8;
    size_t end = doc->find("```", begin);
    ASSERT_NE(end, std::string::npos);
    ArmatureFileData data;
    std::string error;
    // Only the block is passed, so a line number in an error counts from the start of the example,
    // not of the document.
    ASSERT_TRUE(ArmatureDataManager::parseDescription(doc->substr(begin, end - begin), "armatures.md", data, error)) << error;
    // These values mirror the document's example; editing its movements or its second bone's
    // pictures means editing them here.
    EXPECT_EQ(data.animation.getMovementCount(), 3);
    EXPECT_EQ(data.armature.bones[1].pictures, (std::vector<std::string>{"animal1_head.png", "animal1_head_open.png"}));
}

// --- contours ---------------------------------------------------------------------------------------

class ArmatureContourTest : public ArmatureTest {};

TEST_F(ArmatureContourTest, ContoursReadBackInTheNodesContentSpaceInFileOrder) {
    registerHero();
    // Hero: content 80 x 100, registration point (0.5, 0.25) = (40, 25) in content space. The file
    // writes the body contour around the body picture in armature space:
    // [-20, 60], [-20, 0], [20, 0], [20, 60] (top-left, bottom-left, bottom-right, top-right).
    const TextureData* body = ArmatureDataManager::shared().getTextureData("hero_body.png");
    ASSERT_NE(body, nullptr);
    EXPECT_EQ(body->name, "hero_body.png");
    ASSERT_EQ(body->contours.size(), 2u);
    // Each vertex is the file's value moved by the registration point (40, 25): [-20, 60] becomes
    // (20, 85) and [20, 0] becomes (60, 25). The order is compared too, because the rectangle rule
    // in the next test picks vertices by index.
    EXPECT_EQ(body->contours[0], (std::vector<Vec2>{{20, 85}, {20, 25}, {60, 25}, {60, 85}}));
    EXPECT_EQ(body->contours[1].size(), 2u);                                    // kept, though too short for a rectangle
    // Compares pointers, so both spellings must lead to the same stored entry, not to two equal
    // ones.
    EXPECT_EQ(ArmatureDataManager::shared().getTextureData("hero_body"), body); // ".png" may be left out
    const TextureData* arm = ArmatureDataManager::shared().getTextureData("hero_arm.png");
    ASSERT_NE(arm, nullptr);
    EXPECT_TRUE(arm->contours.empty());
    // Two different answers for a picture without contours: hero_arm.png has an entry whose list
    // is empty, while this one gives null. Callers have to check the pointer before they look at
    // the list.
    EXPECT_EQ(ArmatureDataManager::shared().getTextureData("hero_arm_fire.png"), nullptr);
}

TEST_F(ArmatureContourTest, VertexOneAndThreeGiveTheRectangleAroundThePictureInTheParentsSpace) {
    registerHero();
    Armature* hero = addHero({240, 400});
    ASSERT_NE(hero, nullptr);
    // Scale and rotation are set so that the transform does real work; a contour left in the wrong
    // space would be harder to notice on an unscaled, upright armature.
    hero->setScale(2);
    hero->setRotation(90);
    const std::vector<Vec2>& c = ArmatureDataManager::shared().getTextureData("hero_body.png")->contours[0];
    // The battle's rule: p1 and p3 are opposite corners of the collision rectangle.
    Rect rect(c[1].x, c[1].y, c[3].x - c[1].x, c[3].y - c[1].y);
    // Vertex 1 is (20, 25) and vertex 3 is (60, 85), so the size is 60 - 20 by 85 - 25. Taking
    // bottom-left as the origin and top-right as the far corner keeps both sizes positive, which
    // depends on the file's vertex order.
    EXPECT_EQ(rect, Rect(20, 25, 40, 60));
    // Through the node-to-parent transform it covers exactly where the body picture is drawn.
    Rect inParent = hero->getNodeToParentTransform().applyToRect(rect);
    // The sprite's box goes through the same transform as the contour's rectangle, so the
    // comparison holds only if both start in the same space, the armature's own.
    Sprite* bodySprite = hero->getBone("body")->getDisplayNode();
    Rect drawn = hero->getNodeToParentTransform().applyToRect(bodySprite->getBoundingBox());
    // Compared with a tolerance because the rotation goes through floating-point sines and
    // cosines, which need not give exact values at a quarter turn.
    EXPECT_NEAR(inParent.origin.x, drawn.origin.x, 1e-3);
    EXPECT_NEAR(inParent.origin.y, drawn.origin.y, 1e-3);
    EXPECT_NEAR(inParent.size.width, drawn.size.width, 1e-3);
    EXPECT_NEAR(inParent.size.height, drawn.size.height, 1e-3);
    // The height of 60 turns into the width and doubles to 120. The comparisons above would also
    // pass if the transform did nothing to either rectangle; this fixed number would not, as the
    // width would then stay 40.
    EXPECT_NEAR(inParent.size.width, 120, 1e-3); // rotated a quarter turn and doubled
}

} // namespace
} // namespace enginetest
