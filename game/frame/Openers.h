// What a popup may ask of the screen that opened it. A popup is its opener's child and reaches
// it as its parent; it calls back only when that parent is of the expected kind, so a popup
// opened over anything else (a test scene, a tool, another popup) makes no call.
//
//   if (auto* level = OpenerOf<LevelOpener>(this)) level->AfterWatchVideo();
#pragma once

#include "engine/core/Node.h"

// The level screen, as the level's popups see it.
class LevelOpener {
  public:
    virtual ~LevelOpener() = default;
    // Play on after a loss (the lost popup's continue).
    virtual void AfterWatchVideo() = 0;
    // The level is left: the screen takes its pieces down before the area is rebuilt.
    virtual void RemoveView() = 0;
    // A booster offer granted the booster of `code`.
    virtual void AfterAdEffect(int code) = 0;
    // A booster offer's video opened the extra rack slot.
    virtual void AfterWatchAdTile() = 0;
};

// An area screen, as the popups opened over it see it.
class AreaOpener {
  public:
    virtual ~AreaOpener() = default;
    // The not-enough-coins popup closes: the area tidies up before it is rebuilt.
    virtual void AfterCloseEnoughPopup() = 0;
    // Lives were refilled over the area: it replays its life animation.
    virtual void LifeAnimation() = 0;
};

// The mini-game board, as its time-out popup sees it.
class MiniGameOpener {
  public:
    virtual ~MiniGameOpener() = default;
    // The player bought more time: the clock gets another minute and runs again.
    virtual void AfterWatchAd() = 0;
};

// The event button bar of areas 2 and 3, as its area sees it (held in GameGlobals::LB2 / LB3):
// the area's own PanelIn and PanelOut forward to it.
class EventBarPanel {
  public:
    virtual ~EventBarPanel() = default;
    // The bar's buttons slide home (the hub layout) or off the screen edges (the design layout).
    virtual void PanelIn() = 0;
    virtual void PanelOut() = 0;
};

// The opener of `popup` when it is an `Opener`, else null.
template <class Opener>
Opener* OpenerOf(const eng::Node* popup) {
    return popup ? dynamic_cast<Opener*>(popup->getParent()) : nullptr;
}
