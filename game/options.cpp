#include "game/options.h"

#include <getopt.h>  // getopt_long

#include <cerrno>   // errno
#include <cstdlib>  // std::strtol
#include <cstring>  // strerror

#ifndef RH_VERSION
#define RH_VERSION "unknown"
#endif

namespace {

constexpr int kExitUsage = 2;
constexpr int kExitFailure = 1;

// Short options exist only for the two that take no thought: -h and -V.
constexpr char kShortOptions[] = "+hV";
enum : int { kFullScreen = 256, kWindowed, kScale };
constexpr long kMaxScale = 8;
const option kLongOptions[] = {
    {"fullscreen", no_argument, nullptr, kFullScreen},
    {"windowed", no_argument, nullptr, kWindowed},
    {"scale", required_argument, nullptr, kScale},
    {"help", no_argument, nullptr, 'h'},
    {"version", no_argument, nullptr, 'V'},
    {nullptr, 0, nullptr, 0},
};

constexpr char kUsage[] =
    "Usage: rockhail [OPTION]...\n"
    "A small arcade game: keep your jet above the water and shoot the rocks.\n"
    "Without an option the game asks at start-up whether to run full screen.\n"
    "\n"
    "      --fullscreen   start full screen without asking\n"
    "      --windowed     start in a window without asking\n"
    "      --scale=N      show the window N times as large (1 to 8); without it\n"
    "                     a high-density display shows it twice as large\n"
    "  -h, --help         show this help and the controls, then exit\n"
    "  -V, --version      show the version, then exit\n";

constexpr char kControls[] =
    "\n"
    "Controls:\n"
    "  start a round            Return, left mouse button, pad Start\n"
    "  thrust (climb)           Space, right mouse button, pad A or right trigger\n"
    "  fire every frame         Left Control, pad X\n"
    "  fire every 12th frame    Right Control, Right Shift, left mouse button, pad B\n"
    "  quit                     Escape, closing the window, pad Back\n";

const char* ProgramName(int argc, char** argv) {
    return argc > 0 && argv[0] && argv[0][0] ? argv[0] : "rockhail";
}

int BadUsage(FILE* err, const char* program, const char* what, const char* argument) {
    std::fprintf(err, "%s: %s '%s'\n", program, what, argument);
    std::fputs(kUsage, err);
    return kExitUsage;
}

// What getopt could not take. It says which option through optopt: 0 for an
// unknown long option, the value of a long option given an argument it does
// not take, or an unknown short letter, which may sit inside a group such as
// -xh and is then named alone.
int BadOption(FILE* err, const char* program, char** argv) {
    bool ours = optopt == 'h' || optopt == 'V' || optopt == kFullScreen || optopt == kWindowed ||
                optopt == kScale;
    if (optopt == 0 || ours) {
        const char* word = optind > 0 ? argv[optind - 1] : "";
        return BadUsage(err, program, "unknown or misused option", word);
    }
    char shortOption[3] = {'-', static_cast<char>(optopt), 0};
    return BadUsage(err, program, "unknown option", shortOption);
}

// A whole number from 1 to kMaxScale in plain digits; 0 for anything else.
int ScaleOf(const char* text) {
    if (text[0] < '0' || text[0] > '9') return 0;
    char* end = nullptr;
    long scale = std::strtol(text, &end, 10);
    if (*end != 0 || scale < 1 || scale > kMaxScale) return 0;
    return static_cast<int>(scale);
}

// What --help and --version printed must have reached their reader: a full
// disk or a closed pipe is a failure, said on `err`.
int Printed(FILE* out, FILE* err, const char* program) {
    errno = 0;
    if (std::fflush(out) == 0 && !std::ferror(out)) return 0;
    int cause = errno;
    std::fprintf(err, "%s: write error%s%s\n", program, cause ? ": " : "",
                 cause ? std::strerror(cause) : "");
    return kExitFailure;
}

}  // namespace

int ParseCommandLine(int argc, char** argv, Options* options, FILE* out, FILE* err) {
    const char* program = ProgramName(argc, argv);
    // Our own messages, and a fresh scan on every call (glibc starts over
    // with optind 0).
    opterr = 0;
    optind = 0;
    for (;;) {
        int choice = getopt_long(argc, argv, kShortOptions, kLongOptions, nullptr);
        if (choice == -1) break;
        switch (choice) {
            case kFullScreen:
                options->display = DisplayChoice::FullScreen;
                break;
            case kWindowed:
                options->display = DisplayChoice::Windowed;
                break;
            case kScale:
                options->scale = ScaleOf(optarg);
                if (options->scale == 0) {
                    return BadUsage(err, program, "the scale must be 1 to 8, not", optarg);
                }
                break;
            case 'h':
                std::fputs(kUsage, out);
                std::fputs(kControls, out);
                return Printed(out, err, program);
            case 'V':
                std::fprintf(out, "rockhail %s\n", RH_VERSION);
                return Printed(out, err, program);
            default:
                return BadOption(err, program, argv);
        }
    }
    if (optind < argc) return BadUsage(err, program, "unexpected argument", argv[optind]);
    return -1;
}
