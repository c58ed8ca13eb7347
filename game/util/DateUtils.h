// DateUtils: today's local date as the daily rewards store it ("yyyy-MM-dd").
#pragma once

#include <string>

/// Today's date in the local time zone, "yyyy-MM-dd" with a four-digit year and zero-padded month and day.
std::string TodayDate();

/// The date written as "yyyy-MM-dd" (year zero-padded to four digits; month 1-12, day 1-31).
std::string FormatDate(int year, int month, int day);
