#pragma once

#include <ctime>

namespace paramorph {

// Where the date and time of the target header and the log come from; tests pin it.
class Clock {
public:
    virtual ~Clock() = default;
    // The current local date and time.
    virtual std::tm Now() const = 0;
};

// The system's local time.
class SystemClock : public Clock {
public:
    std::tm Now() const override;
};

// Always the same moment.
class FixedClock : public Clock {
public:
    explicit FixedClock(const std::tm& moment) : moment_(moment) {}
    // A moment from its parts (month 1 to 12).
    FixedClock(int year, int month, int day, int hour, int minute, int second);
    std::tm Now() const override { return moment_; }

private:
    std::tm moment_{};
};

}  // namespace paramorph
