/*
 * Tests the date routines, where a date is a signed 32-bit count of seconds from 1970-01-01 00:00.
 * FormatDateText writes a date into the shared temporary text buffer through a mask of % tokens.
 * MakeDate builds a date from calendar parts and checks them. DateYear to DateSecond break a date
 * back into its parts, and CurrentDate reads the headless wall clock. Each formatting check goes
 * through Format, which also checks how far TempStringPosition moved.
 */
#include <array>
#include <string>

#include "runtime/core/date.h"
#include "runtime/core/text.h"
#include "tests/runtime_fixture.h"

namespace {

using DateTest = RuntimeTest;

// Returns what FormatDateText wrote from the current temporary position, and checks that the
// position moved forward by exactly the length of that text.
std::string Format(const char* mask, int32_t date) {
    int32_t start = TempStringPosition;
    FormatDateText(mask, date, start);
    std::string text(TempStringBuffer + start);
    EXPECT_EQ(TempStringPosition, start + static_cast<int32_t>(text.size()));
    return text;
}

// Token letters match in either case. An unknown token or a lone % is copied as it stands. In %%ii
// the first % starts no token and is copied, then %ii formats 61 as 01. A null mask gives empty
// text, and negative dates give zeros in every field. The 2008 case adds 13 hours to 1204243200,
// which MakeDate gives for 2008-02-29 00:00.
TEST_F(DateTest, FormatsEveryTokenInAnyCase) {
    struct Case {
        const char* mask;
        int32_t date;
        const char* text;
    } cases[] = {
        {"%ii:%ss", 75, "01:15"},
        {"%ii:%ss", 0, "00:00"},
        {"%ii:%ss", -5, "00:00"},  // a negative remaining time
        {"%hh:%ii:%ss", 3661, "01:01:01"},
        {"%dd/%mm/%yyyy", 0, "01/01/1970"},
        {"%yy", 0, "70"},
        {"%II:%Ss", 75, "01:15"},
        {"%YYYY-%mM-%Dd %hH", 1204243200 + 13 * 3600, "2008-02-29 13"},
        {"%yy", 1167609600, "07"},  // 2007
        {"100%", 0, "100%"},
        {"%x", 0, "%x"},
        {"%%ii", 61, "%01"},
        {"", 0, ""},
        {nullptr, 0, ""},
        {"%yyyy %yy", -1, "0000 00"},
    };
    for (const Case& c : cases) EXPECT_EQ(Format(c.mask, c.date), c.text) << c.mask;
}

// A 5000-character mask overflows the buffer's starting room, so the output area has to grow and
// the whole mask must still come out followed by 59.
TEST_F(DateTest, LongMasksGrowTheOutputAreaAndComeOutWhole) {
    std::string mask(5000, 'a');
    mask += "%ss";
    std::string text = Format(mask.c_str(), 59);
    EXPECT_EQ(text, std::string(5000, 'a') + "59");
    // A mask that lies in the temporary buffer itself survives the buffer
    // being reallocated under it: the mask ends just short of the buffer's
    // end, so the room for the text makes the buffer grow.
    const int32_t capacity = TempStringCapacity();
    // The 9-character mask placed here ends at capacity - 7, and it fits without growth. The
    // 7-character text "T=02:10" plus its terminator does not fit after it.
    const int32_t start = capacity - 16;
    ReserveTempString(0, start);
    AppendTempString("T=%ii:%ss");
    const int32_t maskEnd = TempStringPosition;
    // If the mask itself had grown the buffer, the call below would not reallocate under its own
    // mask, and the test would prove nothing.
    ASSERT_EQ(TempStringCapacity(), capacity);
    // The mask points into the very buffer that grows. 130 seconds is 2 minutes and 10 seconds.
    FormatDateText(TempStringBuffer + start, 130, maskEnd);
    EXPECT_GT(TempStringCapacity(), capacity);
    EXPECT_STREQ(TempStringBuffer + maskEnd, "T=02:10");
}

// MakeDate returns -1 for out-of-range months, days past the end of a month, hour 24, minute 60, a
// negative second and year 0. It also returns -1 for a moment that does not fit in 32 bits. The
// leap cases are 2008 and 2000 but not 2007 or 1900, and 1901-12-13 20:45:52 is exactly INT32_MIN.
TEST_F(DateTest, MakeDateValidatesAndCounts) {
    struct Case {
        int32_t y, mo, d, h, mi, s;
        int32_t date;
    } cases[] = {
        {1970, 1, 1, 1, 0, 0, 3600},        {1970, 1, 1, 0, 0, 0, 0},
        {2007, 2, 29, 0, 0, 0, -1},         {2008, 2, 29, 0, 0, 0, 1204243200},
        {2000, 2, 29, 0, 0, 0, 951782400},  {1900, 2, 29, 0, 0, 0, -1},
        {2026, 4, 31, 0, 0, 0, -1},         {2026, 6, 31, 0, 0, 0, -1},
        {2026, 2, 30, 0, 0, 0, -1},         {2026, 13, 1, 0, 0, 0, -1},
        {2026, 0, 1, 0, 0, 0, -1},          {2026, 1, 0, 0, 0, 0, -1},
        {2026, 1, 1, 24, 0, 0, -1},         {2026, 1, 1, 0, 60, 0, -1},
        {2026, 1, 1, 0, 0, -1, -1},         {0, 1, 1, 0, 0, 0, -1},
        {2038, 1, 19, 3, 14, 7, INT32_MAX}, {2038, 1, 19, 3, 14, 8, -1},  // past 32-bit seconds
        {1969, 12, 31, 23, 59, 58, -2},     {1901, 12, 13, 20, 45, 52, INT32_MIN},
        {1901, 12, 13, 20, 45, 51, -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MakeDate(c.y, c.mo, c.d, c.h, c.mi, c.s), c.date)
            << c.y << "-" << c.mo << "-" << c.d << " " << c.h << ":" << c.mi << ":" << c.s;
}

// Any date below zero breaks down to all-zero parts rather than to a calendar time before 1970.
TEST_F(DateTest, BreakdownInvertsMakeDateAndIsZeroBelowZero) {
    using Parts = std::array<int32_t, 6>;  // year, month, day, hour, minute, second
    struct Case {
        int32_t date;
        Parts parts;
    } cases[] = {
        {MakeDate(2026, 12, 12, 14, 55, 9), {2026, 12, 12, 14, 55, 9}},
        {-1, {}},
        {-3600, {}},
        {INT32_MIN, {}},
    };
    for (const Case& c : cases) {
        const int32_t d = c.date;
        EXPECT_EQ((Parts{DateYear(d), DateMonth(d), DateDay(d), DateHour(d), DateMinute(d),
                         DateSecond(d)}),
                  c.parts)
            << d;
    }
    // Every day from 1970 to 2038 round-trips.
    for (int32_t day = 0; day < 24855; ++day) {
        // The last day, 24854, gives 2147385600 + 43210 = 2147428810, still below INT32_MAX. The
        // 43210-second offset (12:00:10) puts each sample at midday, with a nonzero hour and
        // second.
        int32_t d = day * 86400 + 43210;
        ASSERT_EQ(MakeDate(DateYear(d), DateMonth(d), DateDay(d), DateHour(d), DateMinute(d),
                           DateSecond(d)),
                  d);
    }
}

TEST_F(DateTest, CurrentDateReadsTheLocalWallClock) {
    // The milliseconds field (999) is dropped, so CurrentDate gives whole seconds of local time.
    headless::SetLocalTime({2026, 12, 12, 14, 55, 9, 999});
    EXPECT_EQ(CurrentDate(), MakeDate(2026, 12, 12, 14, 55, 9));
    // The round clock of the game: a difference of dates formats as minutes.
    int32_t endTime = CurrentDate() + 120;
    // 45000 ms is 45 s, which leaves 120 - 45 = 75 seconds, formatted as 01:15.
    headless::AdvanceClocks(45000);
    EXPECT_EQ(Format("%ii:%ss", endTime - CurrentDate()), "01:15");
}

}  // namespace
