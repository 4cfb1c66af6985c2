// ObjClass: the game's one channel to the host activity. Each operation calls one static
// "()V" method of the host activity class (named by AppActivityClassName) by name; when the
// host lacks the method nothing happens and nothing is reported.
//
// AfterWatchAdsReward2 is the host's one call back into the game: a rewarded video was earned.
// It may come on a thread of the host and only sets the atomic flag isVideoRunning (mirrored
// as GameGlobals::isVideoRunning), which the screen that asked for the video polls and clears.
#pragma once

#include <atomic>
#include <string>

class ObjClass {
  public:
    // "MultitouchDisable": the host delivers one touch at a time.
    static void MultiTouchDisable();
    // "MultitouchEnable": the host delivers several touches again (pinch zoom in the areas).
    static void MultiTouchEnable();
    // "showReward": play a rewarded video; only an earned one comes back (AfterWatchAdsReward2).
    static void rewardAd();
    // "CallReview": the host may show its store-review prompt.
    static void ReviewGame();
    // "hideBanner": hide the banner strip if one is shown.
    static void hideAd();
    // "hideBanner" as well: the launch's banner request.
    static void ShowBannerAds();
    // Opens a web page through the engine's open-URL service (no shell); the result is ignored.
    static void MoreGameLink(const std::string& url);

    // The class path of the host activity whose static methods the bridge calls.
    static std::string& AppActivityClassName();
    // The video flag shared with the host's thread: true = a rewarded video was earned and not
    // yet paid. Lock-free.
    static std::atomic<bool>& VideoFlag();
};

// The host's callback on an earned rewarded video: isVideoRunning = true, nothing else.
// Safe to call from any thread.
void AfterWatchAdsReward2();
