/// \file
/// date: dates as signed 32-bit seconds of the wall clock, and their text.
///
/// A date counts the seconds from 1970-01-01 00:00:00 to a wall-clock time as
/// a UTC clock would, with no zone or daylight saving; -1 stands for an invalid
/// date. A difference of two dates is itself a date near the epoch, so a
/// remaining time formats as minutes and seconds. Depends on: text (the
/// temporary buffer), lifecycle (ProgramHeap), platform/system/system.h (local time).
#pragma once

#include <cstdint>

/// The date of a wall-clock time: year, month 1-12, day 1-31, hour 0-23,
/// minute and second 0-59. -1 for an impossible combination or one outside
/// 32-bit seconds.
int32_t MakeDate(int32_t year, int32_t month, int32_t day, int32_t hour, int32_t minute,
                 int32_t second);
/// The local wall clock's date now.
int32_t CurrentDate();

/// \name The components of a date
/// Year, month (1-12), day (1-31), hour, minute and second; 0 for a date
/// below 0, which does not break down.
///@{
int32_t DateYear(int32_t date);  ///< a component of the date
int32_t DateMonth(int32_t date);
int32_t DateDay(int32_t date);
int32_t DateHour(int32_t date);
int32_t DateMinute(int32_t date);
int32_t DateSecond(int32_t date);
///@}

/// Writes the mask with its tokens replaced (%yyyy, %yy, %mm, %dd, %hh, %ii,
/// %ss, any letter case) into the temporary buffer at `position`, leaving
/// TempStringPosition just after the text.
void FormatDateText(const char* mask, int32_t date, int32_t position);
