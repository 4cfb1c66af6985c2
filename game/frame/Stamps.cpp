/*
 * Stores a moment as day, hour, minute and second, works out its age, and turns that into a
 * minutes-and-seconds countdown. A caller goes from StampAge to StampCountdown::Begin and then to
 * one Tick per second, with the pair held in the caller's own ints. CatchUp sets the pair again
 * from the stamp, and ClockWatch triggers a resync when the clock and the summed frame times drift
 * apart.
 */
#include "game/frame/Stamps.h"

#include <cstdint>

#include "engine/core/Node.h"
#include "engine/services/Clock.h"
#include "engine/services/Log.h"
#include "game/frame/Format.h"
#include "game/frame/PersistedKeys.h"

DayTimeStamp DayTimeStamp::Read(const std::string& prefix) {
    DayTimeStamp s;
    s.day = Persist::ReadInt(DateKey(prefix));
    s.hours = Persist::ReadInt(HoursKey(prefix));
    s.minutes = Persist::ReadInt(MinutesKey(prefix));
    s.seconds = Persist::ReadInt(SecondsKey(prefix));
    return s;
}

void DayTimeStamp::Write(const std::string& prefix) {
    // One clock reading serves all four values, so they belong to the same second.
    const eng::LocalDateTime now = eng::Clock::now();
    // One commit: a stamp made of this day and another stamp's time would judge a wrong age.
    Persist::WriteIntsTogether({{DateKey(prefix), now.day},
                                {HoursKey(prefix), now.hour},
                                {MinutesKey(prefix), now.minute},
                                {SecondsKey(prefix), now.second}});
}

void DayTimeStamp::Clear(const std::string& prefix) {
    Persist::WriteIntsTogether({{DateKey(prefix), 0},
                                {HoursKey(prefix), 0},
                                {MinutesKey(prefix), 0},
                                {SecondsKey(prefix), 0}});
}

StampAgeResult StampAge(const std::string& prefix, int period) {
    const eng::LocalDateTime now = eng::Clock::now();
    const DayTimeStamp s = DayTimeStamp::Read(prefix);
    // A stamp counts only on the day it was written: one set at 23:50 is over at 00:05, though
    // just 15 minutes have passed.
    if (s.day == 0 || s.day != now.day) return {false, 0};
    // 64-bit: a hand-edited store may hold any 32-bit values here.
    long long age = (static_cast<long long>(now.hour) - s.hours) * 3600 +
                    (static_cast<long long>(now.minute) - s.minutes) * 60 +
                    (static_cast<long long>(now.second) - s.seconds);
    if (age >= period) return {false, 0};
    if (age < INT32_MIN) age = INT32_MIN;
    return {true, static_cast<int>(age)};
}

void StampCountdown::Begin(int age, int period, int& minutes, int& seconds) {
    // A clock set back within the day makes the age negative; the stamp still runs, and the
    // countdown shows the whole period rather than a garbled time.
    if (age < 0) age = 0;
    // For a period of 1800 and an age of 754, minutes is 29 - 12 = 17 and seconds is 60 - 34 = 26,
    // so 1046 s are left. At age 0 the pair is 29 and 60, so a Tick must come before Label.
    minutes = (period / 60 - 1) - ((age / 60) % 60);
    seconds = 60 - (age % 60);
}

void StampCountdown::CatchUp(const std::string& prefix, int period, int& minutes, int& seconds) {
    const StampAgeResult a = StampAge(prefix, period);
    if (!a.running) {
        // A pair of zeros makes the next Tick return false, so expiry takes its usual path.
        minutes = 0;
        seconds = 0;
        return;
    }
    Begin(a.age, period, minutes, seconds);
}

void StampCountdown::CatchUpTicking(eng::Node* owner, const std::string& key,
                                    const std::string& prefix, int period, int& minutes,
                                    int& seconds, const std::function<void()>& tick) {
    // Without this check a countdown already over would tick again and repeat its expiry.
    if (!owner->isScheduled(key)) return;
    CatchUp(prefix, period, minutes, seconds);
    tick();
}

bool StampCountdown::Tick(int& minutes, int& seconds) {
    const int secondsBefore = seconds;
    seconds = seconds - 1;
    if (secondsBefore <= 1) {
        seconds = 59;
        const int minutesBefore = minutes;
        minutes = minutes - 1;
        // From 0 and 1, or 0 and 0, the pair ends as -1 and 0, which gives the false result that
        // ends the countdown.
        if (minutesBefore <= 0) seconds = 0;
    }
    return minutes > 0 || seconds > 0;
}

std::string StampCountdown::Label(int minutes, int seconds) {
    const char* format =
        minutes < 10 ? (seconds < 10 ? "0%d:0%d" : "0%d:%d") : (seconds < 10 ? "%d:0%d" : "%d:%d");
    return Format(format, minutes, seconds);
}

bool StampCountdown::Start(eng::Node* owner, const std::string& key, int age, int period,
                           int& minutes, int& seconds,
                           std::function<void(const std::string&)> onLabel,
                           std::function<void()> onExpired) {
    Begin(age, period, minutes, seconds);
    // The timer keeps these addresses, so the caller's two ints must outlive it.
    int* m = &minutes;
    int* s = &seconds;
    // One tick; false once the countdown is over (the expiry action has run).
    auto tick = [m, s, onLabel, onExpired]() {
        if (Tick(*m, *s)) {
            if (onLabel) onLabel(Label(*m, *s));
            return true;
        }
        if (onExpired) onExpired();
        return false;
    };
    // The first tick runs before the timer exists; if it ends the countdown, onExpired has run and
    // nothing is scheduled.
    if (!tick()) return false;
    if (owner) {
        owner->schedule(
            [owner, key, tick](float) {
                if (!tick()) owner->unschedule(key);
            },
            key, 1.0f);
    }
    return true;
}

// --- the clock watch
// ------------------------------------------------------------------------------

void ClockWatch::Start(eng::Node* owner, const std::string& key, std::function<void()> resync) {
    Stop();
    owner_ = owner;
    key_ = key;
    resync_ = std::move(resync);
    based_ = false;
    if (owner_) owner_->schedule([this](float dt) { Frame(dt); }, key_, 0.f);
}

// resync_ is left in place, since it may itself be running when it ends a countdown and calls
// Stop().
void ClockWatch::Stop() {
    if (owner_) owner_->unschedule(key_);
    owner_ = nullptr;
}

bool ClockWatch::watching() const {
    return owner_ && owner_->isScheduled(key_);
}

void ClockWatch::Frame(float dt) {
    const double now = eng::Clock::elapsedSeconds();
    if (!based_) {
        // The first frame only sets the base; its dt lies before that moment and is not counted.
        based_ = true;
        clockBase_ = now;
        frames_ = 0;
        return;
    }
    frames_ += dt;
    const double parted = (now - clockBase_) - frames_;
    if (parted < kTolerance && parted > -kTolerance) return;
    eng::logf(eng::LogLevel::Info, "the clock ran %.1f s away from the frames; countdowns catch up",
              parted);
    // Without a new base the same gap would fire the resync again on the next frame.
    Rebase();
    if (resync_) resync_();
}
