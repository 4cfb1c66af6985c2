// The autoplayer over every level, every special acting: each of the 300 levels ends in the won or
// the lost popup, or on a board where specials keep every free tile (a player would need a
// booster there; the run says which special it was) — no crash, no hang, no board on which
// nothing can be taken for no reason, no node that disagrees with the model — and the win rate
// is recorded. The command line prints its lines in the agreed format.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "game/levels/LevelData.h"
#include "tools/autoplay/AutoPlayer.h"
#include "tools/autoplay/ModelReplay.h"

extern char** environ;

namespace {

TEST(AutoplayTest, EveryLevelEndsAndTheWinRateIsRecorded) {
    autoplay::Options options;
    options.seed = 1;
    autoplay::Player player(options);
    int won = 0, blocked = 0;
    for (int level = 1; level <= 300; ++level) {
        const autoplay::Result r = player.Play(level);
        EXPECT_TRUE(r.ended || !r.blockedBy.empty())
            << "level " << level << " did not end: " << r.problem << " after " << r.moves
            << " moves";
        EXPECT_GT(r.moves, 0) << "level " << level;
        won += r.won ? 1 : 0;
        blocked += r.blockedBy.empty() ? 0 : 1;
    }
    // A board kept whole by specials is the exception.
    EXPECT_LT(blocked, 30);
    const double rate = won / 300.0;
    RecordProperty("won", won);
    RecordProperty("win_rate_pct", std::to_string(int(rate * 100 + 0.5)));
    std::printf("autoplay seed 1: won %d of 300 (%.0f%%)\n", won, rate * 100);
    // A greedy player clears the first levels, which are made for learning.
    EXPECT_GT(won, 30);
}

bool Quick() {
    const char* q = std::getenv("TILECOVE_QUICK");
    return q && *q && std::string(q) != "0";
}

// Every run ends won or lost, and a lost one says why: the lost popup's own cause (a full rack, a
// bomb, a frozen board) or, where the player had to stop, what stopped it. Levels with each kind
// of special, among them those whose boards froze most often; and a run cut short by the time
// limit, which is lost with the limit as its reason.
TEST(AutoplayTest, EveryRunEndsWonOrLostWithItsReason) {
    const std::vector<int> levels = {13, 41, 57, 79, 96, 111, 126, 156, 172, 174, 179, 223, 261};
    const uint32_t seeds = Quick() ? 1 : 4;
    int lost = 0;
    for (uint32_t seed = 1; seed <= seeds; ++seed) {
        autoplay::Options options;
        options.seed = seed;
        autoplay::Player player(options);
        for (int level : levels) {
            const autoplay::Result r = player.Play(level);
            const std::string where = "level " + std::to_string(level) + " seed " +
                                      std::to_string(seed) + ": " + r.reason;
            EXPECT_EQ(r.problem, "") << where;
            if (r.won) {
                EXPECT_TRUE(r.ended) << where;
                EXPECT_EQ(r.reason, "") << where;
                continue;
            }
            ++lost;
            // Lost in the popup, or on a board the specials keep whole.
            EXPECT_TRUE(r.ended || !r.blockedBy.empty()) << where;
            const bool known = r.reason == "the rack is full" || r.reason == "a bomb went off" ||
                               r.reason.rfind("every free tile is kept by ", 0) == 0;
            EXPECT_TRUE(known) << where;
        }
    }
    std::printf("autoplay: %d of %zu sample runs lost\n", lost, levels.size() * seeds);

    // Runs the player has to stop: each is lost, and says what stopped it.
    struct Cut {
        const char* what;
        void (*set)(autoplay::Options&);
        const char* reason;
    };
    const Cut cuts[] = {
        {"the time limit", [](autoplay::Options& o) { o.limitSeconds = 5; },
         "the level had not ended after 5 s"},
        {"input off for longer than allowed", [](autoplay::Options& o) { o.inputOffSeconds = 0; },
         "touch input stayed off for 0 s"},
    };
    for (const Cut& c : cuts) {
        autoplay::Options cut;
        cut.seed = 1;
        c.set(cut);
        autoplay::Player player(cut);
        const autoplay::Result r = player.Play(20);
        EXPECT_FALSE(r.won) << c.what;
        EXPECT_FALSE(r.ended) << c.what;
        EXPECT_EQ(r.reason, c.reason) << c.what;
    }
}

// With the booster bar in use every level still ends with the nodes agreeing with the model,
// the player taps the bar, and it clears more levels than without.
TEST(AutoplayTest, BoostersPlayThroughAndClearMoreLevels) {
    autoplay::Options plain;
    plain.seed = 2;
    autoplay::Options boosted = plain;
    boosted.boosters = true;
    autoplay::Player without(plain), with(boosted);
    int wonWithout = 0, wonWith = 0, used = 0;
    for (int level = 2; level <= 101; ++level) {
        const autoplay::Result a = without.Play(level);
        const autoplay::Result b = with.Play(level);
        EXPECT_TRUE(b.ended || !b.blockedBy.empty())
            << "level " << level << " did not end: " << b.problem;
        wonWithout += a.won ? 1 : 0;
        wonWith += b.won ? 1 : 0;
        used += b.boostersUsed;
    }
    std::printf("autoplay seed 2, levels 2-101: won %d without boosters, %d with (%d uses)\n",
                wonWithout, wonWith, used);
    EXPECT_GT(used, 0);
    EXPECT_GT(wonWith, wonWithout);
}

TEST(AutoplayTest, TheSameSeedPlaysTheSameGames) {
    autoplay::Options options;
    options.seed = 9;
    for (int level : {3, 13, 57}) {
        autoplay::Player a(options), b(options);
        const autoplay::Result ra = a.Play(level), rb = b.Play(level);
        EXPECT_EQ(ra.won, rb.won) << level;
        EXPECT_EQ(ra.moves, rb.moves) << level;
    }
}

TEST(AutoplayTest, SixtiethsOfASecondPlayAsWellAsLongFrames) {
    autoplay::Options options;
    options.seed = 4;
    options.frame = 1.f / 60.f;
    autoplay::Player player(options);
    for (int level : {1, 2, 12, 128}) {
        const autoplay::Result r = player.Play(level);
        EXPECT_TRUE(r.ended) << "level " << level << ": " << r.problem;
    }
}

// The taps of a screen run played again on the board model alone meet the same rack and the same
// takeable tiles before every tap, and end the same way after the same moves: every tenth level,
// each with the specials of its range acting.
TEST(AutoplayTest, TheModelAloneReplaysTheScreensGames) {
    autoplay::Options options;
    options.seed = 1;
    autoplay::Player player(options);
    int compared = 0;
    for (int level = 2; level <= 300; level += 10) {
        const autoplay::Result r = player.Play(level);
        ASSERT_TRUE(r.ended || !r.blockedBy.empty()) << level << ": " << r.problem;
        const autoplay::ModelOutcome m = autoplay::ModelReplay::Play(level, r.dealSeed, r);
        EXPECT_EQ(m.problem, "") << "level " << level;
        EXPECT_EQ(m.moves, r.moves) << "level " << level;
        EXPECT_EQ(m.won, r.won) << "level " << level;
        EXPECT_EQ(m.ended, r.ended) << "level " << level;
        ++compared;
    }
    EXPECT_EQ(compared, 30);
}

TEST(AutoplayTest, CommandLinePrintsOneLinePerLevelAndTheTotal) {
    const std::string exe = std::string(TILECOVE_BINARY_DIR) + "/bin/autoplay";
    if (!std::filesystem::exists(exe)) GTEST_SKIP() << "autoplay is not built: " << exe;
    const std::string outPath =
        (std::filesystem::temp_directory_path() / ("autoplay-" + std::to_string(getpid())))
            .string();
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_addopen(&fa, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&fa, 2, "/dev/null", O_WRONLY, 0);
    std::vector<std::string> args = {exe, "--levels", "1-5", "--seed", "3"};
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    ASSERT_EQ(posix_spawn(&pid, exe.c_str(), &fa, nullptr, argv.data(), environ), 0);
    posix_spawn_file_actions_destroy(&fa);
    int status = 0;
    waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    std::ifstream in(outPath);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    std::filesystem::remove(outPath);
    ASSERT_EQ(lines.size(), 6u);
    int won = 0;
    for (int i = 0; i < 5; ++i) {
        int level = 0, moves = 0, used = 0;
        char outcome[8] = {};
        const std::string& line = lines[size_t(i)];
        ASSERT_EQ(std::sscanf(line.c_str(), "level %d %7s %d%n", &level, outcome, &moves, &used), 3)
            << line;
        EXPECT_EQ(size_t(used), line.size()) << line;
        EXPECT_EQ(level, i + 1);
        EXPECT_TRUE(std::string(outcome) == "won" || std::string(outcome) == "lost") << line;
        EXPECT_GT(moves, 0);
        won += std::string(outcome) == "won" ? 1 : 0;
    }
    EXPECT_EQ(lines[5], "won " + std::to_string(won) + " of 5");
}

}  // namespace
