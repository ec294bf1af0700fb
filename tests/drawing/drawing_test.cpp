// The drawing library on the screen's back buffer and on a sprite, on full
// screens of every desktop format of the headless backend.
#include <gtest/gtest.h>

#include <algorithm>  // count, min, max
#include <bit>        // countr_zero, popcount
#include <cstdint>
#include <ostream>
#include <string>
#include <utility>  // pair
#include <vector>

#include "platform/display/display.h"
#include "platform/gdi/gdi.h"
#include "runtime/drawing/drawing.h"
#include "runtime/drawing/drawing_output.h"
#include "runtime/screen/screen.h"
#include "runtime/screen/sprite.h"
#include "tests/screen/sprite_fixture.h"

namespace {

// Each with a red byte of its own: on a palette surface the red byte is the
// index, and these must stay apart there too.
constexpr uint32_t kRed = 0x0000FF;
constexpr uint32_t kGreen = 0x00FF01;
constexpr uint32_t kBlue = 0xFF0002;
constexpr uint32_t kWhite = 0xFFFFFE;
constexpr uint32_t kYellow = 0x00FFFD;

constexpr intptr_t kSprite = 1;
constexpr int32_t kSpriteWidth = 96;
constexpr int32_t kSpriteHeight = 40;

struct Target {
    int32_t format;  // desktop format code, 1 to 7
    bool sprite;     // a sprite, or the screen's back buffer
};

void PrintTo(const Target& target, std::ostream* out) {
    *out << (target.sprite ? "sprite" : "screen") << " of format " << target.format;
}

std::string TargetName(const ::testing::TestParamInfo<Target>& info) {
    return (info.param.sprite ? "Sprite" : "Screen") + std::to_string(info.param.format);
}

// The smallest box around the pixels that differ from `value`.
struct Box {
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 0;  // past the last column
    int32_t bottom = 0;
    bool empty = true;
};

}  // namespace

class DrawingTest : public SpriteTest {
  protected:
    void OpenTarget(const Target& target) {
        target_ = target;
        OpenFormat(target.format);
        if (target.sprite) {
            ASSERT_NE(CreateBlankSprite(kSprite, kSpriteWidth, kSpriteHeight), 0);
        }
        width_ = target.sprite ? kSpriteWidth : kWidth;
        height_ = target.sprite ? kSpriteHeight : kHeight;
    }

    platform::Surface* TargetSurface() const {
        return target_.sprite ? Sprite(kSprite)->surface : Screen().backBuffer;
    }
    DrawingOutput* Output() const {
        return target_.sprite ? GetSpriteOutput(kSprite) : GetScreenOutput();
    }
    void Begin() { ASSERT_NE(BeginDrawing(Output()), 0); }

    // The colour as a pixel of the target's format: each channel's high bits
    // in its mask; on a palette surface the red byte.
    uint32_t PixelFor(uint32_t colour) const {
        platform::PixelFormat format = platform::SurfaceFormat(TargetSurface());
        if (format.bits == 8) return colour & 0xFF;
        auto place = [](uint32_t channel, uint32_t mask) {
            int width = std::popcount(mask);
            return (channel >> (8 - width)) << std::countr_zero(mask);
        };
        return place(colour & 0xFF, format.redMask) |
               place((colour >> 8) & 0xFF, format.greenMask) |
               place((colour >> 16) & 0xFF, format.blueMask);
    }

    void Clear(uint32_t colour) {
        ASSERT_EQ(platform::BltColorFill(TargetSurface(), nullptr, PixelFor(colour)),
                  platform::DD_OK);
    }
    uint32_t At(int32_t x, int32_t y) const { return PixelOf(TargetSurface(), x, y); }
    std::vector<uint32_t> All() const { return PixelsOf(TargetSurface()); }

    Box Changed(uint32_t colour) const {
        uint32_t value = PixelFor(colour);
        std::vector<uint32_t> pixels = All();
        Box box;
        for (int32_t y = 0; y < height_; ++y)
            for (int32_t x = 0; x < width_; ++x) {
                if (pixels[static_cast<size_t>(y) * width_ + x] == value) continue;
                if (box.empty) box = Box{x, y, x + 1, y + 1, false};
                box.left = std::min(box.left, x);
                box.right = std::max(box.right, x + 1);
                box.top = std::min(box.top, y);
                box.bottom = std::max(box.bottom, y + 1);
            }
        return box;
    }

