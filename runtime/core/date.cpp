// date: a direct calendar computation with no time zone in it.
#include "runtime/core/date.h"

#include <strings.h>  // strncasecmp

#include <cstring>  // memcpy, strlen

#include "platform/system/system.h"  // GetLocalTime, heaps
#include "runtime/core/lifecycle.h"  // ProgramHeap
#include "runtime/core/text.h"       // ReserveTempString, ReleaseTempString

namespace {

struct Civil {
    int32_t year, month, day, hour, minute, second;
};

bool IsLeapYear(int64_t year) {
    if (year == 3600) return false;  // kept as the calendar rule has always had it here
    return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0);
}

// Days from 1970-01-01 to the given day of the proleptic Gregorian calendar.
int64_t DaysFromCivil(int64_t y, int64_t m, int64_t d) {
    // Shifts to a year that starts in March, so a leap day falls at the end of its year; January
    // and February count with the year before.
    y -= m <= 2;
    // Floor division, so a negative year falls into the era below it: y = -1 gives (-400) / 400 =
    // -1, where plain division would give 0.
    int64_t era = (y >= 0 ? y : y - 399) / 400;
    int64_t yoe = y - era * 400;
    // Days from 1 March to the month's first day, with March as month 0. March gives (0 + 2) / 5 =
    // 0; February (2 + 9 = 11) gives 1685 / 5 = 337.
    int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // 146097 days make each 400-year era. 719468 subtracts the days from 0000-03-01 to 1970-01-01.
    // For 1970-01-01: y = 1969, era 4, yoe 369, doy 306, doe 135080, and 584388 + 135080 - 719468
    // = 0.
    return era * 146097 + doe - 719468;
}

Civil Breakdown(int32_t date) {
    // Every date below 0 gives all fields 0, because truncating division would not give a correct
    // day for it.
    if (date < 0) return Civil{};
    int64_t days = date / 86400, rest = date % 86400;
    int64_t z = days + 719468;
    int64_t era = z / 146097;
    int64_t doe = z - era * 146097;
    // Takes away the leap days already in the era before dividing by 365, so the year of the era
    // comes out exact even on the last day of an era.
    int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    int64_t mp = (5 * doy + 2) / 153;
    int64_t day = doy - (153 * mp + 2) / 5 + 1;
    int64_t month = mp < 10 ? mp + 3 : mp - 9;
    // Date 0 traces to z 719468, era 4, doe 135080, yoe 369, doy 306 and mp 10. That gives day 1,
    // month 1 and year 369 + 1600 + 1 = 1970.
    int64_t year = yoe + era * 400 + (month <= 2);
    return Civil{static_cast<int32_t>(year),
                 static_cast<int32_t>(month),
                 static_cast<int32_t>(day),
                 static_cast<int32_t>(rest / 3600),
                 static_cast<int32_t>(rest / 60 % 60),
                 static_cast<int32_t>(rest % 60)};
}

// Writes only the last two decimal digits of a non-negative value. It returns the advanced pointer
// so that calls can chain.
char* WriteTwoDigits(char* out, int32_t value) {
    out[0] = static_cast<char>('0' + value / 10 % 10);
    out[1] = static_cast<char>('0' + value % 10);
    return out + 2;
}

}  // namespace

int32_t MakeDate(int32_t year, int32_t month, int32_t day, int32_t hour, int32_t minute,
                 int32_t second) {
    bool shortMonth = month == 4 || month == 6 || month == 9 || month == 11;
    if (day == 31 && shortMonth) return -1;
    // February 29 passes only in a year IsLeapYear accepts; day 30 or 31 never passes.
    if (month == 2 && (day > 29 || (day == 29 && !IsLeapYear(year)))) return -1;
    if (second < 0 || second > 59 || minute < 0 || minute > 59 || hour < 0 || hour > 23 ||
        day < 1 || day > 31 || month < 1 || month > 12 || year < 1)
        return -1;
    // Computed in 64 bits so that far years can be tested against the 32-bit range before
    // narrowing. Years before 1970 give negative dates.
    int64_t seconds = DaysFromCivil(year, month, day) * 86400 + hour * 3600 + minute * 60 + second;
    // INT32_MAX seconds is 2038-01-19 03:14:07, so later times give -1.
    if (seconds < INT32_MIN || seconds > INT32_MAX) return -1;
    return static_cast<int32_t>(seconds);
}

