/*
 * Fills calendar fields from the system's local time or from given parts, which are not
 * range-checked.
 */
#include "files/Clock.h"

namespace paramorph {

std::tm SystemClock::Now() const {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
#if defined(_WIN32)
    localtime_s(&local, &now);
#else
    localtime_r(&now, &local);
#endif
    return local;
}

FixedClock::FixedClock(int year, int month, int day, int hour, int minute, int second) {
    moment_.tm_year = year - 1900;
    moment_.tm_mon = month - 1;
    moment_.tm_mday = day;
    moment_.tm_hour = hour;
    moment_.tm_min = minute;
    moment_.tm_sec = second;
    // Negative means unknown, so mktime would determine daylight saving itself.
    moment_.tm_isdst = -1;
}

}  // namespace paramorph
