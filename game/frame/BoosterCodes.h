// The boosters' codes, shared by the level screen and the booster offer.
#pragma once

// What the booster offer offers (GameGlobals::WatchAdsSelected holds it as a number) and what
// AfterAdEffect reports as granted.
enum class OfferCode : int {
    None = 0,
    Magnet = 1,
    Undo = 2,
    Shuffle = 3,
    ThreeUndo = 6,
    ExtraSlot = 7,
};

constexpr int Code(OfferCode c) {
    return static_cast<int>(c);
}

// The booster a level's unlock tutorial points at (the notices decide the booster buttons'
// looks with it; the extra slot's tutorial of level 12 has no notice).
enum class UnlockedBooster : int {
    None = 0,
    Undo = 1,
    Shuffle = 2,
    Magnet = 3,
    ExtraSlot = 4,
    ThreeUndo = 5,
};