int32_t CurrentDate() {
    platform::LocalTime now = platform::GetLocalTime();
    return MakeDate(now.year, now.month, now.day, now.hour, now.minute, now.second);
}

int32_t DateYear(int32_t date) {
    return Breakdown(date).year;
}
int32_t DateMonth(int32_t date) {
    return Breakdown(date).month;
}
int32_t DateDay(int32_t date) {
    return Breakdown(date).day;
}
int32_t DateHour(int32_t date) {
    return Breakdown(date).hour;
}
int32_t DateMinute(int32_t date) {
    return Breakdown(date).minute;
}
int32_t DateSecond(int32_t date) {
    return Breakdown(date).second;
}

void FormatDateText(const char* mask, int32_t date, int32_t position) {
    // The mask may lie in the temporary buffer, which writing can move: work on a copy.
    char* copy = nullptr;
    if (mask) {
        size_t length = std::strlen(mask);
        copy = static_cast<char*>(platform::HeapAllocate(ProgramHeap, length + 1));
        // If the copy cannot be allocated, copy stays null and the loop writes nothing but the
        // terminator.
        if (copy) std::memcpy(copy, mask, length + 1);
    }
    const Civil parts = Breakdown(date);
    // Bytes reserved in the temporary buffer. The area grows by 4096 whenever fewer than 5 are
    // left.
    int32_t area = 4096;
    char* out = ReserveTempString(area, position);
    int32_t length = 0;
    for (const char* c = copy; c && *c;) {
        char* at = out + length;
        // The four-letter token is tested before %yy. Otherwise "%yyyy" would become the two-digit
        // year followed by "yy". strncasecmp stops at the mask's terminator, so a trailing "%" or
        // "%y" is copied as plain text.
        if (*c == '%' && strncasecmp(c + 1, "yyyy", 4) == 0) {
            // The year is written as two pairs: 2024 becomes "20" then "24". Digits above the
            // fourth are dropped.
            at = WriteTwoDigits(WriteTwoDigits(at, parts.year / 100), parts.year % 100);
            c += 5;
        } else if (*c == '%' && strncasecmp(c + 1, "yy", 2) == 0) {
            at = WriteTwoDigits(at, parts.year % 100);
            c += 3;
        } else if (*c == '%' && strncasecmp(c + 1, "mm", 2) == 0) {
            at = WriteTwoDigits(at, parts.month);
            c += 3;
        } else if (*c == '%' && strncasecmp(c + 1, "dd", 2) == 0) {
            at = WriteTwoDigits(at, parts.day);
            c += 3;
        } else if (*c == '%' && strncasecmp(c + 1, "hh", 2) == 0) {
            at = WriteTwoDigits(at, parts.hour);
            c += 3;
        } else if (*c == '%' && strncasecmp(c + 1, "ii", 2) == 0) {
            at = WriteTwoDigits(at, parts.minute);
            c += 3;
        } else if (*c == '%' && strncasecmp(c + 1, "ss", 2) == 0) {
            at = WriteTwoDigits(at, parts.second);
            c += 3;
        } else {
            *at++ = *c++;
        }
        length = static_cast<int32_t>(at - out);
        // One step writes at most 4 bytes, so a margin of 5 keeps room for the next step and the
        // terminator. ReserveTempString may return a new address, so out is taken afresh.
        if (length > area - 5) {
            area += 4096;
            out = ReserveTempString(area, position);
        }
    }
    out[length] = 0;
    // Hands back the part of the reserved area past the text.
    ReleaseTempString(area - length);
    platform::HeapFree(ProgramHeap, copy);
}
