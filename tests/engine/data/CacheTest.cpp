// Files, textures, placeholders and sprite sheets: found by name, missing ones reported once.
#include "ExpectLogProblems.h"
#include "engine/EngineHarness.h"

#include "base/Log.h"
#include "cache/ImageInfo.h"
#include "cache/PlaceholderCatalog.h"
#include "cache/SpriteFrameCache.h"
#include "cache/TextureCache.h"
#include "files/FileUtils.h"
#include "scene/Sprite.h"

#include <cstdio>
#include <fstream>
#include <ostream>
#include <string>
#include <vector>

using namespace engine;

namespace {

// Gives each test its own temporary assets folder and a record of the warnings logged while it
// runs. The file lookup, the catalog and both caches are shared by the whole process, so they are
// emptied before and after each test; otherwise a picture or a remembered failure from one test
// could decide the result of the next.
class CacheTest : public enginetest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // mkdtemp writes the unique suffix over the X characters, so this must be a writable array
        // and not a pointer to a literal.
        char tmpl[] = "/tmp/zqv-cache-XXXXXX";
        dir_ = mkdtemp(tmpl);
        FileUtils::shared().setAssetsRoot(dir_);
        PlaceholderCatalog::shared().reset();
        TextureCache::shared().removeAllTextures();
        SpriteFrameCache::shared().removeSpriteFrames();
        // The sink captures this, so it must not stay installed after the fixture is gone;
        // TearDown takes it out. Messages below Warning are dropped, which lets tests count
        // problems exactly.
        setLogSink([this](LogLevel level, std::string_view text) {
            if (level >= LogLevel::Warning) messages_.emplace_back(text);
        });
    }
    void TearDown() override {
        // Goes first, so nothing logged by the clean-up below reaches messages_.
        setLogSink(nullptr);
        TextureCache::shared().removeAllTextures();
        SpriteFrameCache::shared().removeSpriteFrames();
        PlaceholderCatalog::shared().reset();
        std::string cmd = "rm -rf '" + dir_ + "'";
        EXPECT_EQ(std::system(cmd.c_str()), 0);
        // The base class is torn down last, the reverse of SetUp, so the engine is still up while
        // the caches let go of their textures.
        EngineTest::TearDown();
    }
    // Binary mode keeps the bytes unchanged, and the temporary stream closes at the end of the
    // statement, so the file is complete on disk before the test goes on to read it.
    void write(const std::string& name, const std::string& data) { std::ofstream(dir_ + "/" + name, std::ios::binary) << data; }
    // Makes just enough PNG for its size to be read: the signature, the IHDR length and type, then
    // width and height. There is no picture data and no valid CRC, so this passes where only the
    // header is looked at. The explicit 16 is needed because the literal contains NULs, and the
    // first would otherwise end the string.
    static std::string pngHeader(uint32_t w, uint32_t h) {
        std::string s("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR", 16);
        // PNG numbers are big-endian, highest byte first: 480 becomes 00 00 01 E0.
        for (uint32_t v : {w, h}) {
            for (int shift = 24; shift >= 0; shift -= 8) s.push_back(char((v >> shift) & 0xff));
        }
        // Zeros stand in for the rest of IHDR (five bytes of format and a four-byte CRC), with
        // eight more to spare.
        return s + std::string(17, '\0');
    }
    std::string dir_;
    std::vector<std::string> messages_;
};

TEST_F(CacheTest, MissingFileIsReportedOnceAndCreateReturnsNull) {
    ExpectLogProblems expected;
    EXPECT_EQ(Sprite::create("nothing.png"), nullptr);
    EXPECT_EQ(Sprite::create("nothing.png"), nullptr);
    // Two failed creates leave a single message, so a failed name is remembered and not reported
    // again.
    ASSERT_EQ(messages_.size(), 1u);
    EXPECT_NE(messages_[0].find("nothing.png"), std::string::npos);
}

TEST_F(CacheTest, RealPictureWinsOverItsPlaceholder) {
    // The catalog gives hero.png a size of 10 x 20 while the file written below says 100 x 90, so
    // the size alone shows which source was used. logo.png has an entry but no file.
    write("placeholders.json",
          R"({"pictures": {"hero.png": {"size": [10, 20], "shape": "circle", "fill": "#ff8000", "label": "HERO"},
                                                "logo.png": {"size": [64, 32]}}})");
    write("hero.png", pngHeader(100, 90));
    Sprite* hero = Sprite::create("hero.png");
    Sprite* logo = Sprite::create("logo.png");
    ASSERT_TRUE(hero && logo);
    EXPECT_EQ(hero->getContentSize(), Size(100, 90));
    EXPECT_FALSE(hero->getTexture()->isPlaceholder());
    EXPECT_EQ(logo->getContentSize(), Size(64, 32));
    ASSERT_TRUE(logo->getTexture()->isPlaceholder());
    // Standing in for a missing picture is normal here and logs no warning.
    EXPECT_TRUE(messages_.empty());
}

