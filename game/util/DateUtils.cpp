// DateUtils: today's local date as the daily rewards store it ("yyyy-MM-dd").
#include "game/util/DateUtils.h"

#include <cstdio>
#include <ctime>

std::string FormatDate(int year, int month, int day) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02d", year, month, day);
    return buffer;
}

std::string TodayDate() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return FormatDate(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
}