    // The pixels of a rectangle, top row first.
    std::vector<uint32_t> Region(int32_t left, int32_t top, int32_t width, int32_t height) const {
        std::vector<uint32_t> pixels = All();
        std::vector<uint32_t> region;
        for (int32_t y = top; y < top + height; ++y)
            for (int32_t x = left; x < left + width; ++x)
                region.push_back(pixels[static_cast<size_t>(y) * width_ + x]);
        return region;
    }

    // A pattern that no drawing colour matches, so every changed pixel shows.
    void Stripe() {
        std::vector<uint32_t> values;
        for (int32_t y = 0; y < height_; ++y)
            for (int32_t x = 0; x < width_; ++x)
                values.push_back(PixelFor((x + y) % 2 ? 0x406083 : 0x203045));
        SetPixels(TargetSurface(), values);
    }

    Target target_{};
    int32_t width_ = 0;
    int32_t height_ = 0;
};

class DrawingOnTarget : public DrawingTest, public ::testing::WithParamInterface<Target> {
  protected:
    void SetUp() override {
        DrawingTest::SetUp();
        OpenTarget(GetParam());
    }
};

INSTANTIATE_TEST_SUITE_P(Formats, DrawingOnTarget,
                         ::testing::Values(Target{1, false}, Target{2, false}, Target{3, false},
                                           Target{5, false}, Target{6, false}, Target{7, false},
                                           Target{2, true}, Target{3, true}, Target{4, true},
                                           Target{7, true}),
                         TargetName);

TEST_P(DrawingOnTarget, EachDrawingStartsInBlackOpaqueAndModeZero) {
    // A drawing that leaves a colour, a pen, a brush and every mode bit set.
    Clear(0);
    Begin();
    SetDrawingColor(kGreen);
    SetDrawingMode(DrawingTransparent | DrawingInvert | DrawingOutline);
    EndDrawing();

    Clear(kWhite);
    Begin();
    // The front colour is black again: a red box is made with a red pen and
    // brush, filled and not inverted.
    DrawRect(2, 2, 4, 3, kRed);
    // Black boxes use the drawing's own black pen and brush.
    DrawRect(10, 2, 4, 3, 0);
    // The text cell is painted: the background mode is opaque.
    int32_t end = DrawString(20, 2, "i", kGreen, kBlue);
    EndDrawing();
    for (int32_t y = 2; y < 5; ++y)
        for (int32_t x = 2; x < 6; ++x) {
            EXPECT_EQ(At(x, y), PixelFor(kRed)) << x << "," << y;
            EXPECT_EQ(At(x + 8, y), PixelFor(0)) << x + 8 << "," << y;
        }
    ASSERT_GT(end, 20);
    std::vector<uint32_t> cell = Region(20, 2, end - 20, 8);
    EXPECT_NE(std::count(cell.begin(), cell.end(), PixelFor(kBlue)), 0);
    EXPECT_NE(std::count(cell.begin(), cell.end(), PixelFor(kGreen)), 0);
}

TEST_P(DrawingOnTarget, TextHangsFromItsTopLeftCornerAndChains) {
    Clear(0);
    Begin();
    int32_t width = MeasureString("Hi!");
    int32_t end = DrawString(10, 12, "Hi!", kWhite, kBlue);
    EndDrawing();
    ASSERT_GT(width, 0);
    EXPECT_EQ(end, 10 + width);
    Box box = Changed(0);
    ASSERT_FALSE(box.empty);
    EXPECT_EQ(box.left, 10);
    EXPECT_EQ(box.top, 12);
    EXPECT_EQ(box.right, 10 + width);
    EXPECT_GT(box.bottom - box.top, 8);  // a line of text, not a sliver
    EXPECT_LE(box.bottom - box.top, 24);

    // Drawn piece by piece at the returned x, it is the same picture.
    std::vector<uint32_t> whole = All();
    Clear(0);
    Begin();
    int32_t x = DrawString(10, 12, "H", kWhite, kBlue);
    x = DrawString(x, 12, "i", kWhite, kBlue);
    x = DrawString(x, 12, "!", kWhite, kBlue);
    EndDrawing();
    EXPECT_EQ(x, end);
    EXPECT_EQ(All(), whole);
}

