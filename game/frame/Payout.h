// A payout: every change a reward, a purchase or a spent life makes to the player's holdings
// and to the keys that go with it (a stamp, a spent day, a bought item, a counter), committed to
// the store at once. A game that ends at any moment keeps either all of it or none of it: the
// prize is never paid without its stamp, the price never taken without what it bought.
//
//   Payout p;
//   p.Add(Inventory::Total_Coin, 400).Stamp(Keys::SpinGameStamp);
//   p.Commit();
//
// Counters start from their stored values (the key is the truth); the mirrors are set when the
// payout commits, so the screen shows what was stored.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "game/frame/Inventory.h"

class Payout {
  public:
    // counter = stored value + delta (lives stay within 0..5, nothing goes below 0). Adds to
    // what this payout already holds for the counter.
    Payout& Add(Inventory::Counter c, int delta);
    // counter = value.
    Payout& Set(Inventory::Counter c, int value);
    Payout& Int(const std::string& key, int32_t value);
    Payout& Bool(const std::string& key, bool value);
    // A stamp of a family with the local time now, or cleared to 0.
    Payout& Stamp(const std::string& prefix);
    Payout& ClearStamp(const std::string& prefix);

    // The value the counter will have after the commit (its stored value when untouched).
    int Value(Inventory::Counter c) const;

    // Writes every value and commits them with one flush, then sets the mirrors. False when the
    // commit didn't reach the store's file (the values still read back for this run).
    bool Commit();

  private:
    struct CounterChange {
        bool touched = false;
        long long value = 0;
        size_t slot = 0;  // its place among the writes: keys are set in the order they were given
    };
    struct KeyChange {
        std::string key;
        int32_t value;
        bool isBool;
    };
    CounterChange counters_[Inventory::kCounterCount];
    std::vector<KeyChange> keys_;
};
