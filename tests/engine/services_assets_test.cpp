// The asset catalog: manifest rows, placeholders for names the manifest lacks, pack paths and
// pixel read-back from a PNG.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "engine/services/Assets.h"
#include "services_test_support.h"

#define STB_IMAGE_WRITE_IMPLEMENTATION
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#include <stb/stb_image_write.h>
#pragma GCC diagnostic pop

namespace {

using eng::AssetCatalog;
using eng::AssetKind;
using eng::Color4B;
using eng::LogLevel;
using eng::Size;
using eng::Vec2;
using svc_test::LogCapture;
using svc_test::TempDir;

// The stream is a temporary that closes at the end of the statement, so the text is on disk when
// the caller goes on. Binary mode keeps tabs and line ends as given, and an existing file is
// replaced.
void writeFile(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

// The catalog is one object shared by the whole process, so each test borrows it: SetUp notes its
// state and points it at an empty pack, the test loads its own manifest, and TearDown puts the
// state back for tests in other suites.
class AssetCatalogTest : public ::testing::Test {
  protected:
    void SetUp() override {
        savedPack_ = catalog().packDir();
        // Only whether there were entries is remembered, not the entries themselves; TearDown gets
        // them back by loading the default manifest.
        hadManifest_ = !catalog().entries().empty();
        catalog().clearMissing();
        catalog().setPackDir(pack.path());
        // Written ahead for TearDown. Loading a manifest replaces the old entries, so loading an
        // empty one is the way to leave the catalog without any.
        writeFile(dir.file("empty.tsv"), "");
    }
    // Runs before the two temporary directories are destroyed as members, so the empty manifest
    // can still be read here. The pack path is restored too, so that the catalog doesn't go on
    // pointing at a deleted directory.
    void TearDown() override {
        catalog().clearMissing();
        if (hadManifest_) {
            catalog().loadDefaults();
        } else {
            catalog().loadManifest(dir.file("empty.tsv"));
        }
        catalog().setPackDir(savedPack_);
    }
    static AssetCatalog& catalog() { return AssetCatalog::instance(); }

    // Uses the same file name each time, which the log checks rely on, and replaces whatever the
    // previous call loaded. The result is that of loadManifest.
    bool load(const std::string& text) {
        writeFile(dir.file("manifest.tsv"), text);
        return catalog().loadManifest(dir.file("manifest.tsv"));
    }

    // Manifests go here and asset files into the pack, so a manifest never turns up among the
    // assets being looked for.
    TempDir dir;
    TempDir pack;

  private:
    std::string savedPack_;
    bool hadManifest_ = false;
};

TEST_F(AssetCatalogTest, ManifestRowsAreReadAndBadRowsSkippedWithALogLine) {
    // The good rows hold the edge cases that must pass: a Windows line end after a height, a sound
    // with empty size columns, blank and indented comment lines, and a last row without a line
    // end. Skipped lines still count, which is why the first bad row is number 11.
    const std::string manifest =
        "# engine\n"
        "picture\tBlackBG.png\t1136\t640\n"
        "\n"
        "   \n"
        "picture\tTile_1.png\t84.5\t92\r\n"
        "sound\ttap_sound.mp3\n"
        "sound\tcoin.mp3\t\t\n"
        "font\tarial.ttf\n"
        "particle\tstars.plist\n"
        "  # an indented comment\n"
        // bad rows from here on (line 11 to 20)
        "picture\tNoSize.png\n"
        "picture\tNegative.png\t-4\t10\n"
        "picture\tWords.png\twide\t10\n"
        "picture\tZero.png\t0\t10\n"
        "texture\tOther.png\t10\t10\n"
        "picture\t\t10\t10\n"
        "picture\tTile_1.png\t1\t1\n"
        "picture Spaces.png 10 10\n"
        "sound\tbeep.mp3\t10\t10\n"
        "picture\tExtra.png\t10\t10\tmore\n"
        "picture\tLast.png\t2\t3";  // no newline at the end
    LogCapture logs;
    ASSERT_TRUE(load(manifest));

    struct Case {
        const char* name;
        std::optional<AssetKind> kind;
        Size size;
    };
    // An empty kind stands for a row that was rejected. "Tile_1.png" is listed with its first
    // size, as its second row, 1 x 1, must not replace it.
    const Case cases[] = {
        {"BlackBG.png", AssetKind::Picture, {1136, 640}},
        {"Tile_1.png", AssetKind::Picture, {84.5f, 92}},
        {"tap_sound.mp3", AssetKind::Sound, {}},
        {"coin.mp3", AssetKind::Sound, {}},
        {"arial.ttf", AssetKind::Font, {}},
        {"stars.plist", AssetKind::Particle, {}},
        {"Last.png", AssetKind::Picture, {2, 3}},
        {"NoSize.png", std::nullopt, {}},
        {"Negative.png", std::nullopt, {}},
        {"Words.png", std::nullopt, {}},
        {"Zero.png", std::nullopt, {}},
        {"Other.png", std::nullopt, {}},
        {"Spaces.png", std::nullopt, {}},
        {"beep.mp3", std::nullopt, {}},
        {"Extra.png", std::nullopt, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(catalog().knows(c.name), c.kind.has_value());
        EXPECT_EQ(catalog().kindOf(c.name), c.kind);
        // Sizes are asked for pictures only. Asking for the size of any other name would record it
        // as missing and break the check further down that nothing is.
        if (c.kind == AssetKind::Picture) {
            EXPECT_EQ(catalog().pictureSize(c.name), c.size);
        }
    }
    EXPECT_EQ(catalog().pictureSize("Tile_1.png"), Size(84.5f, 92)) << "the first row wins";
    EXPECT_EQ(logs.count(LogLevel::Warning, "row skipped"), 10);
    // Each of the ten bad rows has to be named by file and line exactly once, so that its owner
    // can find it.
    for (int line = 11; line <= 20; ++line) {
        EXPECT_EQ(logs.countAny("manifest.tsv:" + std::to_string(line) + ":"), 1) << line;
    }
    // Names come back in manifest order, and the repeated tile appears once.
    EXPECT_EQ(catalog().names(AssetKind::Picture),
              (std::vector<std::string>{"BlackBG.png", "Tile_1.png", "Last.png"}));
    EXPECT_EQ(catalog().names(AssetKind::Sound),
              (std::vector<std::string>{"tap_sound.mp3", "coin.mp3"}));
    EXPECT_TRUE(catalog().missing().empty());

    // A manifest that can't be read is an error; loading another one replaces the catalog.
    EXPECT_FALSE(catalog().loadManifest(dir.file("absent.tsv")));
    EXPECT_EQ(logs.count(LogLevel::Error, "absent.tsv"), 1);
    ASSERT_TRUE(load("font\tarial.ttf\n"));
    EXPECT_FALSE(catalog().knows("BlackBG.png"));
    EXPECT_TRUE(catalog().knows("arial.ttf"));
}

TEST_F(AssetCatalogTest, NamesTheManifestLacksGetAPlaceholderOneWarningAndARecord) {
    ASSERT_TRUE(load("picture\tBlackBG.png\t1136\t640\nsound\ttap_sound.mp3\n"));
    LogCapture logs;
    EXPECT_EQ(catalog().pictureSize("Nothere.png"), AssetCatalog::kPlaceholderSize);
    // The second question gets the same 64 x 64 answer but no second warning, so code that asks in
    // every frame doesn't flood the log.
    EXPECT_EQ(catalog().pictureSize("Nothere.png"), Size(64, 64));
    EXPECT_EQ(logs.count(LogLevel::Warning, "\"Nothere.png\""), 1);
    // A sound asked for as a picture is no picture either.
    EXPECT_EQ(catalog().pictureSize("tap_sound.mp3"), Size(64, 64));
    EXPECT_FALSE(catalog().pixelAt("Nothere.png", {1, 1}).has_value());

    // Noting the use of a name the manifest has leaves no trace, whatever its kind: the background
    // is not in the missing set below.
    catalog().noteUse("BlackBG.png");
    catalog().noteUse("tap_sound.mp3");
    catalog().noteUse("missing_sound.mp3");
    catalog().noteUse("missing_sound.mp3");
    EXPECT_EQ(logs.count(LogLevel::Warning, "\"missing_sound.mp3\""), 1);
    // The tap sound is in this set because its size was asked for as a picture above, not because
    // its use was noted. The set holds each name once, however often it was asked for.
    EXPECT_EQ(catalog().missing(),
              (std::set<std::string>{"Nothere.png", "tap_sound.mp3", "missing_sound.mp3"}));
    catalog().clearMissing();
    EXPECT_TRUE(catalog().missing().empty());
}

TEST_F(AssetCatalogTest, PathsPointIntoThePackAndSoundsFallBackToTheirWav) {
    ASSERT_TRUE(
        load("picture\tBlackBG.png\t10\t10\nsound\ttap_sound.mp3\nsound\tcoin.mp3\n"
             "font\tarial.ttf\nparticle\tstars.plist\npicture\tNotGenerated.png\t5\t5\n"));
    // What is in these files doesn't matter, only which ones exist. The tap sound has just a .wav,
    // the coin has both forms, and the font and the last picture have no file, so each rule of the
    // lookup meets one name.
    writeFile(pack.file("BlackBG.png"), "png");
    writeFile(pack.file("tap_sound.wav"), "wav");
    writeFile(pack.file("coin.mp3"), "real art");
    writeFile(pack.file("coin.wav"), "wav");
    writeFile(pack.file("stars.plist"), "plist");
    // On disk but not in the manifest; the lookup starts from the manifest, so this file must not
    // be found.
    writeFile(pack.file("Stray.png"), "png");

    EXPECT_EQ(catalog().pathFor("BlackBG.png"), pack.file("BlackBG.png"));
    EXPECT_EQ(catalog().pathFor("tap_sound.mp3"), pack.file("tap_sound.wav"));
    EXPECT_EQ(catalog().pathFor("coin.mp3"), pack.file("coin.mp3")) << "real art comes first";
    EXPECT_EQ(catalog().pathFor("stars.plist"), pack.file("stars.plist"));
    EXPECT_EQ(catalog().pathFor("arial.ttf"), "") << "the font falls back elsewhere";
    EXPECT_EQ(catalog().pathFor("NotGenerated.png"), "");
    EXPECT_EQ(catalog().pathFor("Stray.png"), "") << "only manifest names have paths";
}

// A 4 x 2 PNG drawn at a design size of 8 x 4: every pixel covers 2 x 2 design units.
//   top row:    red    green  blue   clear
//   bottom row: white  black  (128,0,0,255)  (255,0,0,0)
TEST_F(AssetCatalogTest, PixelsAreReadFromThePngInDesignUnitsFromTheLowerLeft) {
    const Color4B red{255, 0, 0, 255}, green{0, 255, 0, 255}, blue{0, 0, 255, 255},
        clear{0, 0, 0, 0}, white{255, 255, 255, 255}, black{0, 0, 0, 255}, darkRed{128, 0, 0, 255},
        clearRed{255, 0, 0, 0};
    // Rows are stored top first, as in a PNG, while design coordinates count up from the bottom. A
    // y from 0 to 2 therefore reads image[1] and a higher one image[0].
    const Color4B image[2][4] = {{red, green, blue, clear}, {white, black, darkRed, clearRed}};
    std::vector<unsigned char> bytes;
    for (const auto& row : image) {
        for (const Color4B& c : row) bytes.insert(bytes.end(), {c.r, c.g, c.b, c.a});
    }
    // The last argument is the length of a row in bytes, 4 pixels of 4 channels, or 16. The writer
    // returns 0 when it fails.
    ASSERT_NE(stbi_write_png(pack.file("Item.png").c_str(), 4, 2, 4, bytes.data(), 4 * 4), 0);
    // Listed in the manifest below with a proper size, so a lookup gets as far as decoding it and
    // fails there.
    writeFile(pack.file("Broken.png"), "not a png at all");
    ASSERT_TRUE(
        load("picture\tItem.png\t8\t4\npicture\tBroken.png\t8\t4\n"
             "picture\tUndrawn.png\t8\t4\n"));

    struct Case {
        Vec2 p;
        std::optional<Color4B> expected;
    };
    // For (5, 1), x gives 5 / 2 = column 2 and y lies in the lower half, so the pixel is the dark
    // red one. At (8, 4) the division gives column 4, one past the end, so the edge has to be held
    // to column 3. The clear red pixel shows that colour is kept where alpha is 0.
    const Case cases[] = {
        {{0, 0}, white},        // lower-left corner
        {{1.9f, 1.9f}, white},  //
        {{2, 1}, black},        //
        {{5, 1}, darkRed},      //
        {{7, 1}, clearRed},     //
        {{1, 3}, red},          // upper row
        {{3, 2.1f}, green},     //
        {{5, 3.9f}, blue},      //
        {{7, 3}, clear},        //
        {{8, 4}, clear},        // the upper-right corner is still inside
        {{0, 4}, red},          // upper-left corner
        {{8, 0}, clearRed},     // lower-right corner
        {{-0.01f, 1}, std::nullopt},
        {{8.01f, 1}, std::nullopt},
        {{1, -0.01f}, std::nullopt},
        {{1, 4.01f}, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "(" << c.p.x << ", " << c.p.y << ")");
        std::optional<Color4B> got = catalog().pixelAt("Item.png", c.p);
        // Stops the test on a mismatch, so the expected colour is only read below when there is
        // one.
        ASSERT_EQ(got.has_value(), c.expected.has_value());
        if (got) {
            // The plus signs turn the byte channels into ints, so a failure prints numbers rather
            // than characters.
            EXPECT_EQ(+got->r, +c.expected->r);
            EXPECT_EQ(+got->g, +c.expected->g);
            EXPECT_EQ(+got->b, +c.expected->b);
            EXPECT_EQ(+got->a, +c.expected->a);
        }
    }

    // Starts here so that it covers only the lookups of the broken file. The second lookup is at
    // another point but must reuse the failed result, giving one warning in all.
    LogCapture logs;
    EXPECT_FALSE(catalog().pixelAt("Broken.png", {1, 1}).has_value());
    EXPECT_FALSE(catalog().pixelAt("Broken.png", {2, 2}).has_value());
    EXPECT_EQ(logs.count(LogLevel::Warning, "Broken.png"), 1) << "decoded (and failed) once";
    EXPECT_FALSE(catalog().pixelAt("Undrawn.png", {1, 1}).has_value());
    // The missing set is about names the manifest lacks. The broken and the undrawn picture are
    // both listed, so neither belongs in it, even though no pixel could be read from them.
    EXPECT_TRUE(catalog().missing().empty());
}

TEST_F(AssetCatalogTest, DefaultLocationsComeFromTheBuild) {
    EXPECT_EQ(AssetCatalog::defaultManifestPath(),
              std::string(TILECOVE_SOURCE_DIR) + "/assets/manifest.tsv");
    const char* saved = std::getenv("TILECOVE_ASSET_DIR");
    // Copied before the variable is changed, because the text getenv points to may not survive
    // setenv. From here on the pointer is only tested for null.
    std::string keep = saved ? saved : "";
    setenv("TILECOVE_ASSET_DIR", "/somewhere/pack", 1);
    // The environment variable comes before the build directory, which is used only once the
    // variable is gone.
    EXPECT_EQ(AssetCatalog::defaultPackDir(), "/somewhere/pack");
    unsetenv("TILECOVE_ASSET_DIR");
    EXPECT_EQ(AssetCatalog::defaultPackDir(), std::string(TILECOVE_BINARY_DIR) + "/assets");
    // If the variable was not set at the start, the unsetenv above has already left things as they
    // were.
    if (saved) setenv("TILECOVE_ASSET_DIR", keep.c_str(), 1);
}

}  // namespace
