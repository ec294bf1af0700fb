// catcher_test: the game played frame by frame on the headless backend, on
// desktops of four pixel formats: the keys and the pad move the cup, a gem
// that meets it is caught and rings the chime, one that falls past is missed,
// the picture shows the cup and the score, and Escape quits.
#include <rockhail/headless.h>

#include <cstdio>
#include <vector>

#include "catcher.h"

namespace {

int failures = 0;

#define CHECK(condition)                                                                 \
    do {                                                                                 \
        if (!(condition)) {                                                              \
            std::fprintf(stderr, "%s:%d: failed: %s\n", __FILE__, __LINE__, #condition); \
            ++failures;                                                                  \
        }                                                                                \
    } while (0)

void Frames(int count) {
    for (int i = 0; i < count; ++i) CHECK(CatcherFrame());
}

bool AnySound(const std::vector<int16_t>& samples) {
    for (int16_t sample : samples) {
        if (sample != 0) return true;
    }
    return false;
}

// Whether the window shows the colour anywhere in the rectangle.
bool Shows(const headless::Picture& picture, int x0, int y0, int x1, int y1, uint32_t colour) {
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            if (picture.Colour(x, y) == colour) return true;
        }
    }
    return false;
}

void Play(int32_t desktopFormat) {
    std::fprintf(stderr, "desktop format %d\n", desktopFormat);
    headless::Reset();
    CHECK(headless::SetDesktopPixelFormat(desktopFormat));
    StartProgram();
    CHECK(StartCatcher(false));

    // The picture: what the frame before the last one drew.
    Frames(2);
    headless::Picture picture = headless::WindowPicture(WindowHandleOf(kCatcherWindow));
    CHECK(picture.width == kCatcherWidth && picture.height == kCatcherHeight);
    CHECK(picture.Colour(catcher.cupX + 16, catcher.cupY + 10) == kCupColour);  // its bottom
    CHECK(picture.Colour(catcher.cupX + 16, catcher.cupY + 2) != kCupColour);   // its inside
    CHECK(Shows(picture, 4, 4, 200, 20, kTextColour));                          // the score

    // Four pixels a frame, by key and by the pad's cross.
    int32_t start = catcher.cupX;
    headless::PressKey(KeyRight);
    Frames(5);
    CHECK(catcher.cupX == start + 20);
    headless::ReleaseKey(KeyRight);
    headless::PressPadButton(0, platform::PadButton::DpadLeft);
    Frames(10);
    CHECK(catcher.cupX == start - 20);
    headless::ReleasePadButton(0, platform::PadButton::DpadLeft);
    Frames(1);
    CHECK(catcher.cupX == start - 20);

    // A gem right above the cup falls in: caught, with the chime.
    CHECK(!AnySound(headless::MixFrames(2205)));
    catcher.gemX = catcher.cupX + 11;
    catcher.gemY = catcher.cupY - 10;
    for (int i = 0; i < 20 && catcher.caught == 0; ++i) Frames(1);
    CHECK(catcher.caught == 1 && catcher.missed == 0);
    CHECK(AnySound(headless::MixFrames(2205)));

    // One beside the cup falls past it.
    catcher.gemX = catcher.cupX > 100 ? 0 : kCatcherWidth - 10;
    catcher.gemY = kCatcherHeight - 12;
    Frames(6);
    CHECK(catcher.caught == 1 && catcher.missed == 1);

    headless::PressKey(KeyEscape);
    CHECK(!CatcherFrame());
    EndProgram();
    EndProcessHeaps();
}

}  // namespace

int main() {
    // 16 bits 5-5-5 and 5-6-5, 32 bits with red low and high.
    for (int32_t format : {2, 3, 6, 7}) Play(format);
    headless::Reset();
    if (failures) std::fprintf(stderr, "%d checks failed\n", failures);
    return failures ? 1 : 0;
}
