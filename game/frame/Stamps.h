// DayTimeStamp, StampAge and the stamp countdown of the timed features.
//
// A stamp is four int keys named by a family prefix + "Date", "Hours", "Minutes", "Seconds"
// (prefix "Game": "GameDate", "GameHours", ...): the local day of the month (1..31; 0 = no
// stamp), hour, minute and second when it was written. Its age is judged within the same day
// of the month only (month and year are not stored).
//
//   StampAgeResult a = StampAge(Keys::GameStamp, 1800);
//   if (a.running) StampCountdown::Start(this, "LifeTick", a.age, 1800,
//                                       GameGlobals::MGTimeMinutes, GameGlobals::MGTimeSeconds,
//                                       [this](const std::string& l) { label->setString(l); },
//                                       [this] { /* expiry action */ });
#pragma once

#include <functional>
#include <string>

namespace eng {
class Node;
}

// Periods of the families (seconds).
inline constexpr int kLifeRefillPeriod = 1800;    // "Game" and "LifeGame"
inline constexpr int kCoinCooldownPeriod = 600;   // "Coin"
inline constexpr int kSpinCooldownPeriod = 1800;  // "SpinGame"

struct DayTimeStamp {
    int day = 0, hours = 0, minutes = 0, seconds = 0;

    // The four keys of a family.
    static std::string DateKey(const std::string& prefix) { return prefix + "Date"; }
    static std::string HoursKey(const std::string& prefix) { return prefix + "Hours"; }
    static std::string MinutesKey(const std::string& prefix) { return prefix + "Minutes"; }
    static std::string SecondsKey(const std::string& prefix) { return prefix + "Seconds"; }

    // Reads the stored stamp of a family.
    static DayTimeStamp Read(const std::string& prefix);
    // Stamp(family): reads the local time once and writes Date, Hours, Minutes, Seconds in this
    // order, committed together by one flush (a process stopped meanwhile keeps the old stamp
    // whole).
    static void Write(const std::string& prefix);
    // Clear(family): 0 to the same four keys in the same order, committed together.
    static void Clear(const std::string& prefix);
};

struct StampAgeResult {
    bool running = false;  // false: expired (or no stamp)
    int age = 0;           // seconds since the stamp when running; negative after a clock set back
};

// Expired when the Date key is 0 or differs from today's day of the month; else the signed age
// (hour - Hours) * 3600 + (minute - Minutes) * 60 + (second - Seconds), running while below
// `period` (a negative age counts as running).
StampAgeResult StampAge(const std::string& prefix, int period);

// Notices the clock running away from the frames: the process stood still (a laptop asleep, a
// stop in a debugger), the app was in the background, or the clock was set. A countdown that
// ticks once a second on frame time watches with it and, once the clock and the frames have
// parted by a second or more, sets itself anew from its stamp, so a stall of any length shows
// right at the next frame.
//
//   lifeWatch_.Start(this, "LifeClock", [this] { CatchUpLives(); });
class ClockWatch {
  public:
    // Every frame on `owner` under `key` (it goes with the owner): `resync` runs on the first
    // frame by which the clock and the frames have parted by a second or more.
    void Start(eng::Node* owner, const std::string& key, std::function<void()> resync);
    void Stop();
    // The countdown was just set anew from its stamp: the parting counts from the next frame.
    void Rebase() { based_ = false; }
    bool watching() const;

    // How far the two may part before the countdown is set anew (seconds).
    static constexpr double kTolerance = 1.0;

  private:
    void Frame(float dt);

    eng::Node* owner_ = nullptr;
    std::string key_;
    std::function<void()> resync_;
    bool based_ = false;
    double clockBase_ = 0;
    double frames_ = 0;
};

// The countdown of a running stamp, in a pair of minutes and seconds (usually a GameGlobals pair
// such as MGTimeMinutes / MGTimeSeconds).
struct StampCountdown {
    // Turns a running age into minutes and seconds left (before the first tick):
    // minutes = (period / 60 - 1) - (age / 60) mod 60, seconds = 60 - age mod 60.
    // A negative age (clock set back) counts as 0: the whole period is left.
    static void Begin(int age, int period, int& minutes, int& seconds);
    // One tick (every 1.0 s). Returns true while the countdown runs (show Label); false when
    // it is over (run the expiry action, stop ticking).
    static bool Tick(int& minutes, int& seconds);
    // "mm:ss" with a leading zero below 10: 5 minutes 9 seconds read "05:09".
    static std::string Label(int minutes, int seconds);

    // After the app was in the background (its ticks stood still while the clock went on): the
    // pair is set anew from the family's stamp, as Begin does, or to 0:00 when the stamp has
    // expired meanwhile. The caller then runs its tick at once, which shows it or ends it.
    static void CatchUp(const std::string& prefix, int period, int& minutes, int& seconds);
    // The same for a countdown that ticks on `owner` under `key`, then its `tick` at once;
    // nothing when it does not tick (it has ended or never began).
    static void CatchUpTicking(eng::Node* owner, const std::string& key, const std::string& prefix,
                               int period, int& minutes, int& seconds,
                               const std::function<void()>& tick);

    // Begin, then the first tick at once, then a tick every 1.0 s on `owner` under `key`
    // (unscheduled when the countdown ends or the owner goes). onLabel gets the label after
    // each running tick; onExpired runs once at the end. Returns false when it ended at once.
    static bool Start(eng::Node* owner, const std::string& key, int age, int period, int& minutes,
                      int& seconds, std::function<void(const std::string&)> onLabel,
                      std::function<void()> onExpired);
};
