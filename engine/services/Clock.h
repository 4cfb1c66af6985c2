// The local date and time the game sees: the system clock, or a manual one that tests set and
// advance.
#pragma once

namespace eng {

struct LocalDateTime {
    int year = 2000;
    int month = 1;   // 1..12
    int day = 1;     // 1..31
    int hour = 0;    // 0..23
    int minute = 0;  // 0..59
    int second = 0;  // 0..59 (60 only in a leap second of the system clock)
    bool operator==(const LocalDateTime&) const = default;
};

class Clock {
  public:
    static LocalDateTime now();
    // Switches to the manual source at this time. Fields out of range carry over (second 60 is
    // the next minute, day 32 of January is the 1st of February).
    static void setManual(LocalDateTime t);
    // Moves the manual time on (or back, for a negative value), carrying over into minutes,
    // hours, days, months and years; fractions of a second add up. Ignored on the system source.
    static void advance(double seconds);
    static void useSystem();
    static bool isManual();
    // The time in seconds with their fractions, on a scale of the source's own (the manual time,
    // or the system's wall clock): for telling how much time went by between two readings, also
    // while no frame ran (the process stopped, a laptop asleep).
    static double elapsedSeconds();

    // Days in a month of the Gregorian calendar.
    static int daysInMonth(int year, int month);
};

}  // namespace eng
