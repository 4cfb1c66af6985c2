// The asset generator, run as the build runs it: a manifest in, a pack folder out.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/ParticleSystem.h"

#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#include <stb/stb_image.h>

extern char** environ;

namespace fs = std::filesystem;

namespace {

std::string readAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

struct Image {
    int w = 0, h = 0;
    std::vector<uint8_t> px;  // RGBA
    bool ok() const { return w > 0; }
    const uint8_t* at(int x, int y) const { return &px[(static_cast<size_t>(y) * w + x) * 4]; }
};

Image load(const fs::path& p) {
    Image img;
    int c = 0;
    unsigned char* data = stbi_load(p.c_str(), &img.w, &img.h, &c, 4);
    if (!data) return {};
    img.px.assign(data, data + static_cast<size_t>(img.w) * img.h * 4);
    stbi_image_free(data);
    return img;
}

class AssetgenTest : public ::testing::Test {
  protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() /
               ("tilecove_assetgen_" + std::to_string(getpid()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    // Writes the manifest (rows joined by newlines) and runs the generator into out/.
    int run(const std::vector<std::string>& rows, const std::string& out = "out") {
        std::ofstream m(dir_ / "manifest.tsv");
        m << "# kind\tname\twidth\theight\n";
        for (const std::string& r : rows) m << r << "\n";
        m.close();
        std::string exe = std::string(TILECOVE_BINARY_DIR) + "/bin/assetgen";
        std::string manifest = (dir_ / "manifest.tsv").string();
        std::string outDir = (dir_ / out).string();
        std::string logPath = (dir_ / "log.txt").string();
        posix_spawn_file_actions_t fa;
        posix_spawn_file_actions_init(&fa);
        posix_spawn_file_actions_addopen(&fa, 2, logPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                         0644);
        posix_spawn_file_actions_addopen(&fa, 1, "/dev/null", O_WRONLY, 0);
        std::vector<char*> argv = {exe.data(), manifest.data(), outDir.data(), nullptr};
        pid_t pid = 0;
        int rc = posix_spawn(&pid, exe.c_str(), &fa, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&fa);
        if (rc != 0) return -1;
        int status = 0;
        waitpid(pid, &status, 0);
        log_ = readAll(logPath);
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    fs::path out(const std::string& name) const { return dir_ / "out" / name; }

    fs::path dir_;
    std::string log_;
};

TEST_F(AssetgenTest, PicturesHaveTheirListedSizes) {
    struct Case {
        std::string row;
        std::string file;
        int w, h;
    };
    const std::vector<Case> cases = {
        {"picture\tLCS_NextBtn.png\t220\t80", "LCS_NextBtn.png", 220, 80},
        {"picture\tBlackBG.png\t1136\t640", "BlackBG.png", 1136, 640},
        {"picture\tPA_GrassDummy_1.png\t3\t200", "PA_GrassDummy_1.png", 3, 200},
        {"picture\tHalf units.png\t62.5\t10.2", "Half units.png", 63, 11},
        {"picture\tNo size.png", "No size.png", 64, 64},
        {"picture\tBlank size.png\t\t", "Blank size.png", 64, 64},
        {"picture\tCPA_PA_Icon_2_17.png\t80\t90", "CPA_PA_Icon_2_17.png", 80, 90},
        {"picture\tSpin_Round.png\t300\t300", "Spin_Round.png", 300, 300},
    };
    std::vector<std::string> rows;
    for (const Case& c : cases) rows.push_back(c.row);
    ASSERT_EQ(run(rows), 0) << log_;
    for (const Case& c : cases) {
        Image img = load(out(c.file));
        ASSERT_TRUE(img.ok()) << c.file;
        EXPECT_EQ(img.w, c.w) << c.file;
        EXPECT_EQ(img.h, c.h) << c.file;
        // The centre is drawn, and with some red: pixel-exact taps count red as a hit.
        const uint8_t* mid = img.at(img.w / 2, img.h / 2);
        EXPECT_GT(mid[3], 0) << c.file;
        EXPECT_GT(mid[0], 0) << c.file;
        // No drawn pixel lacks red.
        size_t noRed = 0;
        for (int y = 0; y < img.h; ++y)
            for (int x = 0; x < img.w; ++x)
                if (img.at(x, y)[3] > 0 && img.at(x, y)[0] == 0) ++noRed;
        EXPECT_EQ(noRed, 0u) << c.file;
    }
}

TEST_F(AssetgenTest, RoundedPanelsLeaveTheirCornersClear) {
    ASSERT_EQ(run({"picture\tSetting_Popup.png\t300\t200"}), 0);
    Image img = load(out("Setting_Popup.png"));
    ASSERT_TRUE(img.ok());
    EXPECT_EQ(img.at(0, 0)[3], 0);
    EXPECT_EQ(img.at(299, 199)[3], 0);
    EXPECT_EQ(img.at(150, 2)[3], 255);  // the border runs along the edge
    // A label is drawn: strong colour changes inside the panel.
    int changes = 0;
    for (int y = 20; y < 180; ++y) {
        for (int x = 20; x < 280; ++x) {
            int d = 0;
            for (int c = 0; c < 3; ++c) d += std::abs(img.at(x, y)[c] - img.at(x - 1, y)[c]);
            if (d > 120) ++changes;
        }
    }
    EXPECT_GT(changes, 40);
}

TEST_F(AssetgenTest, TileIconsOfOneThemeAreAllDifferent) {
    std::vector<std::string> rows;
    for (int t = 1; t <= 3; ++t)
        for (int k = 1; k <= 23; ++k)
            rows.push_back("picture\tCPA_PA_Icon_" + std::to_string(t) + "_" + std::to_string(k) +
                           ".png\t70\t80");
    ASSERT_EQ(run(rows), 0) << log_;
    for (int t = 1; t <= 3; ++t) {
        std::vector<Image> icons;
        for (int k = 1; k <= 23; ++k) {
            icons.push_back(
                load(out("CPA_PA_Icon_" + std::to_string(t) + "_" + std::to_string(k) + ".png")));
            ASSERT_TRUE(icons.back().ok());
        }
        // Any two kinds differ in their outline, not only in colour: players who don't tell
        // the colours apart still tell the kinds apart.
        for (int a = 0; a < 23; ++a) {
            for (int b = a + 1; b < 23; ++b) {
                size_t either = 0, onlyOne = 0;
                for (size_t i = 0; i < icons[a].px.size(); i += 4) {
                    bool inA = icons[a].px[i + 3] > 128, inB = icons[b].px[i + 3] > 128;
                    either += inA || inB;
                    onlyOne += inA != inB;
                }
                EXPECT_GT(onlyOne * 8, either)
                    << "theme " << t << ": kinds " << a + 1 << " and " << b + 1 << " look alike";
            }
        }
    }
    // The same kind in two themes is not the same picture either.
    EXPECT_NE(readAll(out("CPA_PA_Icon_1_5.png")), readAll(out("CPA_PA_Icon_2_5.png")));
    EXPECT_NE(readAll(out("CPA_PA_Icon_2_5.png")), readAll(out("CPA_PA_Icon_3_5.png")));
}

// How two pictures of one size differ: the share of drawn pixels that only one of them
// covers (their outlines), and the share of pixels whose colour or cover differs at all.
struct Difference {
    double outline = 0, pixels = 0;
};

Difference differenceOf(const Image& a, const Image& b) {
    Difference d;
    if (!a.ok() || !b.ok() || a.w != b.w || a.h != b.h) return {1, 1};
    size_t either = 0, onlyOne = 0, changed = 0;
    for (size_t i = 0; i < a.px.size(); i += 4) {
        bool inA = a.px[i + 3] > 128, inB = b.px[i + 3] > 128;
        either += inA || inB;
        onlyOne += inA != inB;
        int delta = 0;
        for (int c = 0; c < 4; ++c) delta += std::abs(a.px[i + c] - b.px[i + c]);
        changed += delta > 60;
    }
    d.outline = either ? static_cast<double>(onlyOne) / either : 0;
    d.pixels = static_cast<double>(changed) / (a.px.size() / 4);
    return d;
}

// The game's manifest rows, and the manifest's pictures in the pack the test generated.
std::vector<std::string> manifestRows() {
    std::ifstream in(std::string(TILECOVE_SOURCE_DIR) + "/assets/manifest.tsv");
    std::vector<std::string> rows;
    std::string line;
    while (std::getline(in, line)) rows.push_back(line);
    return rows;
}

// The mini game's pairs: every tile number has a look of its own, told apart by its outline
// (a player who doesn't tell the colours apart still finds the pairs).
TEST_F(AssetgenTest, MiniGameTilesAreAllDifferentInOutline) {
    std::vector<std::string> rows;
    for (int k = 1; k <= 42; ++k)
        rows.push_back("picture\tMG_PA_Tile_No_" + std::to_string(k) + ".png\t50\t50");
    ASSERT_EQ(run(rows), 0) << log_;
    std::vector<Image> tiles;
    for (int k = 1; k <= 42; ++k) {
        tiles.push_back(load(out("MG_PA_Tile_No_" + std::to_string(k) + ".png")));
        ASSERT_TRUE(tiles.back().ok()) << k;
    }
    for (int a = 0; a < 42; ++a)
        for (int b = a + 1; b < 42; ++b)
            EXPECT_GT(differenceOf(tiles[a], tiles[b]).outline, 0.125)
                << "tiles " << a + 1 << " and " << b + 1 << " look alike";
}

// Pictures that stand for different states of one thing can be told apart at a glance: a
// tenth of their pixels or more differ.
TEST_F(AssetgenTest, PicturesOfDifferentStatesDiffer) {
    struct Pair {
        const char* first;
        const char* second;
        int w, h;
    };
    const std::vector<Pair> pairs = {
        {"MG_Gift_Box_1.png", "MG_Gift_Box_2.png", 200, 200},              // closed, open
        {"LCS_p_Gift_1.png", "LCS_p_Gift_2.png", 220, 220},                // closed, open
        {"MG_PA_Progress.png", "MG_PA_ProgressLine.png", 480, 24},         // the fill, its line
        {"PA_Hand_1.png", "PA_Hand_2.png", 80, 90},                        // pointing, pressing
        {"Theme_popup_1.png", "Theme_popup_2.png", 340, 380},              // card, highlight
        {"Daily_Reward_Card_1.png", "Daily_Reward_Card_2.png", 170, 210},  // back, face
        {"Daily_Reward_Card_2.png", "Daily_Reward_Card_3.png", 170, 210},  // face, chosen face
        {"LCS_P_Obj_1.png", "LCS_p_Gift_1.png", 220, 220},                 // the prize, its gift
        {"PA_Small_GiftBox_1.png", "PA_Small_GiftBox_2.png", 78, 72},      // a gift cover's hits
        {"PA_Small_GiftBox_2.png", "PA_Small_GiftBox_3.png", 78, 72},
        {"LS_Life_Broken_1.png", "LS_Life_Broken_2.png", 60, 100},  // a broken heart's halves
    };
    std::vector<std::string> rows;
    for (const Pair& p : pairs)
        for (const char* n : {p.first, p.second})
            rows.push_back("picture\t" + std::string(n) + "\t" + std::to_string(p.w) + "\t" +
                           std::to_string(p.h));
    ASSERT_EQ(run(rows), 0) << log_;
    for (const Pair& p : pairs) {
        Difference d = differenceOf(load(out(p.first)), load(out(p.second)));
        EXPECT_GT(d.pixels, 0.1) << p.first << " and " << p.second << " look alike";
    }
    // The bar's line leaves the fill under it to show: most of it is clear.
    Image line = load(out("MG_PA_ProgressLine.png"));
    ASSERT_TRUE(line.ok());
    size_t clear = 0;
    for (size_t i = 3; i < line.px.size(); i += 4) clear += line.px[i] < 64;
    EXPECT_GT(clear * 2, line.px.size() / 4);
}

// Each daily card's face pictures what it pays: the boosters by their own icons, the coin
// prizes by coins and the diamond prizes by diamonds, and no two faces are the same picture.
TEST_F(AssetgenTest, DailyCardFacesShowWhatTheyPay) {
    std::vector<std::string> rows;
    for (const char* kind : {"Item", "Double"})
        for (int k = 1; k <= 8; ++k)
            rows.push_back("picture\tDaily_Reward_" + std::string(kind) + "_" + std::to_string(k) +
                           ".png\t110\t110");
    // The prizes' own icons, as the rest of the game shows them.
    rows.push_back("picture\tMG_LCS_CoinIcon.png\t110\t110");
    rows.push_back("picture\tMG_LCS_DiamondIcon.png\t110\t110");
    ASSERT_EQ(run(rows), 0) << log_;
    auto face = [&](const char* kind, int k) {
        return load(out("Daily_Reward_" + std::string(kind) + "_" + std::to_string(k) + ".png"));
    };
    // The colour that most of the face's middle has (coins are gold, diamonds blue).
    auto blueOverRed = [](const Image& img) {
        long blue = 0, red = 0;
        for (int y = img.h / 4; y < img.h * 3 / 5; ++y)
            for (int x = img.w / 4; x < img.w * 3 / 4; ++x) {
                blue += img.at(x, y)[2];
                red += img.at(x, y)[0];
            }
        return blue > red;
    };
    for (const char* kind : {"Item", "Double"}) {
        SCOPED_TRACE(kind);
        EXPECT_FALSE(blueOverRed(face(kind, 5)));  // 200 coins
        EXPECT_FALSE(blueOverRed(face(kind, 6)));  // 100 coins
        EXPECT_TRUE(blueOverRed(face(kind, 7)));   // 30 diamonds
        EXPECT_TRUE(blueOverRed(face(kind, 8)));   // 20 diamonds
        for (int a = 1; a <= 8; ++a)
            for (int b = a + 1; b <= 8; ++b)
                EXPECT_NE(readAll(out("Daily_Reward_" + std::string(kind) + "_" +
                                      std::to_string(a) + ".png")),
                          readAll(out("Daily_Reward_" + std::string(kind) + "_" +
                                      std::to_string(b) + ".png")))
                    << a << " and " << b;
    }
}

// Every frame sequence of the game's manifest moves: no frame is the same picture as the one
// before it, and the frames of one sequence are not all alike.
TEST_F(AssetgenTest, EveryFrameSequenceMovesFromFrameToFrame) {
    // Only the frames are drawn (a picture depends on its name, size and look alone).
    std::vector<std::string> rows;
    for (const std::string& row : manifestRows())
        if (row.rfind("picture\t", 0) == 0 && row.find("_Ani_") != std::string::npos)
            rows.push_back(row);
    ASSERT_EQ(run(rows), 0) << log_;
    // Sequences by the name without its last number: "PA_Sheep_Ani_" -> frames 1..4.
    std::map<std::string, std::vector<std::pair<int, std::string>>> sequences;
    for (const std::string& row : rows) {
        std::stringstream ss(row);
        std::string kind, name;
        std::getline(ss, kind, '\t');
        std::getline(ss, name, '\t');
        size_t ani = name.find("_Ani_"), dot = name.rfind(".png");
        if (kind != "picture" || ani == std::string::npos || dot == std::string::npos) continue;
        size_t digits = dot;
        while (digits > ani + 5 && std::isdigit(static_cast<unsigned char>(name[digits - 1])))
            --digits;
        if (digits == dot) continue;
        sequences[name.substr(0, digits)].push_back(
            {std::stoi(name.substr(digits, dot - digits)), name});
    }
    ASSERT_GE(sequences.size(), 100u);
    for (auto& [stem, frames] : sequences) {
        std::sort(frames.begin(), frames.end());
        ASSERT_GE(frames.size(), 2u) << stem;
        for (size_t i = 1; i < frames.size(); ++i) {
            Difference d =
                differenceOf(load(out(frames[i - 1].second)), load(out(frames[i].second)));
            EXPECT_GT(d.pixels, 0.01)
                << frames[i - 1].second << " and " << frames[i].second << " are one still";
        }
    }
}

// The frames move the way their sequence means: curtains close over frames 1 to 5, a blast
// and a rolled-out rug grow, a tick pops up; and an item's reveal pieces, stacked, make the item.
TEST_F(AssetgenTest, FramesMoveTheWayTheirSequenceMeans) {
    struct Growing {
        std::string stem;
        int frames;   // of the sequence
        int growing;  // its first frames, which grow
        int w, h;
    };
    const std::vector<Growing> growing = {
        {"PA_Curtain_Ani_", 5, 5, 78, 72},      // open (frame 1) to shut (frame 5)
        {"PA_Big_Bomb_Ani_", 5, 4, 300, 300},   // the blast spreads, then fades
        {"PA1_Item_Ani_3_1_", 5, 5, 300, 120},  // the rug rolls out
        {"Sequence_Right_Ani_", 9, 7, 84, 84},  // the tick grows to its overshoot
        {"LS_Zoom_Hand_Ani_", 4, 4, 150, 150},  // the pinch opens
    };
    std::vector<std::string> rows;
    for (const Growing& g : growing)
        for (int k = 1; k <= g.frames; ++k)
            rows.push_back("picture\t" + g.stem + std::to_string(k) + ".png\t" +
                           std::to_string(g.w) + "\t" + std::to_string(g.h));
    for (int k = 1; k <= 7; ++k)
        rows.push_back("picture\tPA1_Item_Ani_5_2_" + std::to_string(k) + ".png\t360\t220");
    rows.push_back("picture\tPA1_Item_5_2.png\t360\t220");
    ASSERT_EQ(run(rows), 0) << log_;
    auto covered = [](const Image& img) {
        size_t n = 0;
        for (size_t i = 3; i < img.px.size(); i += 4) n += img.px[i] > 128;
        return n;
    };
    for (const Growing& g : growing) {
        size_t before = 0;
        for (int k = 1; k <= g.growing; ++k) {
            Image img = load(out(g.stem + std::to_string(k) + ".png"));
            ASSERT_TRUE(img.ok()) << g.stem << k;
            size_t now = covered(img);
            EXPECT_GT(now, before) << g.stem << k << " covers no more than the frame before";
            before = now;
        }
    }
    // The bed's seven pieces cover the bed and hardly overlap one another.
    Image whole = load(out("PA1_Item_5_2.png"));
    ASSERT_TRUE(whole.ok());
    std::vector<int> count(whole.px.size() / 4, 0);
    for (int k = 1; k <= 7; ++k) {
        Image piece = load(out("PA1_Item_Ani_5_2_" + std::to_string(k) + ".png"));
        ASSERT_TRUE(piece.ok());
        for (size_t i = 0; i < count.size(); ++i) count[i] += piece.px[i * 4 + 3] > 128;
    }
    size_t inWhole = 0, missing = 0, doubled = 0;
    for (size_t i = 0; i < count.size(); ++i) {
        bool in = whole.px[i * 4 + 3] > 128;
        inWhole += in;
        missing += in && count[i] == 0;
        doubled += count[i] > 1;
    }
    ASSERT_GT(inWhole, 0u);
    EXPECT_LT(missing * 50, inWhole) << "the pieces leave part of the bed out";
    EXPECT_LT(doubled * 50, inWhole) << "the pieces overlap";
}

TEST_F(AssetgenTest, SoundsAreShortTonesUnderTheirStem) {
    ASSERT_EQ(run({"sound\ttap button.mp3", "sound\tPopup_Open.mp3", "sound\tspin_wheel (2).mp3",
                   "sound\tTile_Tavolune_BG_Music.mp3"}),
              0)
        << log_;
    auto wavSeconds = [](const std::string& bytes) {
        if (bytes.size() < 44 || bytes.compare(0, 4, "RIFF") != 0 ||
            bytes.compare(8, 4, "WAVE") != 0)
            return -1.0;
        auto u32 = [&](size_t o) {
            return static_cast<uint32_t>(static_cast<uint8_t>(bytes[o])) |
                   static_cast<uint32_t>(static_cast<uint8_t>(bytes[o + 1])) << 8 |
                   static_cast<uint32_t>(static_cast<uint8_t>(bytes[o + 2])) << 16 |
                   static_cast<uint32_t>(static_cast<uint8_t>(bytes[o + 3])) << 24;
        };
        return static_cast<double>(u32(40)) / u32(28);
    };
    for (const char* f : {"tap button.wav", "Popup_Open.wav", "spin_wheel (2).wav"}) {
        std::string w = readAll(out(f));
        double s = wavSeconds(w);
        EXPECT_GT(s, 0.05) << f;
        EXPECT_LT(s, 1.0) << f;
    }
    EXPECT_GE(wavSeconds(readAll(out("Tile_Tavolune_BG_Music.wav"))), 4.0);
    EXPECT_FALSE(fs::exists(out("tap button.mp3")));
    EXPECT_NE(readAll(out("tap button.wav")), readAll(out("Popup_Open.wav")));
}

// Every role has a sound of its own: no two effects are alike in length or in pitch (zero
// crossings a second), and each fades out before it ends.
TEST_F(AssetgenTest, EverySoundRoleSoundsDifferent) {
    const std::vector<std::string> names = {
        "tap button.mp3",   "Popup_Open.mp3", "Popup_Close.mp3", "move_sound.mp3",
        "sparkle (6).mp3",  "Coin_Sound.mp3", "star_fill.mp3",   "Level Complete.mp3",
        "Level_Failed.mp3", "bomb_blast.mp3", "glass_break.mp3", "booster_unlock.mp3",
        "Bubble_pop.mp3",   "spin_wheel.mp3", "reward_claim.mp3"};
    std::vector<std::string> rows;
    for (const std::string& n : names) rows.push_back("sound\t" + n);
    ASSERT_EQ(run(rows), 0) << log_;
    struct Feature {
        double seconds, crossings;
    };
    std::vector<Feature> f;
    for (const std::string& n : names) {
        std::string w = readAll(out(n.substr(0, n.rfind('.')) + ".wav"));
        ASSERT_GT(w.size(), 44u) << n;
        size_t count = (w.size() - 44) / 2;
        int zc = 0;
        int16_t prev = 0;
        for (size_t i = 0; i < count; ++i) {
            int16_t v = static_cast<int16_t>(static_cast<uint8_t>(w[44 + 2 * i]) |
                                             static_cast<uint8_t>(w[45 + 2 * i]) << 8);
            if ((v >= 0) != (prev >= 0)) ++zc;
            prev = v;
        }
        double seconds = count / 22050.0;
        f.push_back({seconds, zc / seconds});
        // It fades out before the end: no click when it stops.
        EXPECT_LT(std::abs(prev), 300) << n;
        EXPECT_GT(seconds, 0.05) << n;
        EXPECT_LT(seconds, 1.5) << n;
    }
    for (size_t a = 0; a < names.size(); ++a) {
        for (size_t b = a + 1; b < names.size(); ++b) {
            bool length = std::fabs(f[a].seconds - f[b].seconds) > 0.02;
            bool pitch = std::fabs(f[a].crossings - f[b].crossings) >
                         0.08 * std::max(f[a].crossings, f[b].crossings);
            EXPECT_TRUE(length || pitch) << names[a] << " and " << names[b] << " sound alike";
        }
    }
}

// The prize wheel puts prize r's segment under the pointer at the top when the wheel rests at
// r's angle (turned clockwise): the colour at the top after the turn is r's segment's (coral
// for odd prizes, sea blue for even ones), and the segments alternate in colour.
TEST_F(AssetgenTest, TheWheelsSegmentsMeetThePointerAtTheirRestAngles) {
    ASSERT_EQ(run({"picture\tSpin_Round.png\t300\t300"}), 0) << log_;
    Image img = load(out("Spin_Round.png"));
    ASSERT_TRUE(img.ok());
    const double rest[8] = {26, 68, 116, 158, 204, 248, 296, 338};
    // The picture's point that a clockwise turn by `turn` brings to `angle` clockwise from
    // the top, at a share of the radius.
    auto colourAt = [&](double turn, double angle, double radius) {
        double a = (angle - turn) * 3.14159265358979 / 180;
        int x = static_cast<int>(150 + std::sin(a) * 150 * radius);
        int y = static_cast<int>(150 - std::cos(a) * 150 * radius);
        const uint8_t* p = img.at(x, y);
        return std::vector<int>{p[0], p[1], p[2]};
    };
    auto close = [](const std::vector<int>& a, const std::vector<int>& b) {
        return std::abs(a[0] - b[0]) + std::abs(a[1] - b[1]) + std::abs(a[2] - b[2]) < 90;
    };
    for (int r = 0; r < 8; ++r) {
        SCOPED_TRACE("prize " + std::to_string(r + 1));
        std::vector<int> top = colourAt(rest[r], 0, 0.3);
        // The same segment a little to either side of the pointer.
        EXPECT_TRUE(close(top, colourAt(rest[r], 12, 0.3)));
        EXPECT_TRUE(close(top, colourAt(rest[r], -12, 0.3)));
        // Odd prizes lie on the coral segments, even ones on the sea-blue ones.
        if (r % 2 == 0)
            EXPECT_GT(top[0], top[2]);
        else
            EXPECT_GT(top[2], top[0]);
        // The neighbours are of the other colour.
        EXPECT_FALSE(close(top, colourAt(rest[(r + 1) % 8], 0, 0.3)));
        EXPECT_FALSE(close(top, colourAt(rest[(r + 7) % 8], 0, 0.3)));
    }
}

TEST_F(AssetgenTest, ParticleDescriptionsAndFonts) {
    ASSERT_EQ(run({"particle\tstarBlast.plist", "particle\tbubble.plist",
                   "particle\tbrokenHair.plist", "font\tCorvella.ttf"}),
              0);
    std::string blast = readAll(out("starBlast.plist"));
    for (const char* key : {"\nrate ", "\nlife ", "\nspeed ", "\ncolor ", "\nsize ", "\nduration "})
        EXPECT_NE(blast.find(key), std::string::npos) << key;
    EXPECT_NE(blast, readAll(out("bubble.plist")));
    // The engine's particle system reads them as designed: a burst, and a steady stream.
    eng::ParticleSystem::Description b = eng::ParticleSystem::parse(blast);
    EXPECT_GE(b.duration, 0.f);
    EXPECT_LT(b.duration, 1.f);
    EXPECT_GT(b.rate * b.duration, 20.f);
    EXPECT_GT(b.max, 20);
    eng::ParticleSystem::Description s = eng::ParticleSystem::parse(readAll(out("bubble.plist")));
    EXPECT_EQ(s.duration, -1.f);
    EXPECT_GT(s.life, 0.f);
    EXPECT_GT(s.size, 0.f);
    EXPECT_GT(s.color.a, 0);
    // A tile's break is a short burst, white so the picture the game gives it keeps its colours.
    eng::ParticleSystem::Description hit =
        eng::ParticleSystem::parse(readAll(out("brokenHair.plist")));
    EXPECT_GE(hit.duration, 0.f);
    EXPECT_LT(hit.duration + hit.life, 1.f) << "over before the next move";
    EXPECT_EQ(hit.color.r + hit.color.g + hit.color.b, 3 * 255);
    // A description may name the picture its particles are drawn with.
    EXPECT_EQ(eng::ParticleSystem::parse("size 4\ntexture PA_Grass Icon.png \n").texture,
              "PA_Grass Icon.png");
    EXPECT_EQ(eng::ParticleSystem::parse("size 4\n").texture, "");
    // Fonts are the free rounded font the font table maps them to, a TrueType file.
    std::string font = readAll(out("Corvella.ttf"));
    ASSERT_GE(font.size(), 4u) << log_;
    EXPECT_EQ(font.substr(0, 4), std::string("\x00\x01\x00\x00", 4));
}

TEST_F(AssetgenTest, BadRowsAreReportedAndSkipped) {
    ASSERT_EQ(run({"bogus\tx.png\t1\t1", "picture\t../escape.png\t10\t10",
                   "picture\t/abs.png\t10\t10", "picture\tBad.png\tabc\t-3", "picture\t",
                   "picture\tTwice.png\t10\t10", "picture\tTwice.png\t20\t20", "sound\tclash.mp3",
                   "sound\tclash.wav", "picture\tUnicode \xc3\xa9.png\t40\t20"}),
              0);
    EXPECT_NE(log_.find("unknown kind"), std::string::npos) << log_;
    EXPECT_NE(log_.find("leaves the asset folder"), std::string::npos) << log_;
    EXPECT_NE(log_.find("bad size"), std::string::npos) << log_;
    EXPECT_NE(log_.find("listed again"), std::string::npos) << log_;
    EXPECT_NE(log_.find("would overwrite"), std::string::npos) << log_;
    EXPECT_FALSE(fs::exists(dir_ / "escape.png"));
    EXPECT_FALSE(fs::exists("/abs.png"));
    Image bad = load(out("Bad.png"));
    EXPECT_EQ(bad.w, 64);
    EXPECT_EQ(load(out("Twice.png")).w, 10);
    EXPECT_TRUE(load(out("Unicode \xc3\xa9.png")).ok());
}

TEST_F(AssetgenTest, OutputIsDeterministicAndRealArtWins) {
    std::vector<std::string> rows = {"picture\tLCS_Panel.png\t400\t300",
                                     "picture\tReal.png\t10\t10", "sound\tCoin_Sound.mp3",
                                     "particle\tbg_sparkle.plist"};
    ASSERT_EQ(run(rows, "out"), 0);
    ASSERT_EQ(run(rows, "again"), 0);
    for (const char* f : {"LCS_Panel.png", "Coin_Sound.wav", "bg_sparkle.plist", "Real.png"})
        EXPECT_EQ(readAll(out(f)), readAll(dir_ / "again" / f)) << f;

    fs::create_directories(dir_ / "art");
    std::ofstream(dir_ / "art" / "Real.png", std::ios::binary) << "not really a png";
    ASSERT_EQ(run(rows, "out"), 0);
    EXPECT_EQ(readAll(out("Real.png")), "not really a png");
    EXPECT_EQ(readAll(out("LCS_Panel.png")), readAll(dir_ / "again" / "LCS_Panel.png"));
}

// Every picture the game names has a look of its own, and every look's icon is in the icon set.
TEST_F(AssetgenTest, EveryManifestPictureHasItsOwnLook) {
    std::ifstream in(std::string(TILECOVE_SOURCE_DIR) + "/assets/manifest.tsv");
    ASSERT_TRUE(in);
    std::vector<std::string> rows;
    std::string line;
    while (std::getline(in, line)) rows.push_back(line);
    ASSERT_EQ(run(rows), 0) << log_;
    EXPECT_EQ(log_.find("has no look of its own"), std::string::npos) << log_;
    EXPECT_EQ(log_.find("icon set is not installed"), std::string::npos) << log_;
    EXPECT_EQ(log_.find("is not in the icon set"), std::string::npos) << log_;
    EXPECT_EQ(log_.find("can't be read"), std::string::npos) << log_;
    // Real wording, not file names: the won popup's first title is drawn, and no two of the
    // eight titles are the same picture.
    for (int i = 2; i <= 8; ++i) {
        EXPECT_NE(readAll(out("LCS_Title_1.png")),
                  readAll(out("LCS_Title_" + std::to_string(i) + ".png")))
            << i;
    }
}

// The pack the build made holds a file for every row of the game's manifest, and the manifest
// names each asset once.
TEST(AssetPack, HoldsEveryManifestRow) {
    const char* packEnv = std::getenv("TILECOVE_ASSET_DIR");
    fs::path pack = packEnv ? packEnv : std::string(TILECOVE_BINARY_DIR) + "/assets";
    std::ifstream in(std::string(TILECOVE_SOURCE_DIR) + "/assets/manifest.tsv");
    ASSERT_TRUE(in);
    std::string line;
    int checked = 0;
    std::set<std::string> names;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::stringstream ss(line);
        std::string kind, name;
        std::getline(ss, kind, '\t');
        std::getline(ss, name, '\t');
        if (kind == "font" || name.empty()) continue;
        // One row per name: a second row with another size would be skipped, and one of the
        // screens would be laid out with a size it never asked for.
        EXPECT_TRUE(names.insert(name).second) << name << " is listed twice";
        fs::path file = pack / name;
        if (kind == "sound" && !fs::exists(file))
            file = pack / fs::path(name).replace_extension(".wav");
        EXPECT_TRUE(fs::exists(file)) << kind << " " << name;
        ++checked;
    }
    SUCCEED() << checked << " assets checked";
}

}  // namespace
