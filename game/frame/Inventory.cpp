/*
 * Keeps each counter's settings key and its GameGlobals mirror in step. Two switches tie a counter
 * to its key and its mirror, and everything else goes through them. Reading runs from key to
 * mirror, add runs from mirror to key, and a lost life starts from the key again. As add builds on
 * the mirror, the mirror must be loaded before the first add.
 */
#include "game/frame/Inventory.h"

#include <algorithm>
#include <cstdint>

#include "engine/services/Log.h"
#include "game/frame/GameGlobals.h"
#include "game/frame/Payout.h"
#include "game/frame/PersistedKeys.h"

namespace {

// -1 means no upper limit, which is why clampValue tests for hi >= 0.
int maxOf(Inventory::Counter c) {
    return c == Inventory::Total_Life ? Inventory::kMaxLives : -1;
}

// The value a mirror may hold: 0 and up, lives at most 5.
int clampValue(Inventory::Counter c, int v) {
    if (v < 0) return 0;
    int hi = maxOf(c);
    return hi >= 0 ? std::min(v, hi) : v;
}

}  // namespace

const char* Inventory::key(Counter c) {
    switch (c) {
        case Total_Coin:
            return Keys::Total_Coin;
        case Total_Diamond:
            return Keys::Total_Diamond;
        case Total_Life:
            return Keys::Total_Life;
        case TotalHint:
            return Keys::TotalHint;
        case TotalShuffle:
            return Keys::TotalShuffle;
        case TotalUndo:
            return Keys::TotalUndo;
        case TotalThreeUndo:
            return Keys::TotalThreeUndo;
        case kCounterCount:
            break;
    }
    // Reached for kCounterCount or a number cast from outside the enum. mirror falls back to coins
    // too, so key and mirror still belong together.
    return Keys::Total_Coin;
}

int& Inventory::mirror(Counter c) {
    switch (c) {
        case Total_Coin:
            return GameGlobals::Total_Coin;
        case Total_Diamond:
            return GameGlobals::Total_Diamond;
        case Total_Life:
            return GameGlobals::Total_Life;
        case TotalHint:
            return GameGlobals::TotalHint;
        case TotalShuffle:
            return GameGlobals::TotalShuffle;
        case TotalUndo:
            return GameGlobals::TotalUndo;
        case TotalThreeUndo:
            return GameGlobals::TotalThreeUndo;
        case kCounterCount:
            break;
    }
    return GameGlobals::Total_Coin;
}

int Inventory::reload(Counter c) {
    int stored = Persist::ReadInt(key(c));
    int v = clampValue(c, stored);
    if (v != stored)
        eng::logf(eng::LogLevel::Warning, "stored \"%s\" is %d, out of range; using %d", key(c),
                  stored, v);
    mirror(c) = v;
    return v;
}

void Inventory::reloadAll() {
    for (int i = 0; i < kCounterCount; ++i) reload(static_cast<Counter>(i));
}

int Inventory::add(Counter c, int delta) {
    int& m = mirror(c);
    // Added in 64 bits, as a plain int sum could overflow: 2147483600 + 100 stops at 2147483647
    // instead of wrapping round.
    long long next = static_cast<long long>(m) + delta;
    if (next > INT32_MAX) next = INT32_MAX;
    m = clampValue(c, static_cast<int>(std::max<long long>(next, INT32_MIN)));
    Persist::WriteInt(key(c), m);
    return m;
}

// The value is stored as given, with no clamping on the way.
void Inventory::store(Counter c, int value) {
    mirror(c) = value;
    Persist::WriteInt(key(c), value);
}

int Inventory::loseLife() {
    int stored = Persist::ReadInt(Keys::Total_Life);
    // INT32_MIN - 1 would overflow, so that value goes straight to 0. Otherwise a stored 9 gives
    // 8, clamped to 5, and a stored 0 gives -1, clamped to 0.
    int lives = clampValue(Total_Life, stored > INT32_MIN ? stored - 1 : 0);
    GameGlobals::Total_Life = lives;
    // The life and, when it was the last, the out-of-lives stamp go in one commit: a game ended
    // in between can't leave the lives used up with no refill on its way.
    Payout spend;
    spend.Set(Total_Life, lives);
    if (lives < 1) spend.Stamp(Keys::GameStamp);
    spend.Commit();
    return lives;
}
