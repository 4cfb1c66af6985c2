/*
 * Forwards the game's requests to the installed host by method name, and owns the flag that an
 * earned video sets. The host is fetched anew for each call, so installing another one or none
 * takes effect with the next request.
 */
#include "host/ObjClass.h"

#include "engine/services/Platform.h"
#include "host/Host.h"

namespace {

// Looks the method up on the host activity class and calls it; a missing host, class or method
// does nothing.
void callHost(const char* method) {
    if (host::Host* h = host::installed())
        h->callStatic(ObjClass::AppActivityClassName(), method, host::kVoidSignature);
}

}  // namespace

void ObjClass::MultiTouchDisable() {
    callHost(host::methods::MultitouchDisable);
}
void ObjClass::MultiTouchEnable() {
    callHost(host::methods::MultitouchEnable);
}
void ObjClass::rewardAd() {
    callHost(host::methods::showReward);
}
void ObjClass::ReviewGame() {
    callHost(host::methods::CallReview);
}
void ObjClass::hideAd() {
    callHost(host::methods::hideBanner);
}
void ObjClass::ShowBannerAds() {
    callHost(host::methods::hideBanner);
}

void ObjClass::MoreGameLink(const std::string& url) {
    eng::Platform::openUrl(url);
}

std::string& ObjClass::AppActivityClassName() {
    static std::string name = host::kDefaultActivityClass;
    return name;
}

std::atomic<bool>& ObjClass::VideoFlag() {
    // C++ initialises a local static once even when two threads arrive together, so the host's
    // thread may be the first to ask for the flag.
    static std::atomic<bool> flag{false};
    return flag;
}

void AfterWatchAdsReward2() {
    ObjClass::VideoFlag().store(true);
}
