/*
 * Opens a bare area screen: build records the area number, resets the common scale, refills lives
 * when due and adds a tinted backdrop.
 */
#include "game/areas/AreaPlaceholder.h"

#include "engine/core/ColorLayer.h"
#include "game/frame/GameGlobals.h"
#include "game/frame/Inventory.h"
#include "game/frame/PersistedKeys.h"
#include "game/frame/Stamps.h"
#include "host/ObjClass.h"

namespace {
ScreenStyle areaStyle() {
    ScreenStyle s = ScreenStyle::Full();
    s.multiTouchOff = false;  // the areas pinch-zoom: multitouch on
    return s;
}
}  // namespace

AreaPlaceholder::AreaPlaceholder(int area) : Screen(areaStyle()), area_(area) {}

void AreaPlaceholder::AreaLifeRefill() {
    // While the stamp still runs, the lives stay untouched, even at zero.
    if (StampAge(Keys::LifeGameStamp, kLifeRefillPeriod).running) return;
    Inventory::store(Inventory::Total_Life, Inventory::kMaxLives);
    // Starts a new period, so reopening the area does not refill again at once.
    DayTimeStamp::Write(Keys::LifeGameStamp);
}

bool AreaPlaceholder::build() {
    ObjClass::MultiTouchEnable();
    GameGlobals::SelectedLevelScreen = area_;
    GameGlobals::_scaleCommon = 1.0f;
    AreaLifeRefill();
    // A plain tinted backdrop so the desktop game shows which area it is in.
    const eng::Color4B tint[] = {{40, 90, 140, 255}, {60, 120, 90, 255}, {140, 80, 60, 255}};
    // Area 1 takes the first tint and area 4 would wrap round to it; numbers start at 1.
    addChild(eng::ColorLayer::create(tint[(area_ - 1) % 3]), -1);
    return true;
}
