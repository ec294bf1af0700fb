// The command line: each option, their mix, and what is refused, with what
// goes to standard output and standard error and the exit code; and the
// display answer given ahead, which skips the start-up question.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "game/options.h"
#include "tests/game/game_fixture.h"

namespace {

// A stream in memory whose text can be read back.
class Capture {
  public:
    // open_memstream keeps text_ and size_ pointing at a growing buffer that it updates on each
    // flush or close, so both are read only after a flush.
    Capture() { stream_ = open_memstream(&text_, &size_); }
    // The stream is closed before the buffer is freed, because until fclose the stream may still
    // write into text_ and update it.
    ~Capture() {
        std::fclose(stream_);
        std::free(text_);
    }
    FILE* stream() { return stream_; }
    // Flushing first makes text_ and size_ cover everything written so far; the returned string is
    // a copy, so later writes do not change it.
    std::string Text() {
        std::fflush(stream_);
        return std::string(text_, size_);
    }

  private:
    char* text_ = nullptr;
    size_t size_ = 0;
    FILE* stream_;
};

struct Parsed {
    int code;
    DisplayChoice display;
    int scale;
    std::string out;
    std::string err;
};

// The words are taken by value so their strings stay writable and alive through the call; argv[0]
// is the program name and argv ends with a null pointer, as main would receive it. The exit code,
// the chosen display and scale, and both streams' text come back together.
Parsed Parse(std::vector<std::string> words) {
    words.insert(words.begin(), "rockhail");
    std::vector<char*> argv;
    // No word is added after this loop, so the pointers into the strings stay valid until the
    // parser returns.
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    Options options;
    Capture out, err;
    int code = ParseCommandLine(static_cast<int>(words.size()), argv.data(), &options, out.stream(),
                                err.stream());
    return Parsed{code, options.display, options.scale, out.Text(), err.Text()};
}

// The scale defaults to 0, which is what every case that gives no --scale expects from the parser.
struct RunCase {
    std::vector<std::string> words;
    DisplayChoice display;
    int scale = 0;
};

class RunOptionsTest : public ::testing::TestWithParam<RunCase> {};

// A code of -1 means parsing succeeded and the game should start, with nothing printed on either
// stream.
TEST_P(RunOptionsTest, RunTheGameSilently) {
    Parsed parsed = Parse(GetParam().words);
    EXPECT_EQ(parsed.code, -1);
    EXPECT_EQ(parsed.display, GetParam().display);
    EXPECT_EQ(parsed.scale, GetParam().scale);
    EXPECT_EQ(parsed.out, "");
    EXPECT_EQ(parsed.err, "");
}

INSTANTIATE_TEST_SUITE_P(
    Words, RunOptionsTest,
    ::testing::Values(RunCase{{}, DisplayChoice::Ask},
                      RunCase{{"--fullscreen"}, DisplayChoice::FullScreen},
                      RunCase{{"--windowed"}, DisplayChoice::Windowed},
                      // Unambiguous abbreviations, as with every GNU program.
                      RunCase{{"--full"}, DisplayChoice::FullScreen},
                      RunCase{{"--win"}, DisplayChoice::Windowed},
                      // The last answer given counts.
                      RunCase{{"--fullscreen", "--windowed"}, DisplayChoice::Windowed},
                      RunCase{{"--windowed", "--fullscreen"}, DisplayChoice::FullScreen},
                      RunCase{{"--windowed", "--"}, DisplayChoice::Windowed},
                      RunCase{{"--scale", "3"}, DisplayChoice::Ask, 3},
                      RunCase{{"--windowed", "--scale=1"}, DisplayChoice::Windowed, 1},
                      RunCase{{"--sc=8", "--fullscreen"}, DisplayChoice::FullScreen, 8},
                      RunCase{{"--scale=2", "--scale=4"}, DisplayChoice::Ask, 4}));

// Help is placed after a valid option and before an invalid one: it still exits with 0 and prints
// nothing to standard error, so the later --bogus is never reported.
TEST(OptionsTest, HelpShowsTheUsageAndTheControls) {
    for (const char* word : {"--help", "-h", "--he"}) {
        Parsed parsed = Parse({"--windowed", word, "--bogus"});
        EXPECT_EQ(parsed.code, 0) << word;
        EXPECT_EQ(parsed.err, "") << word;
        // rfind starting at position 0 can only match at the start, so this checks that the output
        // begins with the usage line.
        EXPECT_EQ(parsed.out.rfind("Usage: rockhail [OPTION]...\n", 0), 0u) << parsed.out;
        for (const char* line : {"--fullscreen", "--windowed", "--scale=N", "--version",
                                 "Controls:", "Return, left mouse button, pad Start",
                                 "Space, right mouse button, pad A or right trigger",
                                 "Left Control, pad X", "Escape, closing the window, pad Back"}) {
            EXPECT_NE(parsed.out.find(line), std::string::npos) << line;
        }
    }
}

TEST(OptionsTest, VersionShowsTheVersion) {
    for (const char* word : {"--version", "-V"}) {
        Parsed parsed = Parse({word});
        EXPECT_EQ(parsed.code, 0);
        EXPECT_EQ(parsed.out, "rockhail " RH_TEST_VERSION "\n");
        EXPECT_EQ(parsed.err, "");
    }
}

// Every write to /dev/full fails with "no space left", so help and version must report the write
// error on standard error and exit with 1 instead of 0.
TEST(OptionsTest, OutputThatCannotBeWrittenIsAFailure) {
    for (const char* word : {"--help", "--version"}) {
        FILE* full = std::fopen("/dev/full", "w");
        ASSERT_NE(full, nullptr);
        std::string program = "rockhail", option = word;
        char* argv[] = {program.data(), option.data(), nullptr};
        Options options;
        Capture err;
        EXPECT_EQ(ParseCommandLine(2, argv, &options, full, err.stream()), 1) << word;
        EXPECT_EQ(err.Text(), "rockhail: write error: No space left on device\n") << word;
        std::fclose(full);
    }
}

struct BadCase {
    std::vector<std::string> words;
    const char* complaint;
};

class BadOptionsTest : public ::testing::TestWithParam<BadCase> {};

// Only the first line of standard error is compared with the complaint; the usage text may follow
// anywhere after it. If there is no newline, find returns npos, npos + 1 wraps to 0 and first is
// empty, so the check fails without an out-of-range error.
TEST_P(BadOptionsTest, ShowTheUsageOnErrorAndExit2) {
    Parsed parsed = Parse(GetParam().words);
    EXPECT_EQ(parsed.code, 2);
    EXPECT_EQ(parsed.out, "");
    std::string first = parsed.err.substr(0, parsed.err.find('\n') + 1);
    EXPECT_EQ(first, std::string("rockhail: ") + GetParam().complaint + "\n");
    EXPECT_NE(parsed.err.find("Usage: rockhail [OPTION]...\n"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(
    Words, BadOptionsTest,
    ::testing::Values(BadCase{{"--bogus"}, "unknown or misused option '--bogus'"},
                      BadCase{{"-x"}, "unknown option '-x'"},
                      // Inside a group, before a good option.
                      BadCase{{"-xh"}, "unknown option '-x'"},
                      // The bad letter is named, not the word before it.
                      BadCase{{"--windowed", "-xh"}, "unknown option '-x'"},
                      BadCase{{"--help=x"}, "unknown or misused option '--help=x'"},
                      BadCase{{"--windowed=yes"}, "unknown or misused option '--windowed=yes'"},
                      // A longer word is no abbreviation.
                      BadCase{{"--fullscreenx"}, "unknown or misused option '--fullscreenx'"},
                      BadCase{{"windowed"}, "unexpected argument 'windowed'"},
                      BadCase{{"--windowed", "--", "--help"}, "unexpected argument '--help'"},
                      BadCase{{"-"}, "unexpected argument '-'"},
                      BadCase{{"--scale=0"}, "the scale must be 1 to 8, not '0'"},
                      BadCase{{"--scale", "9"}, "the scale must be 1 to 8, not '9'"},
                      BadCase{{"--scale=2x"}, "the scale must be 1 to 8, not '2x'"},
                      BadCase{{"--scale=-2"}, "the scale must be 1 to 8, not '-2'"},
                      BadCase{{"--scale= 2"}, "the scale must be 1 to 8, not ' 2'"},
                      BadCase{{"--scale="}, "the scale must be 1 to 8, not ''"},
                      BadCase{{"--scale"}, "unknown or misused option '--scale'"}));

// The answer given ahead: no question, and the screen it names.
using DisplayChoiceTest = GameTest;

// Giving the answer in advance opens the game window directly: no message box is shown and no
// full-screen window is created.
TEST_F(DisplayChoiceTest, WindowedOpensTheGameWindowWithoutAsking) {
    ASSERT_TRUE(StartGame(DisplayChoice::Windowed));
    EXPECT_EQ(headless::MessageBoxCount(), 0);
    EXPECT_NE(WindowHandleOf(kGameWindow), 0);
    EXPECT_EQ(ScreenIsWindowed(), 1);
    EXPECT_EQ(headless::FullScreen().window, 0);
}

TEST_F(DisplayChoiceTest, FullScreenOpensTheFullScreenWithoutAsking) {
    // An answer left in the queue would say No: it is never asked for.
    headless::QueueMessageBoxAnswer(kAnswerNo);
    ASSERT_TRUE(StartGame(DisplayChoice::FullScreen));
    EXPECT_EQ(headless::MessageBoxCount(), 0);
    EXPECT_NE(headless::FullScreen().window, 0);
    EXPECT_EQ(ScreenIsWindowed(), 0);
    EXPECT_EQ(WindowHandleOf(kGameWindow), 0);
}

}  // namespace