TEST_F(CacheTest, ImageHeadersGiveSizes) {
    auto png = ImageInfo::fromBytes(pngHeader(480, 800));
    ASSERT_TRUE(png);
    EXPECT_EQ(png->width, 480);
    // A minimal JPEG: SOI, an APP0 segment, then a baseline SOF0 of 3 × 2.
    std::string jpeg("\xFF\xD8\xFF\xE0\x00\x04\x00\x00\xFF\xC0\x00\x11\x08\x00\x02\x00\x03\x03", 18);
    // SOF0 declares 17 bytes but the literal stops after the component count; the padding covers
    // the component entries, so the segment isn't cut short. In SOF0 the height comes before the
    // width, hence 3 wide and 2 high.
    jpeg += std::string(16, '\0');
    auto j = ImageInfo::fromBytes(jpeg);
    ASSERT_TRUE(j);
    EXPECT_EQ(j->width, 3);
    EXPECT_EQ(j->height, 2);
    EXPECT_FALSE(ImageInfo::fromBytes("GIF89a...."));
    // A well-formed header with a zero side is refused too, so callers never get an empty picture
    // size from it.
    EXPECT_FALSE(ImageInfo::fromBytes(pngHeader(0, 5)));
}

TEST_F(CacheTest, PicturesAreBoundedEachAndInTotalAndCalledTooLarge) {
    ExpectLogProblems expected(2);
    // Only the header exists, so the refusal has to come from the declared size, before any pixels
    // are decoded.
    write("huge.png", pngHeader(16384, 16384));
    EXPECT_EQ(Sprite::create("huge.png"), nullptr);
    ASSERT_EQ(messages_.size(), 1u);
    EXPECT_NE(messages_[0].find("huge.png"), std::string::npos);
    EXPECT_NE(messages_[0].find("is too large (16384 x 16384 pixels"), std::string::npos) << messages_[0];

    // 64 MiB each decoded: the limit takes eight, the ninth is refused, whatever its kind.
    messages_.clear();
    // How many pictures of the largest side fit in the total: 512 MiB / (4096 x 4096 x 4 bytes) =
    // 8.
    constexpr size_t kFit = ImageInfo::kMaxTotalBytes / (size_t(ImageInfo::kMaxSide) * ImageInfo::kMaxSide * 4);
    // Runs to kFit inclusive, making nine entries, big0 to big8. Adding a look to the catalog uses
    // no room in the total; that happens when addImage makes the texture.
    for (size_t i = 0; i <= kFit; ++i) {
        PlaceholderLook look;
        look.width = look.height = ImageInfo::kMaxSide;
        PlaceholderCatalog::shared().add("big" + std::to_string(i) + ".png", look);
    }
    for (size_t i = 0; i < kFit; ++i)
        EXPECT_NE(TextureCache::shared().addImage("big" + std::to_string(i) + ".png"), nullptr) << i;
    // Exactly full is still allowed: the eighth picture reaches the limit and is accepted, and
    // only going past it is refused.
    EXPECT_EQ(TextureCache::shared().decodedBytes(), ImageInfo::kMaxTotalBytes);
    EXPECT_EQ(TextureCache::shared().addImage("big" + std::to_string(kFit) + ".png"), nullptr);
    ASSERT_EQ(messages_.size(), 1u);
    EXPECT_NE(messages_[0].find("is too large: with it the pictures would take more than 512 MiB"), std::string::npos)
        << messages_[0];
    // Dropping pictures gives their room back.
    TextureCache::shared().removeTextureForKey("big0.png");
    // The name refused above loads once there is room, so unlike a missing file, this refusal must
    // not be remembered for good.
    EXPECT_NE(TextureCache::shared().addImage("big" + std::to_string(kFit) + ".png"), nullptr);
}

