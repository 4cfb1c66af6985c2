// The host of the desktop game. A rewarded video is a short "video" overlay over the window;
// after it (2 s) the host reports the reward from a thread of its own, as a phone's ad player
// would (--videos earn), or reports nothing (fail), or has no video to show at all (none).
// The store review and the banner strip only log; multitouch on/off decides whether the
// window may make a second touch.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

#include "host/Host.h"

namespace host {

class DesktopHost : public Host {
  public:
    enum class Videos { Earn, Fail, None };
    // "earn", "fail" or "none".
    static bool parseVideos(const std::string& text, Videos& out);

    // Waits `seconds` for the video to play; returns false when told to stop early. The
    // default waits on the system clock; tests pass their own.
    using Wait = std::function<bool(double seconds, const std::atomic<bool>& stop)>;

    explicit DesktopHost(Videos videos = Videos::Earn, double videoSeconds = 2.0, Wait wait = {});
    // Stops a video that is still playing (no reward) and waits for its thread.
    ~DesktopHost() override;

    Videos videos() const { return videos_; }
    bool isPlayingVideo() const { return playing_.load(); }
    // The overlay's text while a video plays, else empty. Any thread.
    std::string overlayText() const;
    // Videos started and rewards reported so far.
    int videosStarted() const { return started_.load(); }
    int rewardsReported() const { return rewarded_.load(); }
    bool isMultitouchEnabled() const { return multitouch_; }
    // Told when the game switches multitouch (the window gates its second touch with it).
    std::function<void(bool)> onMultitouch;

  private:
    void showReward();
    void setMultitouch(bool on);

    Videos videos_;
    double seconds_;
    Wait wait_;
    std::thread worker_;
    std::atomic<bool> playing_{false};
    std::atomic<bool> stop_{false};
    std::atomic<int> started_{0};
    std::atomic<int> rewarded_{0};
    mutable std::mutex mutex_;
    std::chrono::steady_clock::time_point videoEnds_;
    bool multitouch_ = true;
};

}  // namespace host
