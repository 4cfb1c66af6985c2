// autoplay: plays levels headless through taps on free tiles with a greedy rule.
//
//   autoplay --levels 1-300 --seed 7 [--frame 0.05] [--model | --boosters]
//
// Prints one line "level L won|lost MOVES" per level, then "won W of N"; every level ends won
// or lost, and each lost one says why on stderr: "level L lost: REASON" (a full rack, a bomb, a
// board where every free tile is kept by a special, ...). A level the game did not end by itself
// (the player had to stop: the time limit, a board that took none of its taps) makes the exit
// status 2.
//
// --model replays each level's taps on the board model alone, with the screen's timing, and adds
// "model won|lost MOVES" to the level's line (and a note on stderr when the model refused a
// tap), then "model agrees on A of N".
//
// --monkey plays each level as the random tapper (Monkey.h) instead: one line
// "level L won|lost TAPS" per level, then "monkey: G games, D dead boards, R rack faults,
// M model-node disagreements". A dead board prints its level, seed, the command that replays it
// and its tap log on stderr; any fault makes the exit status 2. With TILECOVE_QUICK set (the
// sanitizer build's suite) it plays every fifth level of the range.
//
// --boosters starts each level with three of each booster and lets the player use the booster
// bar and the wild card; each line then ends in "boosters U" (the uses), to compare clear rates
// with and without them. The model replay covers tile taps only, so the two do not combine.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "tools/autoplay/AutoPlayer.h"
#include "tools/autoplay/ModelReplay.h"
#include "tools/autoplay/Monkey.h"

namespace {

bool ParseRange(const char* text, int& first, int& last) {
    char* end = nullptr;
    const long a = std::strtol(text, &end, 10);
    long b = a;
    if (*end == '-') b = std::strtol(end + 1, &end, 10);
    if (*end != '\0' || a < 1 || b < a || b > 100000) return false;
    first = static_cast<int>(a);
    last = static_cast<int>(b);
    return true;
}

int RunMonkey(int first, int last, uint32_t seed, float frame) {
    autoplay::MonkeyOptions options;
    options.seed = seed;
    options.frame = frame;
    autoplay::Monkey monkey(options);
    int games = 0, dead = 0, rackFaults = 0, disagreements = 0;
    const char* quick = std::getenv("TILECOVE_QUICK");
    const int stride = quick && *quick && std::strcmp(quick, "0") != 0 ? 5 : 1;
    for (int level = first; level <= last; level += stride) {
        const autoplay::MonkeyResult r = monkey.Play(level);
        ++games;
        std::printf("level %d %s %d\n", level, r.won ? "won" : "lost", r.taps);
        std::fflush(stdout);
        if (r.rackFaults > 0) {
            rackFaults += r.rackFaults;
            std::fprintf(stderr, "level %d seed %u: rack fault %s\n", level, seed,
                         r.rackFault.c_str());
        }
        if (r.disagreements > 0) {
            disagreements += r.disagreements;
            std::fprintf(stderr, "level %d seed %u: %s\n", level, seed, r.disagreement.c_str());
        }
        if (r.dead) {
            ++dead;
            std::fprintf(stderr, "dead board: level %d seed %u after %.2f s: %s\n", level, seed,
                         r.gameSeconds, r.deadWhy.c_str());
        }
        if (r.dead || r.rackFaults > 0 || r.disagreements > 0) {
            std::fprintf(stderr, "  replay: autoplay --monkey --levels %d-%d --seed %u\n", level,
                         level, seed);
            for (const autoplay::MonkeyTap& t : r.log)
                std::fprintf(stderr, "  %8.2f s  %s\n", t.at, t.what.c_str());
        }
    }
    std::printf("monkey: %d games, %d dead boards, %d rack faults, %d model-node disagreements\n",
                games, dead, rackFaults, disagreements);
    return (dead + rackFaults + disagreements) > 0 ? 2 : 0;
}

int Usage() {
    std::fprintf(
        stderr,
        "usage: autoplay --levels A[-B] [--seed S] [--frame SECONDS] [--model | --boosters | "
        "--monkey]\n");
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    int first = 1, last = 300;
    autoplay::Options options;
    bool model = false;
    bool monkey = false;
    for (int i = 1; i < argc; ++i) {
        const bool hasValue = i + 1 < argc;
        if (std::strcmp(argv[i], "--levels") == 0 && hasValue) {
            if (!ParseRange(argv[++i], first, last)) return Usage();
        } else if (std::strcmp(argv[i], "--seed") == 0 && hasValue) {
            options.seed = static_cast<uint32_t>(std::strtoul(argv[++i], nullptr, 10));
        } else if (std::strcmp(argv[i], "--frame") == 0 && hasValue) {
            options.frame = std::strtof(argv[++i], nullptr);
            if (!(options.frame > 0.f && options.frame <= 0.1f)) return Usage();
        } else if (std::strcmp(argv[i], "--model") == 0) {
            model = true;
        } else if (std::strcmp(argv[i], "--monkey") == 0) {
            monkey = true;
        } else if (std::strcmp(argv[i], "--boosters") == 0) {
            options.boosters = true;
        } else {
            return Usage();
        }
    }
    if (model && options.boosters) return Usage();
    if (monkey) {
        if (model || options.boosters) return Usage();
        return RunMonkey(first, last, options.seed, options.frame);
    }
    autoplay::Player player(options);
    int won = 0, played = 0, hung = 0, agree = 0;
    for (int level = first; level <= last; ++level) {
        const autoplay::Result r = player.Play(level);
        ++played;
        won += r.won ? 1 : 0;
        if (!r.won) std::fprintf(stderr, "level %d lost: %s\n", level, r.reason.c_str());
        hung += !r.ended && r.blockedBy.empty() ? 1 : 0;
        if (model) {
            const autoplay::ModelOutcome m = autoplay::ModelReplay::Play(level, r.dealSeed, r);
            if (!m.problem.empty())
                std::fprintf(stderr, "level %d: %s\n", level, m.problem.c_str());
            agree += (m.won == r.won && m.moves == r.moves && m.problem.empty()) ? 1 : 0;
            std::printf("level %d %s %d model %s %d\n", level, r.won ? "won" : "lost", r.moves,
                        m.won ? "won" : "lost", m.moves);
        } else if (options.boosters) {
            std::printf("level %d %s %d boosters %d\n", level, r.won ? "won" : "lost", r.moves,
                        r.boostersUsed);
        } else {
            std::printf("level %d %s %d\n", level, r.won ? "won" : "lost", r.moves);
        }
        std::fflush(stdout);
    }
    std::printf("won %d of %d\n", won, played);
    if (model) std::printf("model agrees on %d of %d\n", agree, played);
    return hung > 0 ? 2 : 0;
}