TEST_F(CacheTest, PicturesAreCheckedWholeByTheValidatorsCheck) {
    // The problem text is looked for as a part of the message, except that "" demands an empty
    // result. Without that split, a search for "" would match any message and good pictures would
    // go unchecked.
    struct Case {
        std::string bytes;
        const char* problem; // "" for a good picture
    };
    // A real 1 x 1 PNG: signature, IHDR, IDAT, IEND with their CRCs.
    static constexpr unsigned char kPng[] = {0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0x00, 0x00, 0x00, 0x0d, 0x49, 0x48,
                                             0x44, 0x52, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x01, 0x08, 0x06, 0x00, 0x00,
                                             0x00, 0x1f, 0x15, 0xc4, 0x89, 0x00, 0x00, 0x00, 0x0d, 0x49, 0x44, 0x41, 0x54, 0x78,
                                             0x9c, 0x63, 0xf8, 0xcf, 0xc0, 0xf0, 0x1f, 0x00, 0x05, 0x00, 0x01, 0xff, 0x89, 0x99,
                                             0x3d, 0x1d, 0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4e, 0x44, 0xae, 0x42, 0x60, 0x82};
    // The length is passed because the picture contains zero bytes.
    const std::string png(reinterpret_cast<const char*>(kPng), sizeof kPng);
    std::string flipped = png;
    // Byte 45 lies inside the IDAT data, which starts at 41 after the 8-byte signature, the
    // 25-byte IHDR chunk and 8 bytes of IDAT length and type. Flipping one bit leaves the header
    // and chunk layout intact, so only a check of the contents can notice.
    flipped[45] = char(flipped[45] ^ 1);
    // Cutting at 50 bytes ends the file within IDAT. The 4097-wide header also lacks a valid CRC,
    // yet must be called too large, so size is judged before damage. For JPEG the end marker must
    // be present, but bytes after it are accepted.
    const Case cases[] = {
        {png, ""},
        {png.substr(0, 50), "is a damaged or cut-short PNG picture"},
        {flipped, "is a damaged or cut-short PNG picture"},
        {"", "is empty"},
        {"GIF89a", "is not a readable PNG or JPEG picture"},
        {pngHeader(4097, 8), "is too large (4097 x 8 pixels"},
        {std::string("\xFF\xD8\xFF\xC0\x00\x11\x08\x00\x02\x00\x03\x03", 12) + std::string(16, '\0'), "no end marker"},
        {std::string("\xFF\xD8\xFF\xC0\x00\x11\x08\x00\x02\x00\x03\x03", 12) + std::string(16, '\0') + "\xFF\xD9" + "trailer",
         ""},
    };
    for (const Case& c : cases) {
        const std::string problem = ImageInfo::problem(c.bytes, true);
        if (*c.problem == '\0') {
            EXPECT_EQ(problem, "");
        } else {
            EXPECT_NE(problem.find(c.problem), std::string::npos) << problem;
        }
    }
}

TEST_F(CacheTest, BrokenPictureIsReportedNotCrashed) {
    ExpectLogProblems expected;
    write("bad.png", "not a picture at all");
    EXPECT_EQ(Sprite::create("bad.png"), nullptr);
    ASSERT_EQ(messages_.size(), 1u);
    EXPECT_NE(messages_[0].find("bad.png"), std::string::npos);
}

TEST_F(CacheTest, SheetFramesOfARealSheetAreItsRectangles) {
    write("ui.png", pngHeader(64, 64));
    write("ui.plist",
          R"({"texture": "ui.png", "frames": {"a.png": {"rect": [0, 0, 32, 16]}, "b.png": {"rect": [32, 16, 32, 48]}}})");
    ASSERT_TRUE(SpriteFrameCache::shared().addSpriteFramesWithFile("ui.plist"));
    Sprite* b = Sprite::createWithSpriteFrameName("b.png");
    ASSERT_TRUE(b);
    EXPECT_EQ(b->getContentSize(), Size(32, 48));
    // The sprite shows a part of the sheet: its texture is the whole of ui.png, and the rectangle
    // picks out the frame.
    EXPECT_EQ(b->getTextureRect(), Rect(32, 16, 32, 48));
    EXPECT_EQ(b->getTexture()->getName(), "ui.png");
}

TEST_F(CacheTest, PlaceholderSheetGivesEachFrameItsOwnPicture) {
    // ui.png has no file here, only a catalog entry, so the sheet itself is a placeholder and
    // there are no pixels to cut frames from.
    write("placeholders.json", R"({"pictures": {"ui.png": {"size": [64, 64]}, "a.png": {"size": [32, 16], "label": "A"}}})");
    write("ui.plist",
          R"({"texture": "ui.png", "frames": {"a.png": {"rect": [0, 0, 32, 16]}, "b.png": {"rect": [32, 16, 20, 10]}}})");
    ASSERT_TRUE(SpriteFrameCache::shared().addSpriteFramesWithFile("ui.plist"));
    Sprite* a = Sprite::createWithSpriteFrameName("a.png");
    Sprite* b = Sprite::createWithSpriteFrameName("b.png");
    ASSERT_TRUE(a && b);
    // The texture carries the frame's name, where a frame of a real sheet would carry the sheet's.
    EXPECT_EQ(a->getTexture()->getName(), "a.png");
    EXPECT_EQ(b->getContentSize(), Size(20, 10)); // no entry of its own: a labelled box of its size
    EXPECT_TRUE(messages_.empty());
}

