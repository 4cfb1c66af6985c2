/*
 * Gives the local date and time from the system clock or from a manual count of seconds, with one
 * shared state saying which. Setting the manual time turns calendar fields into seconds since
 * 1970, advancing adds to that count, and reading turns it back into fields, so carries over
 * months and leap years fall out of the day arithmetic. Advancing has an effect only after a
 * switch to manual time.
 */
#include "engine/services/Clock.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <ctime>

#include "engine/services/Log.h"

namespace eng {

namespace {

struct ClockState {
    bool manual = false;
    int64_t seconds =
        0;  // manual time: seconds since 1970-01-01 00:00:00 on a plain calendar, no zones
    double fraction = 0.0;
};

ClockState& state() {
    static ClockState s;
    return s;
}

int64_t floorDiv(int64_t a, int64_t b) {
    // Rounds down where C++ division rounds toward zero, so times before 1970 split properly: -1 s
    // gives day -1 with 86399 s left, which is 23:59:59.
    return a / b - ((a % b != 0) && ((a < 0) != (b < 0)));
}

// Days from 1970-01-01 to a date of the proleptic Gregorian calendar (month 1..12, any day).
int64_t daysFromCivil(int64_t y, int64_t m, int64_t d) {
    // Years run from March here: January and February count with the year before, so a leap day
    // comes last and shifts no other month.
    y -= m <= 2;
    const int64_t era = floorDiv(y, 400);
    const int64_t yoe = y - era * 400;
    const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5;
    const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468 + (d - 1);
}

void civilFromDays(int64_t z, int& year, int& month, int& day) {
    z += 719468;
    const int64_t era = floorDiv(z, 146097);
    const int64_t doe = z - era * 146097;
    const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const int64_t mp = (5 * doy + 2) / 153;
    day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    year = static_cast<int>(yoe + era * 400 + (month <= 2));
}

int64_t toSeconds(const LocalDateTime& t) {
    // Months out of range carry into years first; the rest is linear.
    int64_t m0 = static_cast<int64_t>(t.month) - 1;
    // Month 14 of 2023 has m0 = 13, which carries one year and leaves m = 2 of 2024; month 0
    // becomes December of the year before.
    int64_t y = t.year + floorDiv(m0, 12);
    int64_t m = m0 - floorDiv(m0, 12) * 12 + 1;
    int64_t days = daysFromCivil(y, m, 1) + (static_cast<int64_t>(t.day) - 1);
    return days * 86400 + static_cast<int64_t>(t.hour) * 3600 +
           static_cast<int64_t>(t.minute) * 60 + t.second;
}

LocalDateTime fromSeconds(int64_t s) {
    LocalDateTime t;
    int64_t days = floorDiv(s, 86400);
    int64_t rest = s - days * 86400;
    civilFromDays(days, t.year, t.month, t.day);
    t.hour = static_cast<int>(rest / 3600);
    t.minute = static_cast<int>(rest / 60 % 60);
    t.second = static_cast<int>(rest % 60);
    return t;
}

}  // namespace

LocalDateTime Clock::now() {
    ClockState& s = state();
    if (s.manual) return fromSeconds(s.seconds);
    std::time_t raw = std::time(nullptr);
    std::tm tm{};
    localtime_r(&raw, &tm);
    return {tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec};
}

void Clock::setManual(LocalDateTime t) {
    ClockState& s = state();
    s.manual = true;
    s.seconds = toSeconds(t);
    s.fraction = 0.0;
}

void Clock::advance(double seconds) {
    ClockState& s = state();
    if (!s.manual) {
        logf(LogLevel::Warning, "clock: advance on the system clock is ignored");
        return;
    }
    // The bound also keeps the cast to int64_t below in range.
    if (!std::isfinite(seconds) || std::fabs(seconds) > 1e12) {
        logf(LogLevel::Warning, "clock: advance by %g s is ignored", seconds);
        return;
    }
    // Frame steps of 1/60 s must add up to whole seconds despite rounding: a remainder a hair
    // below 1 counts as 1.
    double total = s.fraction + seconds;
    // A step back borrows a second: fraction 0.25 and a step of -0.5 give total -0.25, whole -1
    // and a new fraction of 0.75.
    double whole = std::floor(total + 1e-9);
    // When the tolerance rounds up, total - whole is slightly negative; the clamp keeps the
    // fraction at 0 or above.
    s.fraction = std::max(0.0, total - whole);
    s.seconds += static_cast<int64_t>(whole);
}

void Clock::useSystem() {
    ClockState& s = state();
    s.manual = false;
    s.fraction = 0.0;
}

double Clock::elapsedSeconds() {
    ClockState& s = state();
    if (s.manual) return static_cast<double>(s.seconds) + s.fraction;
    using namespace std::chrono;
    return duration<double>(system_clock::now().time_since_epoch()).count();
}

bool Clock::isManual() {
    return state().manual;
}

int Clock::daysInMonth(int year, int month) {
    int64_t m0 = static_cast<int64_t>(month) - 1;
    int64_t y = year + floorDiv(m0, 12);
    int64_t m = m0 - floorDiv(m0, 12) * 12 + 1;
    // The distance between two firsts of the month includes any leap day, so February 2024 gives
    // 29.
    int64_t next = m == 12 ? daysFromCivil(y + 1, 1, 1) : daysFromCivil(y, m + 1, 1);
    return static_cast<int>(next - daysFromCivil(y, m, 1));
}

}  // namespace eng
