// What the reward popups share: the coin, diamond and booster panels of their header, the
// prizes (what a prize grants and how it looks), and the icons that fly from a prize to its
// panel.
#pragma once

#include "engine/core/Geometry.h"
#include "game/frame/Inventory.h"

namespace eng {
class Label;
class Node;
class Sprite;
}  // namespace eng

namespace events {

inline constexpr const char* kRewardFont = "MOHRROUNDED-BOLDIT.TTF";
inline constexpr eng::Color4B kHeaderBrown{179, 75, 34, 255};
inline constexpr eng::Color4B kEventBrown{202, 93, 27, 255};
inline constexpr const char* kOpenSound = "DailyReward_OpenSound.mp3";
inline constexpr const char* kClaimPicture = "Daily_Reward_Claim.png";

// Which header panel a prize's icons fly to.
enum class IconTarget { Booster, Coin, Diamond };

struct Prize {
    Inventory::Counter counter;
    int amount;
    const char* picture;       // on the prize panel
    const char* icon;          // the flying icon
    IconTarget target;         // where the icons fly
    const char* boosterPanel;  // the booster panel's picture; null for coins and diamonds
};

// The header of a reward popup: the coin panel, the diamond panel and the booster panel (hidden
// until a booster prize shows), each with its count, on `parent` at z 10.
struct RewardHeader {
    eng::Sprite* booster = nullptr;
    eng::Label* boosterLabel = nullptr;
    eng::Sprite* coin = nullptr;
    eng::Label* coinLabel = nullptr;
    eng::Sprite* diamond = nullptr;
    eng::Label* diamondLabel = nullptr;

    void Build(eng::Node* parent);
    // The booster panel with the prize's picture and `count`.
    void ShowBooster(const Prize& prize, int count);
    // The coin and diamond labels from the mirrors; for a booster prize the booster panel again,
    // with its new count.
    void Refresh(const Prize* prize);
    // The panel the prize's icons fly to.
    eng::Vec2 TargetOf(const Prize& prize) const;
};

// Pays a prize into the Inventory (mirror, key, flush).
void Grant(const Prize& prize);

// A ladder's step and its prize in one commit of the settings store: `stepKey` = `step`, then
// the prize is paid from the counter's stored value. A game ended at any moment keeps both or
// neither, so a step is never paid twice and a paid step is never offered again.
void GrantWithStep(const Prize& prize, const char* stepKey, int step);

// Launches one flying icon of `prize` from `from` on `owner` (scale 0.6, z 100): it moves to its
// panel in 1.5 s (ease back out) and removes itself. Returns what the flight count grows by: 1
// for a coin or diamond icon, 11 for a booster's one icon.
int LaunchIcon(eng::Node* owner, const Prize& prize, eng::Vec2 from, const RewardHeader& header);

// The finale the two full-screen prizes share (the daily cards and the wheel), from their claim
// on: one icon of `prize` flies from `from` to its header panel every 0.15 s until the flights
// pass ten (a booster's one icon counts eleven), the header shows the new counts 0.5 s after
// the last, and 1.5 s after it every sound stops and the area the player came from is built
// again. Runs on `owner`'s timers; `header` lives as long as the owner.
void PlayPrizeFinale(eng::Node* owner, const Prize& prize, eng::Vec2 from, RewardHeader& header);

}  // namespace events
