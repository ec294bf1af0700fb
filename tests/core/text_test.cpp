/*
 * Tests the temporary text buffer and the string heap. An expression is built by appending at
 * TempStringPosition. AssignTempString copies the text from a start position to the current one
 * into a heap string and moves the position back. AssignString copies a value in, or frees the
 * string when given null, and returns the length plus one. FormatInteger, GetDirectoryPart and
 * GetProgramFileName write at a start position and advance it. FreeStructureStrings frees string
 * fields named by a layout table.
 */
#include <string>

#include "runtime/core/text.h"
#include "tests/runtime_fixture.h"

namespace {

using TextTest = RuntimeTest;

TEST_F(TextTest, AppendingGrowsTheBufferAndKeepsItsContents) {
    EXPECT_EQ(TempStringCapacity(), 16);
    AppendTempString("abc");
    AppendTempString("01234567890123456789");
    // 3 + 20 = 23 bytes are needed against a capacity of 16, so the buffer grows to 23 + 16384.
    EXPECT_EQ(TempStringCapacity(), 3 + 20 + 16384);
    EXPECT_EQ(TempStringPosition, 23);
    EXPECT_STREQ(TempStringBuffer, "abc01234567890123456789");
    // A null text appends nothing.
    AppendTempString(nullptr);
    EXPECT_EQ(TempStringPosition, 23);
}

TEST_F(TextTest, ExpressionsAreAssignedAndThePositionReturns) {
    char* line = nullptr;
    int32_t start = TempStringPosition;
    AppendTempString("Score: ");
    FormatInteger(-120, TempStringPosition);
    AssignTempString(&line, start);
    EXPECT_STREQ(line, "Score: -120");
    // The position returns to the start, so the buffer space is reused by the next expression.
    EXPECT_EQ(TempStringPosition, start);
    // An empty expression gives an empty text, not none.
    AssignTempString(&line, TempStringPosition);
    ASSERT_NE(line, nullptr);
    EXPECT_STREQ(line, "");
    EXPECT_EQ(AssignString(&line, "hello"), 6);
    EXPECT_STREQ(line, "hello");
    // Assigning a string to itself keeps its value.
    EXPECT_EQ(AssignString(&line, line), 6);
    EXPECT_STREQ(line, "hello");
    // Null frees the string and leaves the variable null, returning 1, and a second null is
    // harmless.
    EXPECT_EQ(AssignString(&line, nullptr), 1);
    EXPECT_EQ(line, nullptr);
    EXPECT_EQ(AssignString(&line, nullptr), 1);
    EXPECT_EQ(line, nullptr);
}

// The source points into the variable's own value. The whole text has 36 characters, so from 1
// returns 36 and from 36 returns 1 with empty text.
TEST_F(TextTest, AVariableTakesAPartOfItsOwnValue) {
    const std::string whole = "abcdefghijklmnopqrstuvwxyz0123456789";
    for (size_t from : {size_t{1}, size_t{3}, whole.size() - 1, whole.size()}) {
        SCOPED_TRACE(from);
        char* value = nullptr;
        AssignString(&value, whole.c_str());
        EXPECT_EQ(AssignString(&value, value + from),
                  static_cast<int32_t>(whole.size() - from + 1));
        EXPECT_EQ(std::string(value), whole.substr(from));
        AssignString(&value, nullptr);
    }
}

TEST_F(TextTest, FormatInteger) {
    struct Case {
        int32_t value;
        const char* text;
    } cases[] = {
        {-120, "-120"}, {0, "0"}, {7, "7"}, {INT32_MAX, "2147483647"}, {INT32_MIN, "-2147483648"}};
    for (const Case& c : cases) {
        int32_t start = TempStringPosition;
        FormatInteger(c.value, start);
        EXPECT_STREQ(TempStringBuffer + start, c.text);
        EXPECT_EQ(TempStringPosition, start + static_cast<int32_t>(std::string(c.text).size()));
        // Rewinds the position so each case starts from the same place.
        TempStringPosition = start;
    }
}

// The result keeps everything up to the last slash or backslash and drops a leading quote. Nothing
// from a | on is searched, so C:/dir/x|y/z gives C:/dir/. No separator, or a null path, gives an
// empty result.
TEST_F(TextTest, GetDirectoryPart) {
    struct Case {
        const char* path;
        const char* directory;
    } cases[] = {
        {"C:\\Games\\x.exe", "C:\\Games\\"}, {"\"C:\\Games\\x.exe\"", "C:\\Games\\"}, {"x.exe", ""},
        {"C:/dir/x|y/z", "C:/dir/"},         {"/usr/games/rockhail", "/usr/games/"},  {nullptr, ""},
    };
    for (const Case& c : cases) {
        int32_t start = TempStringPosition;
        GetDirectoryPart(c.path, start);
        EXPECT_STREQ(TempStringBuffer + start, c.directory) << (c.path ? c.path : "(none)");
        EXPECT_EQ(TempStringPosition,
                  start + static_cast<int32_t>(std::string(c.directory).size()));
        TempStringPosition = start;
    }
}

TEST_F(TextTest, ProgramFileNameAndItsDirectoryInPlace) {
    int32_t start = TempStringPosition;
    GetProgramFileName(start);
    std::string path(TempStringBuffer + start);
    EXPECT_EQ(TempStringPosition, start + static_cast<int32_t>(path.size()));
    // The running test program's own path must contain core_tests.
    ASSERT_NE(path.find("core_tests"), std::string::npos);
    // The directory is a prefix of the path: written over it where it stands.
    GetDirectoryPart(TempStringBuffer + start, start);
    EXPECT_EQ(std::string(TempStringBuffer + start), path.substr(0, path.rfind('/') + 1));
}

TEST_F(TextTest, FreeStructureStringsFreesEveryNamedFieldIncludingArrays) {
    struct Inner {
        char* a;
        int n;
        char* b;
    };
    struct Outer {
        char* name;
        Inner items[3];
        char* unused;
    };
    // The inner layout lists a and b but not n, so n is never treated as a string.
    static const intptr_t innerLayout[] = {offsetof(Inner, a), offsetof(Inner, b), LayoutEnd};
    // An array entry is LayoutArray followed by the count, the offset, the element size and the
    // element's own layout. LayoutEnd closes the table, and unused is not listed.
    static const intptr_t outerLayout[] = {offsetof(Outer, name),
                                           LayoutArray,
                                           3,
                                           offsetof(Outer, items),
                                           sizeof(Inner),
                                           reinterpret_cast<intptr_t>(innerLayout),
                                           LayoutEnd};
    size_t before = platform::HeapBlockCount(StringHeap);
    Outer o{};
    AssignString(&o.name, "n");
    for (Inner& i : o.items) {
        AssignString(&i.a, "a");
        AssignString(&i.b, "b");
    }
    AssignString(&o.items[1].b, nullptr);  // a field holding none is skipped
    // name plus three a and three b makes 7 strings, and one was freed again, leaving 6 blocks.
    EXPECT_EQ(platform::HeapBlockCount(StringHeap), before + 6);
    FreeStructureStrings(&o, outerLayout);
    EXPECT_EQ(platform::HeapBlockCount(StringHeap), before);
}

}  // namespace