TEST_P(DrawingOnTarget, EmptyTextDrawsNothingAndMeasuresZero) {
    Clear(0);
    Begin();
    EXPECT_EQ(MeasureString(""), 0);
    EXPECT_EQ(MeasureString(nullptr), 0);
    EXPECT_EQ(DrawString(7, 3, "", kWhite, kBlue), 7);
    EXPECT_EQ(DrawString(-5, 3, nullptr, kWhite, kBlue), -5);
    EndDrawing();
    EXPECT_TRUE(Changed(0).empty);
}

TEST_P(DrawingOnTarget, TextInItsOwnColourLeavesTheFrontColourInForce) {
    Clear(0);
    Begin();
    SetDrawingMode(DrawingTransparent);
    SetDrawingColor(kGreen);
    int32_t x = DrawString(0, 0, "W", kRed, 0);
    DrawString(x, 0, "W", kGreen, 0);  // in the front colour: the context's colour is used
    EndDrawing();
    std::vector<uint32_t> first = Region(0, 0, x, 20);
    std::vector<uint32_t> second = Region(x, 0, x, 20);
    int64_t red = std::count(first.begin(), first.end(), PixelFor(kRed));
    EXPECT_GT(red, 0);
    EXPECT_EQ(std::count(second.begin(), second.end(), PixelFor(kGreen)), red);
    EXPECT_EQ(std::count(second.begin(), second.end(), PixelFor(kRed)), 0);
}

TEST_P(DrawingOnTarget, PointsTakeTheColourAndSkipPlacesOutside) {
    Stripe();
    std::vector<uint32_t> before = All();
    Begin();
    DrawPoint(0, 0, kYellow);
    DrawPoint(width_ - 1, height_ - 1, kRed);
    DrawPoint(3, 1, 0x808080);
    const std::pair<int32_t, int32_t> outside[] = {
        {-1, 0},      {0, -1},           {width_, 0},           {width_ - 1, -1},
        {0, height_}, {-1, height_ - 1}, {INT32_MIN, INT32_MAX}};
    for (auto [x, y] : outside) DrawPoint(x, y, kWhite);
    EndDrawing();
    std::vector<uint32_t> after = All();
    after[0] = before[0];
    after[after.size() - 1] = before.back();
    after[static_cast<size_t>(width_) + 3] = before[static_cast<size_t>(width_) + 3];
    EXPECT_EQ(after, before);  // nothing else changed, least of all the next row's first pixel
    EXPECT_EQ(At(0, 0), PixelFor(kYellow));
    EXPECT_EQ(At(width_ - 1, height_ - 1), PixelFor(kRed));
    EXPECT_EQ(At(3, 1), PixelFor(0x808080));
}

TEST_P(DrawingOnTarget, InvertTwiceGivesThePixelsBack) {
    Stripe();
    std::vector<uint32_t> before = All();
    Begin();
    SetDrawingMode(DrawingInvert);
    DrawLine(1, 1, 30, 17, kRed);
    DrawRect(5, 20, 12, 9, kGreen);
    DrawRect(40, 3, 1, 1, kYellow);  // a single pixel is plotted, not inverted
    EndDrawing();
    EXPECT_EQ(At(5, 20), ~before[static_cast<size_t>(20) * width_ + 5] & PixelFor(kWhite));
    EXPECT_EQ(At(10, 25), ~before[static_cast<size_t>(25) * width_ + 10] & PixelFor(kWhite));
    EXPECT_EQ(At(1, 1), ~before[static_cast<size_t>(width_) + 1] & PixelFor(kWhite));
    EXPECT_EQ(At(40, 3), PixelFor(kYellow));

    Begin();
    SetDrawingMode(DrawingInvert);
    DrawLine(1, 1, 30, 17, kBlue);
    DrawRect(5, 20, 12, 9, kBlue);
    EndDrawing();
    std::vector<uint32_t> after = All();
    after[static_cast<size_t>(3) * width_ + 40] = before[static_cast<size_t>(3) * width_ + 40];
    EXPECT_EQ(after, before);
}

