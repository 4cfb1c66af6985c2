// The rewarded-video exchange every paying screen reuses: ask the host for a video, show a
// loading overlay with a 10 s time-out, poll the video flag each frame, take it and pay.
//
//   class Level_Failed : public Screen {
//       VideoExchange video;
//       bool build() override {
//           ...
//           video.Attach(this, content(), [this] { /* pay: the reward of this popup */ });
//           AddButton(content(), "Watch_Video.png", {0, -120}, [this] { video.Replace_Video(); });
//       }
//   };
//
// Start (Replace_Video): isVideoRunning = false (a reward left over from an earlier video pays
// nothing), ObjClass::rewardAd(), overlay shown, the per-frame poll and the 10 s time-out
// scheduled on the owner. Time-out (Video_NotAvailable): overlay hidden; the poll goes on, so a
// reward reported later still pays. Poll (update): takes the flag with one atomic exchange;
// when it was set: poll and time-out stopped, overlay hidden, then the pay callback runs once.
// Leaving or closing the owner ends the poll with it.
//
// One request is outstanding at a time, and it has an owner: the exchange that started last.
// Only that exchange is paid; an exchange whose request was taken over by a later start (the
// gift box after a timed-out variant panel, say) stops polling the next frame and leaves the
// flag to its new owner. Stop() and the exchange's destruction give the request up.
#pragma once

#include <cstdint>
#include <functional>

namespace eng {
class Node;
class MenuItemImage;
class Sprite;
}  // namespace eng

class VideoExchange {
  public:
    enum class State { Idle, Waiting, TimedOut, Paid };

    static constexpr float kTimeoutSeconds = 10.0f;
    static constexpr const char* kSpinnerPicture = "LF_loading.png";
    // Timer keys on the owner.
    static constexpr const char* kPollKey = "update";
    static constexpr const char* kTimeoutKey = "Video_NotAvailable";

    // Builds the hidden loading overlay (the video backdrop, a dim menu item that takes every
    // touch while shown, and the spinner "LF_loading.png", turning 720 degrees every 2.0 s) at
    // the centre of `overlayParent`, above its other children, and binds the poll and the
    // time-out to `owner`'s timers. `pay` is the screen's own reward.
    void Attach(eng::Node* owner, eng::Node* overlayParent, std::function<void()> pay,
                uint8_t backdropOpacity = 200);

    VideoExchange() = default;
    VideoExchange(const VideoExchange&) = delete;
    VideoExchange& operator=(const VideoExchange&) = delete;
    ~VideoExchange();

    void Replace_Video();
    void Video_NotAvailable();
    void update(float dt);
    // Ends a pending exchange without paying (a screen that is leaving): poll and time-out
    // stopped, overlay hidden. A reward reported later stays in the flag for the next start.
    void Stop();

    State state() const { return state_; }
    // True while this exchange owns the outstanding request (started, not yet paid or stopped).
    bool ownsRequest() const { return outstanding_ == this; }
    // The exchange that owns the outstanding request, or null.
    static const VideoExchange* Outstanding() { return outstanding_; }
    bool overlayShown() const;
    eng::MenuItemImage* videoBackdrop() const { return backdrop_; }
    eng::Sprite* spinner() const { return spinner_; }

  private:
    void showOverlay(bool on);
    void stopPolling();

    static VideoExchange* outstanding_;

    eng::Node* owner_ = nullptr;
    eng::MenuItemImage* backdrop_ = nullptr;
    eng::Sprite* spinner_ = nullptr;
    std::function<void()> pay_;
    State state_ = State::Idle;
};
