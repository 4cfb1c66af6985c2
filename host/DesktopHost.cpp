/*
 * Plays a rewarded video as a timed wait on a worker thread; the other host calls log a line or
 * switch a flag. The constructor binds each method name to a handler, which callStatic finds and
 * runs. From there showReward starts the worker, which reports a reward if one is due and then
 * clears playing_. That atomic flag tells the threads whether a video is on, while the mutex
 * guards the end time that overlayText counts down to.
 */
#include "host/DesktopHost.h"

#include <cmath>
#include <cstdio>

#include "engine/services/Log.h"

namespace host {

namespace {

// Sleeps in short steps so that a stop request is seen at once.
bool waitOnSystemClock(double seconds, const std::atomic<bool>& stop) {
    auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < end) {
        if (stop.load()) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    // A stop that arrives during the last sleep still counts as an early end, so it brings no
    // reward.
    return !stop.load();
}

}  // namespace

// The match is exact, so "Earn" is refused; on a refusal `out` keeps its value.
bool DesktopHost::parseVideos(const std::string& text, Videos& out) {
    if (text == "earn")
        out = Videos::Earn;
    else if (text == "fail")
        out = Videos::Fail;
    else if (text == "none")
        out = Videos::None;
    else
        return false;
    return true;
}

// An empty Wait becomes the system clock one, so the worker can call wait_ without a check.
DesktopHost::DesktopHost(Videos videos, double videoSeconds, Wait wait)
    : videos_(videos),
      seconds_(videoSeconds),
      wait_(wait ? std::move(wait) : Wait(waitOnSystemClock)) {
    define(methods::showReward, [this] { showReward(); });
    define(methods::CallReview, [] {
        eng::logf(eng::LogLevel::Info,
                  "host: CallReview (a phone would offer its store review here)");
    });
    define(methods::hideBanner,
           [] { eng::logf(eng::LogLevel::Info, "host: hideBanner (no banner on the desktop)"); });
    define(methods::MultitouchDisable, [this] { setMultitouch(false); });
    define(methods::MultitouchEnable, [this] { setMultitouch(true); });
}

DesktopHost::~DesktopHost() {
    // The stop must be set before the join, or the join would last for the rest of the video. The
    // join itself is needed because the thread uses this object's members.
    stop_ = true;
    if (worker_.joinable()) worker_.join();
}

void DesktopHost::setMultitouch(bool on) {
    multitouch_ = on;
    if (onMultitouch) onMultitouch(on);
}

void DesktopHost::showReward() {
    if (videos_ == Videos::None) {
        eng::logf(eng::LogLevel::Info, "host: showReward: no video available");
        return;
    }
    if (playing_.load()) {
        eng::logf(eng::LogLevel::Info, "host: showReward: a video is already playing");
        return;
    }
    if (worker_.joinable()) worker_.join();  // the last video's thread has finished
    {
        std::lock_guard<std::mutex> lock(mutex_);
        videoEnds_ = std::chrono::steady_clock::now() +
                     std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                         std::chrono::duration<double>(seconds_));
    }
    // Set before the thread starts: with a very short wait the worker could otherwise clear the
    // flag first, and it would then stay true.
    playing_ = true;
    ++started_;
    eng::logf(eng::LogLevel::Info, "host: showReward: playing a %.1f s video (%s)", seconds_,
              videos_ == Videos::Earn ? "it will pay" : "it will fail");
    worker_ = std::thread([this] {
        bool finished = wait_(seconds_, stop_);
        if (finished && videos_ == Videos::Earn) {
            ++rewarded_;
            Host::reportReward();  // only sets the game's atomic video flag
        }
        // No log line from here: the log belongs to the engine's thread.
        playing_ = false;
    });
}

std::string DesktopHost::overlayText() const {
    if (!playing_.load()) return {};
    double left = 0;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        left = std::chrono::duration<double>(videoEnds_ - std::chrono::steady_clock::now()).count();
    }
    char buf[64];
    // Rounds up, so 1.2 s left shows as 2. The lower bound of 0 covers the moment when the end
    // time has passed but the worker hasn't cleared playing_ yet.
    std::snprintf(buf, sizeof buf, "Rewarded video  %.0f", std::ceil(std::fmax(left, 0.0)));
    return buf;
}

}  // namespace host
