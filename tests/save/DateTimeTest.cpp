/*
 * Builds a DateTime from calendar fields and another from its seconds and checks that they agree.
 * 31 February 2026 runs three days past the month's 28, so it becomes 3 March, months counting
 * from 1.
 */
#include "save/DateTime.h"

#include <gtest/gtest.h>

namespace {

TEST(DateTimeTest, BrokenDownTimesAreNormalisedAndAgreeWithSeconds) {
    std::tm day{};
    day.tm_year = 2026 - 1900;
    day.tm_mon = 1;  // February
    day.tm_mday = 31;
    day.tm_hour = 12;
    day.tm_isdst = -1;
    DateTime moment(day);
    EXPECT_EQ(moment.getMonth(), 3);
    EXPECT_EQ(moment.getDay(), 3);
    EXPECT_EQ(moment.getYear(), 2026);
    DateTime same(moment.getTime());
    EXPECT_EQ(same.getHour(), 12);
    EXPECT_EQ(same.getYearDay(), moment.getYearDay());

    DateTime now;
    std::time_t before = now.getTime();
    now.update();
    EXPECT_GE(now.getTime(), before);
}

}  // namespace
