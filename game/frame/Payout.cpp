/*
 * Collects changes in memory and writes them to the settings store in one go. Add and Set keep a
 * running value for each counter next to an ordered list of key writes, and the other setters
 * append to the same list. Neither the store nor a mirror changes before Commit, so a payout
 * dropped without it has no effect.
 */
#include "game/frame/Payout.h"

#include <algorithm>
#include <cstdint>

#include "engine/services/Clock.h"
#include "engine/services/Settings.h"
#include "game/frame/PersistedKeys.h"
#include "game/frame/Stamps.h"

namespace {

long long Clamp(Inventory::Counter c, long long v) {
    v = std::clamp<long long>(v, 0, INT32_MAX);
    if (c == Inventory::Total_Life) v = std::min<long long>(v, Inventory::kMaxLives);
    return v;
}

}  // namespace

Payout& Payout::Add(Inventory::Counter c, int delta) {
    CounterChange& ch = counters_[c];
    // The first touch starts from the stored value, later ones from the value held here: with 100
    // stored, Add 50 and then Add 30 give 180.
    const long long from = ch.touched ? ch.value : Clamp(c, Persist::ReadInt(Inventory::key(c)));
    return Set(c, static_cast<int>(Clamp(c, from + delta)));
}

Payout& Payout::Set(Inventory::Counter c, int value) {
    CounterChange& ch = counters_[c];
    // A counter gets one entry in keys_, which later calls overwrite. The slot is an index because
    // push_back may move the entries.
    if (!ch.touched) {
        ch.touched = true;
        ch.slot = keys_.size();
        keys_.push_back({Inventory::key(c), 0, false});
    }
    ch.value = Clamp(c, value);
    keys_[ch.slot].value = static_cast<int32_t>(ch.value);
    return *this;
}

Payout& Payout::Int(const std::string& key, int32_t value) {
    keys_.push_back({key, value, false});
    return *this;
}

Payout& Payout::Bool(const std::string& key, bool value) {
    keys_.push_back({key, value ? 1 : 0, true});
    return *this;
}

Payout& Payout::Stamp(const std::string& prefix) {
    // The clock is read once, so the four fields belong to the same moment.
    const eng::LocalDateTime now = eng::Clock::now();
    Int(DayTimeStamp::DateKey(prefix), now.day);
    Int(DayTimeStamp::HoursKey(prefix), now.hour);
    Int(DayTimeStamp::MinutesKey(prefix), now.minute);
    return Int(DayTimeStamp::SecondsKey(prefix), now.second);
}

Payout& Payout::ClearStamp(const std::string& prefix) {
    Int(DayTimeStamp::DateKey(prefix), 0);
    Int(DayTimeStamp::HoursKey(prefix), 0);
    Int(DayTimeStamp::MinutesKey(prefix), 0);
    return Int(DayTimeStamp::SecondsKey(prefix), 0);
}

int Payout::Value(Inventory::Counter c) const {
    const CounterChange& ch = counters_[c];
    if (ch.touched) return static_cast<int>(ch.value);
    return static_cast<int>(Clamp(c, Persist::ReadInt(Inventory::key(c))));
}

bool Payout::Commit() {
    auto& store = eng::SettingsStore::instance();
    // Written in the order given, so a key passed twice to Int or Bool ends with its last value.
    for (const KeyChange& k : keys_) {
        if (k.isBool)
            store.setBool(k.key, k.value != 0);
        else
            store.setInteger(k.key, k.value);
    }
    const bool saved = store.flush();
    // The mirrors are set even when the flush failed, as the store holds the new values for this
    // run.
    for (int i = 0; i < Inventory::kCounterCount; ++i) {
        const CounterChange& ch = counters_[i];
        if (ch.touched)
            Inventory::mirror(static_cast<Inventory::Counter>(i)) = static_cast<int>(ch.value);
    }
    Persist::TellIfNotSaved();
    return saved;
}
