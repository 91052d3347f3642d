// A wall-clock moment, both as seconds since the epoch and broken down in local time.
#pragma once

#include <ctime>
#include <string>

class DateTime {
  public:
    /// Now.
    DateTime();
    /// From a broken-down local time, normalised (31 February becomes 3 March).
    explicit DateTime(const std::tm& brokenDown);
    /// From seconds since the epoch.
    explicit DateTime(std::time_t when);

    /// Re-reads the current time.
    void update();

    std::time_t getTime() const { return when_; }
    int getSecond() const { return local_.tm_sec; }
    int getMinute() const { return local_.tm_min; }
    int getHour() const { return local_.tm_hour; }
    int getDay() const { return local_.tm_mday; }
    int getMonth() const { return local_.tm_mon + 1; }
    int getYear() const { return local_.tm_year + 1900; }
    int getWeekDay() const { return local_.tm_wday; }
    int getYearDay() const { return local_.tm_yday; }
    bool isDaylightSaving() const { return local_.tm_isdst > 0; }
    long getUtcOffset() const { return local_.tm_gmtoff; }
    std::string getZoneName() const { return local_.tm_zone ? local_.tm_zone : ""; }

  private:
    void setTime(std::time_t when);

    std::time_t when_ = 0;
    std::tm local_{};
};