TEST_P(DrawingOnTarget, OutlineBoxesAreHollow) {
    Clear(0);
    Begin();
    SetDrawingMode(DrawingOutline);
    DrawRect(2, 3, 6, 5, kRed);
    DrawRect(20, 3, 1, 1, kGreen);  // still one pixel
    EndDrawing();
    for (int32_t y = 0; y < 10; ++y)
        for (int32_t x = 0; x < 10; ++x) {
            bool inside = x >= 2 && x < 8 && y >= 3 && y < 8;
            bool edge = inside && (x == 2 || x == 7 || y == 3 || y == 7);
            EXPECT_EQ(At(x, y), PixelFor(edge ? kRed : 0)) << x << "," << y;
        }
    EXPECT_EQ(At(20, 3), PixelFor(kGreen));
}

TEST_P(DrawingOnTarget, OutlineModeKeepsTheFillBrush) {
    Clear(0);
    Begin();
    SetDrawingColor(kGreen);
    SetDrawingMode(DrawingOutline);
    SetDrawingColor(kRed);  // a red pen, but the green brush stays
    SetDrawingMode(0);
    DrawRect(2, 2, 5, 5, kRed);
    EndDrawing();
    EXPECT_EQ(At(2, 2), PixelFor(kRed));
    EXPECT_EQ(At(6, 6), PixelFor(kRed));
    EXPECT_EQ(At(4, 4), PixelFor(kGreen));
}

TEST_P(DrawingOnTarget, LinesCoverTheirLengthWithoutTheEndPoint) {
    Clear(0);
    Begin();
    DrawLine(3, 3, 0, 0, kWhite);
    EndDrawing();
    EXPECT_TRUE(Changed(0).empty);

    struct Case {
        int32_t x, y, width, height;
        Box box;
    };
    for (const Case& c :
         {Case{2, 5, 7, 0, {2, 5, 9, 6, false}}, Case{4, 2, 0, 6, {4, 2, 5, 8, false}},
          Case{9, 8, -5, 0, {5, 8, 10, 9, false}}, Case{1, 1, 4, 4, {1, 1, 5, 5, false}}}) {
        Clear(0);
        Begin();
        SetDrawingColor(kGreen);
        DrawLine(c.x, c.y, c.width, c.height, kRed);
        DrawRect(30, 2, 3, 3, kGreen);  // the front pen is back after the line
        EndDrawing();
        EXPECT_EQ(At(c.x, c.y), PixelFor(kRed));
        EXPECT_EQ(At(31, 2), PixelFor(kGreen));
        Clear(0);
        Begin();
        DrawLine(c.x, c.y, c.width, c.height, kRed);
        EndDrawing();
        Box box = Changed(0);
        EXPECT_EQ(box.left, c.box.left) << c.x << "," << c.y << " " << c.width << "x" << c.height;
        EXPECT_EQ(box.top, c.box.top);
        EXPECT_EQ(box.right, c.box.right);
        EXPECT_EQ(box.bottom, c.box.bottom);
    }
}

TEST_P(DrawingOnTarget, AfterAPointTextAndShapesDrawAsBefore) {
    // The same texts and boxes drawn once without points and once with a
    // point before each: the pictures agree but for the points.
    for (int32_t mode : {0, DrawingTransparent, DrawingInvert | DrawingOutline}) {
        std::vector<uint32_t> pictures[2];
        for (int32_t withPoints = 0; withPoints < 2; ++withPoints) {
            Stripe();
            Begin();
            SetDrawingColor(kYellow);
            SetDrawingMode(mode);
            if (withPoints) DrawPoint(0, 30, kWhite);
            DrawString(4, 2, "Ag", kYellow, kBlue);
            if (withPoints) DrawPoint(1, 30, kWhite);
            DrawString(30, 2, "Ag", kRed, kGreen);
            if (withPoints) DrawPoint(2, 30, kWhite);
            DrawRect(60, 2, 8, 8, kYellow);
            if (withPoints) DrawPoint(3, 30, kWhite);
            DrawLine(60, 14, 10, 0, kYellow);
            EndDrawing();
            for (int32_t x = 0; x < 4 && withPoints; ++x) EXPECT_EQ(At(x, 30), PixelFor(kWhite));
            pictures[withPoints] = Region(0, 0, kSpriteWidth, 20);
        }
        EXPECT_EQ(pictures[1], pictures[0]) << "mode " << mode;
    }
}

