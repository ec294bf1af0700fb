// e2e_drawing_check: a sample screen of texts, boxes, lines and points on a
// real display, looked at from outside by drawing_check.sh.
//
// Usage: e2e_drawing_check
// Opens a 640x400 windowed screen and draws the same picture every frame:
// texts in several colours, opaque and transparent, filled and outline boxes,
// an inverted box, lines in every direction, a row of points, and a water
// band with its line as the game draws it. It prints where each text went
// ("text NAME X Y WIDTH"), then "presenting" once the picture is shown, and
// "done" when Escape or closing the window ends it; after a minute it gives
// up (exit code 1).
#include <cstdint>
#include <cstdio>  // printf

#include "platform/system/system.h"   // TickCount
#include "runtime/core/lifecycle.h"   // StartProgram, EndProgram
#include "runtime/drawing/drawing.h"  // what is checked
#include "runtime/input/input.h"      // Escape
#include "runtime/screen/screen.h"    // the windowed screen
#include "runtime/screen/sprite.h"    // FillScreen
#include "runtime/window/window.h"    // the window, its events

namespace {

constexpr const char* kTitle = "Rockhail Drawing Check";
constexpr uint32_t kTimeLimitMilliseconds = 60000;
constexpr uint32_t kGameWindowFlags = 0xC80001;  // caption, system menu, centred

constexpr uint32_t Colour(uint32_t red, uint32_t green, uint32_t blue) {
    return red + green * 256 + blue * 65536;
}

constexpr uint32_t kBlack = Colour(0, 0, 0);
constexpr uint32_t kWhite = Colour(255, 255, 255);
constexpr uint32_t kRed = Colour(255, 0, 0);
constexpr uint32_t kGreen = Colour(0, 255, 0);
constexpr uint32_t kBlue = Colour(0, 0, 255);
constexpr uint32_t kYellow = Colour(255, 255, 0);
constexpr uint32_t kGrey = Colour(128, 128, 128);

struct Text {
    const char* name;
    int32_t x;  // -1: centred
    int32_t y;
    const char* text;
    uint32_t colour;
    uint32_t background;
    bool transparent;
};

constexpr Text kTexts[] = {
    {"title", -1, 8, "Rockhail drawing check", kWhite, kBlack, false},
    {"red", 20, 40, "Red on black", kRed, kBlack, false},
    {"green", 200, 40, "Green on blue", kGreen, kBlue, false},
    {"yellow", 400, 40, "Yellow on white", kYellow, kWhite, false},
    {"clear", 430, 110, "Transparent over grey", kWhite, kRed, true},
    {"warning", -1, 300, "WARNING!", Colour(300, 20, 20), kBlack, true},
};

bool said = false;

void DrawSample() {
    FillScreen(kBlack);
    if (BeginDrawing(GetScreenOutput()) == 0) return;

    // The grey panel behind the transparent text, and the water band.
    SetDrawingColor(kGrey);
    DrawRect(420, 100, 200, 40, kGrey);
    DrawRect(0, 350, 640, 50, Colour(20, 20, 70));
    DrawLine(0, 350, 640, 1, Colour(50, 50, 100));

    for (const Text& text : kTexts) {
        SetDrawingMode(text.transparent ? DrawingTransparent : 0);
        int32_t width = MeasureString(text.text);
        int32_t x = text.x >= 0 ? text.x : (640 - width) / 2;
        int32_t end = DrawString(x, text.y, text.text, text.colour, text.background);
        if (!said) std::printf("text %s %d %d %d\n", text.name, x, text.y, end - x);
    }
    SetDrawingMode(0);

    // Boxes: filled in their own colour, filled in the front colour, hollow.
    DrawRect(20, 100, 80, 60, kRed);
    SetDrawingColor(kBlue);
    DrawRect(120, 100, 80, 60, kBlue);
    SetDrawingMode(DrawingOutline);
    DrawRect(220, 100, 80, 60, kGreen);
    // Inverted across the red box, the black gap and the blue box.
    SetDrawingMode(DrawingInvert);
    DrawRect(60, 140, 80, 40, kWhite);
    SetDrawingMode(0);

    // Lines in every direction from one centre, and a horizontal one.
    for (int32_t i = 0; i < 8; ++i) {
        static constexpr int32_t kDx[] = {60, 42, 0, -42, -60, -42, 0, 42};
        static constexpr int32_t kDy[] = {0, 42, 60, 42, 0, -42, -60, -42};
        DrawLine(520, 240, kDx[i], kDy[i], i % 2 ? kYellow : kWhite);
    }
    DrawLine(20, 210, 400, 0, kWhite);

    // Points: a row of every other pixel, and a square of 10 x 10 points.
    for (int32_t x = 20; x < 420; x += 2) DrawPoint(x, 230, kGreen);
    for (int32_t y = 250; y < 260; ++y)
        for (int32_t x = 20; x < 30; ++x) DrawPoint(x, y, kYellow);
    // Text right after points: drawn as before them.
    DrawString(40, 250, "after points", kWhite, kBlue);
    EndDrawing();
    if (!said) std::fflush(stdout);
    said = true;
}

int End(int code) {
    EndProgram();
    EndProcessHeaps();
    return code;
}

}  // namespace

int main() {
    StartProgram();
    if (InitScreenLibrary() == 0 || OpenKeyboard() == 0) {
        std::printf("start failed\n");
        return End(1);
    }
    if (OpenWindow(0, 0, 0, 640, 400, kTitle, kGameWindowFlags) == 0 ||
        OpenWindowedScreen(WindowHandleOf(0), 0, 0, 640, 400, 0, 0, 0) == 0) {
        std::printf("OpenWindowedScreen failed\n");
        return End(1);
    }
    uint32_t start = platform::TickCount();
    int32_t presents = 0;
    int code = 1;
    while (platform::TickCount() - start < kTimeLimitMilliseconds) {
        if (PollWindowEvent() == WindowClosedEvent) {
            code = 0;
            break;
        }
        PresentFrame();
        if (++presents == 2) {
            std::printf("presenting\n");
            std::fflush(stdout);
        }
        DrawSample();
        if (ScreenHasFocus()) {
            ReadKeyboard();
            if (IsKeyDown(KeyEscape)) {
                code = 0;
                break;
            }
        }
        if (PollWindowEvent() == WindowClosedEvent) {
            code = 0;
            break;
        }
    }
    std::printf(code == 0 ? "done\n" : "timed out\n");
    return End(code);
}
