#include "game/frame/Banner_Hide.h"

#include "host/ObjClass.h"

namespace {

constexpr const char* kBannerKey = "HideBanner";

ScreenStyle BannerHideStyle() {
    ScreenStyle s = ScreenStyle::Full();
    s.multiTouchOff = false;
    s.gating = InputGating::KeyBackOnOnly;
    return s;
}

ScreenStyle BannerShowStyle() {
    ScreenStyle s = ScreenStyle::Full();
    s.multiTouchOff = false;
    return s;
}

}  // namespace

Banner_Hide::Banner_Hide() : Screen(BannerHideStyle()) {}

bool Banner_Hide::build() {
    // Every frame until it has run once: the first frame in the running scene.
    schedule([this](float) { HideBanner(); }, kBannerKey, 0.f);
    return true;
}

void Banner_Hide::HideBanner() {
    unschedule(kBannerKey);
    ObjClass::hideAd();
}

Banner_Show::Banner_Show() : Screen(BannerShowStyle()) {}