// Pixel values written by points, straight from the encodings of each format.
TEST_F(DrawingTest, PointsEncodeColoursForEachFormat) {
    struct Case {
        int32_t format;
        uint32_t colour;
        uint32_t pixel;
    };
    for (const Case& c : {
             Case{3, 0xFFFFFF, 0xFFFF}, Case{3, 0x0000FF, 0xF800}, Case{3, 0x00FF00, 0x07E0},
             Case{3, 0x123456, 0x51A2}, Case{2, 0xFFFFFF, 0x7FFF}, Case{2, 0x0000FF, 0x7C00},
             Case{2, 0x00FF00, 0x03E0}, Case{7, 0x0000FF, 0x00FF0000},
             Case{7, 0x563412, 0x00123456}, Case{6, 0x0000FF, 0x000000FF},
             Case{6, 0x563412, 0x00563412}, Case{1, 0x0000AB, 0xAB},
             Case{7, 0xFF00FF00, 0x0000FF00},  // only the low three bytes count
         }) {
        SCOPED_TRACE(::testing::Message()
                     << "format " << c.format << " colour " << std::hex << c.colour);
        for (bool sprite : {false, true}) {
            OpenTarget(Target{c.format, sprite});
            Clear(0);
            Begin();
            DrawPoint(5, 7, c.colour);
            EndDrawing();
            EXPECT_EQ(At(5, 7), c.pixel);
            CloseCurrentScreen();
        }
    }
}

TEST_F(DrawingTest, BeginningAgainEndsTheDrawingInProgress) {
    OpenTarget(Target{7, true});
    Clear(0);
    Begin();
    DrawPoint(1, 1, kRed);  // the sprite is held locked

    // On to the screen: the sprite is given back with its point.
    ASSERT_NE(BeginDrawing(GetScreenOutput()), 0);
    EXPECT_EQ(GetScreenOutput(), nullptr);  // the screen is held now
    EXPECT_EQ(At(1, 1), PixelFor(kRed));

    // A null output ends the drawing and starts none.
    EXPECT_EQ(BeginDrawing(nullptr), 0);
    DrawingOutput* screen = GetScreenOutput();
    ASSERT_NE(screen, nullptr);
    screen->stop();

    // Nothing is drawn now, and nothing answers.
    std::vector<uint32_t> before = All();
    SetDrawingColor(kWhite);
    SetDrawingMode(DrawingInvert);
    DrawPoint(2, 2, kWhite);
    DrawLine(0, 0, 10, 10, kWhite);
    DrawRect(0, 0, 10, 10, kWhite);
    EXPECT_EQ(DrawString(3, 3, "text", kWhite, kWhite), 0);
    EXPECT_EQ(MeasureString("text"), 0);
    EndDrawing();
    EXPECT_EQ(All(), before);
    DrawingOutput* sprite = GetSpriteOutput(kSprite);
    ASSERT_NE(sprite, nullptr);
    sprite->stop();
}

