// leveldump: prints a level as the game loads it.
//
//   leveldump L [L ...]
//
// For each level: "level L tiles N group G", then "k x y" for tiles 1..N from TilePOS after the
// layout is loaded, then one line per special tile, then the level's other table entries.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "game/levels/LevelData.h"

namespace {

// Maps a feature to the fixed word Dump prints after "introduces". The switch has no default, so a
// compiler that warns about unhandled enumerators can point out a feature added without a word
// here.
const char* FeatureName(IntroducedFeature f) {
    switch (f) {
        case IntroducedFeature::Undo:
            return "undo";
        case IntroducedFeature::Shuffle:
            return "shuffle";
        case IntroducedFeature::Magnet:
            return "magnet";
        case IntroducedFeature::ThreeUndo:
            return "three-undo";
        case IntroducedFeature::ExtraSlot:
            return "extra-slot";
        case IntroducedFeature::Glue:
            return "glue";
        case IntroducedFeature::Ice:
            return "ice";
        case IntroducedFeature::TileMaker:
            return "tile-maker";
        case IntroducedFeature::Bomb:
            return "bomb";
        case IntroducedFeature::Grass:
            return "grass";
        case IntroducedFeature::Chain:
            return "chain";
        case IntroducedFeature::Fog:
            return "fog";
        case IntroducedFeature::Curtain:
            return "curtain";
        case IntroducedFeature::RedBug:
            return "red-bug";
        case IntroducedFeature::MysteryBox:
            return "mystery-box";
        case IntroducedFeature::WildCard:
            return "wild-card";
        case IntroducedFeature::Sheep:
            return "sheep";
        case IntroducedFeature::Gift:
            return "gift";
    }
    // Reached when the value matches no case above, so Dump's %s still gets a valid string.
    return "?";
}

void Dump(int level) {
    const int tiles = LevelTileCount(level);
    std::printf("level %d tiles %d group %d\n", level, tiles, LevelGroupSize(level));
    // Fills the shared TilePOS table that the loop below reads, so it must run first, and again
    // for each level dumped.
    LoadLevelLayout(level);
    // Tile numbers start at 1 and index TilePOS directly, so slot 0 is not printed. The second
    // bound stops the loop at the table's end even if the header line reported more tiles.
    for (int k = 1; k <= tiles && k < kTilePosSize; ++k) {
        std::printf("%d %g %g\n", k, double(TilePOS[size_t(k)].x), double(TilePOS[size_t(k)].y));
    }
    const LevelSpecials& s = GetLevelSpecials(level);
    for (const GluePair& g : s.glue) std::printf("glue %d %d %d\n", g.a, g.b, g.pair);
    for (int t : s.ice) std::printf("ice %d\n", t);
    for (int t : s.gift) std::printf("gift %d\n", t);
    for (int t : s.grass) std::printf("grass %d\n", t);
    for (int t : s.chain) std::printf("chain %d\n", t);
    for (int t : s.keys) std::printf("key %d\n", t);
    for (const BombTile& b : s.bombs) std::printf("bomb %d %d\n", b.tile, b.moves);
    for (const FogTile& f : s.fog) {
        std::printf("fog %d %s\n", f.tile, f.mode == FogMode::Light ? "light" : "thick");
    }
    for (const CurtainTile& c : s.curtains) std::printf("curtain %d %d\n", c.tile, c.state);
    for (int t : s.mystery) std::printf("mystery %d\n", t);
    for (const TileMakerStack& st : s.stacks) {
        std::printf("stack %d-%d badge %d count %d\n", st.anchor, st.top(), st.badgeTag, st.count);
    }
    if (s.wildCard) std::printf("wild-card\n");
    // Tests whether a preset exists, not its value, so a preset of 0 would still be printed; the
    // red bug count below is left out when it is 0.
    if (auto preset = LevelKeyPreset(level)) std::printf("key-preset %d\n", *preset);
    if (int bugs = LevelRedBugCount(level)) std::printf("red-bugs %d\n", bugs);
    if (IsSheepLevel(level)) std::printf("sheep\n");
    if (const LevelIntroduction* intro = FindLevelIntroduction(level)) {
        // shownKey may be null, which %s must not receive; the separating space is dropped with
        // it, so the line ends right after the feature name.
        std::printf("introduces %s%s%s\n", FeatureName(intro->feature), intro->shownKey ? " " : "",
                    intro->shownKey ? intro->shownKey : "");
    }
    if (!LevelHasData(level)) std::printf("message \"%s\"\n", kNoLevelMessage);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: leveldump L [L ...]\n");
        return 2;
    }
    // Each level is dumped as soon as its argument is parsed: "5 x 7" prints level 5, then fails
    // on x with status 2 and never reaches 7.
    for (int i = 1; i < argc; ++i) {
        char* end = nullptr;
        const long level = std::strtol(argv[i], &end, 10);
        // Rejects text with no digits ("" or "x"), trailing characters ("12a") and numbers out of
        // range. strtol clamps on overflow, so huge input fails the range test too, and the cast
        // to int below cannot lose digits. Zero and negatives down to -100000 go on to Dump.
        if (end == argv[i] || *end != '\0' || level < -100000 || level > 100000) {
            std::fprintf(stderr, "leveldump: not a level number: %s\n", argv[i]);
            return 2;
        }
        Dump(int(level));
    }
    return 0;
}