// One broken input: file both names the source in errors and picks the loader, text is its
// content, and wantInError is a part of the message that shows the place or reason.
struct BadFile {
    const char* name;
    const char* file;
    const char* text;
    const char* wantInError;
};

// CacheTest already brings in the gtest Test base, so only the parameter interface is added;
// TestWithParam would bring in a second one.
class BrokenDataFiles : public CacheTest, public ::testing::WithParamInterface<BadFile> {};

TEST_P(BrokenDataFiles, FailWithFileAndPlace) {
    // The sheet picture is real and 64 x 64, so SheetRectOutside fails on its rectangle (60 + 8 =
    // 68) and not on a missing texture.
    write("sheet.png", pngHeader(64, 64));
    write(GetParam().file, GetParam().text);
    std::string error;
    bool ok;
    // The text goes straight to the loader, which lets the test read the error string itself
    // instead of a log message.
    if (std::string(GetParam().file) == "placeholders.json") {
        ok = PlaceholderCatalog::shared().loadFromText(GetParam().text, GetParam().file, error);
    } else {
        ok = SpriteFrameCache::shared().addSpriteFramesWithText(GetParam().text, GetParam().file, "", error);
    }
    EXPECT_FALSE(ok);
    EXPECT_NE(error.find(GetParam().file), std::string::npos) << error;
    EXPECT_NE(error.find(GetParam().wantInError), std::string::npos) << error;
    // SheetRectOutside lists the good ok.png before the bad frame, so this also proves that frames
    // are not added one by one as they are read.
    EXPECT_EQ(SpriteFrameCache::shared().size(), 0u); // a broken sheet adds nothing
}

// gtest finds this by argument-dependent lookup, so it must stay in the namespace of BadFile;
// without it a failing case prints as raw bytes.
void PrintTo(const BadFile& c, std::ostream* os) {
    *os << c.name << " (" << c.file << ")";
}

// Broken syntax is placed by line, as in s.plist:1:, and a wrong value by its JSON path. Indexes
// count from zero, so the "w" in [0, 0, "w", 4] is rect[2].
INSTANTIATE_TEST_SUITE_P(
    Cases, BrokenDataFiles,
    ::testing::Values(
        BadFile{"SheetTruncated", "s.plist", R"({"texture": "sheet.png", "frames": {"a.png": {"rect": [0, 0)", "s.plist:1:"},
        BadFile{"SheetRectWrongType", "s.plist", R"({"texture": "sheet.png", "frames": {"a.png": {"rect": [0, 0, "w", 4]}}})",
                "frames.a.png.rect[2]"},
        BadFile{"SheetRectOutside", "s.plist",
                R"({"texture": "sheet.png", "frames": {"ok.png": {"rect": [0, 0, 4, 4]}, "a.png": {"rect": [60, 0, 8, 8]}}})",
                "outside"},
        BadFile{"SheetNoFrames", "s.plist", R"({"texture": "sheet.png"})", "frames"},
        BadFile{"PlaceholderBadShape", "placeholders.json", R"({"pictures": {"x.png": {"size": [4, 4], "shape": "blob"}}})",
                "pictures.x.png.shape"},
        BadFile{"PlaceholderBadColour", "placeholders.json", R"({"pictures": {"x.png": {"size": [4, 4], "fill": "red"}}})",
                "pictures.x.png.fill"},
        BadFile{"PlaceholderHugeSize", "placeholders.json", R"({"pictures": {"x.png": {"size": [4, 99999]}}})",
                "pictures.x.png.size"}),
    [](const auto& p) { return std::string(p.param.name); });

TEST_F(CacheTest, RemoveAllTexturesKeepsTexturesInUse) {
    write("placeholders.json", R"({"pictures": {"p.png": {"size": [4, 4]}}})");
    Scene* scene = startScene();
    Sprite* s = Sprite::create("p.png");
    ASSERT_TRUE(s);
    scene->addChild(s);
    TextureCache::shared().removeAllTextures();
    // size() counts what the cache lists, not the textures still alive: clearing gives up the
    // cache's own hold and leaves other owners theirs.
    EXPECT_EQ(TextureCache::shared().size(), 0u);
    EXPECT_EQ(s->getTexture()->getPixelsWide(), 4); // the sprite still holds its texture
}

TEST_F(CacheTest, NamesCannotClimbOutOfTheAssets) {
    EXPECT_EQ(FileUtils::shared().fullPathForFilename("../etc/passwd"), "");
    // This file exists on ordinary Unix systems, so the empty result comes from refusing the
    // absolute name and not from a failed search.
    EXPECT_EQ(FileUtils::shared().fullPathForFilename("/etc/passwd"), "");
}

} // namespace