TEST_F(DrawingTest, NothingIsDrawnOnceTheOutputIsGone) {
    struct Case {
        const char* name;
        bool sprite;
        void (*away)();
    };
    const Case cases[] = {
        {"sprite released", true, [] { ReleaseSprite(kSprite); }},
        {"screen closed under a sprite drawing", true, [] { CloseCurrentScreen(); }},
        {"screen closed", false, [] { CloseCurrentScreen(); }},
        {"frame presented", false, [] { PresentFrame(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OpenTarget(Target{7, c.sprite});
        Clear(0);
        Begin();
        DrawPoint(1, 1, kRed);  // pixel access: the memory is locked
        c.away();
        DrawPoint(2, 2, kRed);
        DrawLine(0, 0, 10, 10, kRed);
        EXPECT_EQ(DrawString(3, 3, "text", kRed, kRed), 0);
        EXPECT_EQ(MeasureString("text"), 0);
        EndDrawing();
        if (Screen().backBuffer) {
            // Neither the buffer now shown nor the next one was drawn on.
            EXPECT_EQ(PixelOf(Screen().primary, 2, 2), 0u);
            EXPECT_EQ(PixelOf(Screen().backBuffer, 2, 2), 0u);
            // The screen is free for the next drawing.
            EXPECT_NE(BeginDrawing(GetScreenOutput()), 0);
            EndDrawing();
        }
        CloseCurrentScreen();
    }
}

TEST_F(DrawingTest, BeginningOnAnotherSpriteEndsTheSpriteDrawingInProgress) {
    OpenTarget(Target{7, true});
    Clear(0);
    ASSERT_NE(CreateBlankSprite(2, 8, 8), 0);
    Begin();
    DrawPoint(1, 1, kRed);
    // The second output is asked for before BeginDrawing ends the first.
    ASSERT_NE(BeginDrawing(GetSpriteOutput(2)), 0);
    DrawPoint(2, 2, kRed);
    EndDrawing();
    EXPECT_EQ(At(1, 1), PixelFor(kRed));
    EXPECT_EQ(At(2, 2), 0u);
    EXPECT_EQ(PixelOf(Sprite(2)->surface, 2, 2), PixelFor(kRed));
    EXPECT_EQ(PixelOf(Sprite(2)->surface, 1, 1), 0u);
    // Both are free again.
    DrawingOutput* output = GetSpriteOutput(kSprite);
    ASSERT_NE(output, nullptr);
    output->stop();
}

TEST_F(DrawingTest, AnOutputWithoutAContextStartsNothing) {
    OpenTarget(Target{7, false});
    DrawingOutput output{};
    output.kind = OutputDirectAccess;
    EXPECT_EQ(BeginDrawing(&output), 0);
    EXPECT_EQ(DrawString(3, 3, "text", kWhite, kWhite), 0);
    EndDrawing();  // no stop routine to call
}

// A direct-access output of the test's own whose context, once given up for
// the pixels, cannot be had back, and whose lock can be made to fail.
namespace fake {
uint32_t pixels[4 * 4];
bool lockFails = false;
int32_t locks = 0;
int32_t contexts = 0;
int32_t stops = 0;
}  // namespace fake

TEST_F(DrawingTest, AnOutputThatCannotGiveItsContextBackIsStillStopped) {
    fake::locks = fake::contexts = fake::stops = 0;
    fake::lockFails = false;
    std::fill(std::begin(fake::pixels), std::end(fake::pixels), 0u);
    platform::DeviceContext* desktop = platform::GetDC(platform::WindowHandle{0});  // draws nothing
    ASSERT_NE(desktop, nullptr);
    DrawingOutput output{};
    output.kind = OutputDirectAccess;
    output.context = desktop;
    output.stop = [] { ++fake::stops; };
    output.pitch = 16;
    output.width = 4;
    output.height = 4;
    output.depth = 32;
    output.pixelFormat = 7;
    output.getContext = []() -> platform::DeviceContext* {
        ++fake::contexts;
        return nullptr;
    };
    output.getPixels = []() -> uint8_t* {
        ++fake::locks;
        return fake::lockFails ? nullptr : reinterpret_cast<uint8_t*>(fake::pixels);
    };

    ASSERT_NE(BeginDrawing(&output), 0);
    DrawPoint(1, 1, kRed);
    DrawPoint(2, 1, kRed);  // still locked: no second lock
    EXPECT_EQ(fake::locks, 1);
    EXPECT_EQ(fake::pixels[5], 0x00FF0000u);

    // No context comes back: nothing is drawn or measured, and the lock is
    // over, so the next point locks again.
    EXPECT_EQ(DrawString(0, 0, "text", kWhite, 0), 0);
    EXPECT_EQ(MeasureString("text"), 0);
    DrawRect(0, 0, 2, 2, kWhite);
    EXPECT_EQ(fake::contexts, 3);
    DrawPoint(3, 3, kGreen);
    EXPECT_EQ(fake::locks, 2);
    EXPECT_EQ(fake::pixels[15], 0x0001FF00u);

    // A lock that fails writes nothing, and is tried again at the next point.
    DrawString(0, 0, "text", kWhite, 0);
    fake::lockFails = true;
    DrawPoint(0, 0, kWhite);
    fake::lockFails = false;
    DrawPoint(0, 0, kWhite);
    EXPECT_EQ(fake::locks, 4);
    EXPECT_EQ(fake::pixels[0], 0x00FEFFFFu);

    EndDrawing();
    EXPECT_EQ(fake::stops, 1);
    EndDrawing();
    EXPECT_EQ(fake::stops, 1);
    platform::ReleaseDC(platform::WindowHandle{0}, desktop);
}
