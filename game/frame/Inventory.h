// Inventory: the seven persisted counters. Each is a settings key and a GameGlobals mirror of
// the same name (Total_Coin, Total_Diamond, Total_Life, TotalHint, TotalShuffle, TotalUndo,
// TotalThreeUndo).
//
// Mirror rule:
//  1. The key is the truth: a screen reloads the mirrors it shows when it opens (reload).
//  2. A change is made on the mirror and stored at once: mirror += n, key = mirror, flush (add).
//  3. A lost life is taken from the stored value: mirror = key - 1, key = mirror, flush.
//  4. Whoever writes a key also sets its mirror (store), so the two never differ on screen.
//
//   Inventory::add(Inventory::Total_Coin, 200);      // a grant of 200 coins
//   Inventory::reload(Inventory::TotalHint);          // when a screen showing it opens
#pragma once

class Inventory {
  public:
    enum Counter {
        Total_Coin,
        Total_Diamond,
        Total_Life,
        TotalHint,
        TotalShuffle,
        TotalUndo,
        TotalThreeUndo,
        kCounterCount
    };

    static constexpr int kMaxLives = 5;

    // The settings key of a counter ("Total_Coin", ...).
    static const char* key(Counter c);
    // The GameGlobals mirror of a counter.
    static int& mirror(Counter c);

    // mirror = key; returns it. A stored value out of range (negative, or lives above 5) is
    // logged and the mirror gets the nearest valid value; the key is left as it is.
    static int reload(Counter c);
    static void reloadAll();
    // mirror += delta, key = mirror, flush; returns the new value (never below 0; lives never
    // above 5).
    static int add(Counter c, int delta);
    // mirror = value, key = value, flush.
    static void store(Counter c, int value);
    // A lost life: Total_Life = stored "Total_Life" - 1 (not below 0), stored; when no life is
    // left the out-of-lives stamp ("Game") is written with it, in the same commit. Returns the
    // lives left.
    static int loseLife();
};
