// Drawing sprites onto the back buffer: clipping at every edge for the keyed
// and the blended copy, a full screen without the focus, filling in every
// format, and blending (clamped intensities, half mode, capped sums, screens
// that are not blended, locks that fail).
#include <algorithm>
#include <climits>
#include <sstream>
#include <string>
#include <vector>

#include "runtime/drawing/drawing.h"
#include "runtime/drawing/drawing_output.h"
#include "tests/screen/sprite_fixture.h"

namespace {

// Where two pictures of the screen first differ; empty when they do not.
std::string FirstDifference(const std::vector<uint32_t>& got, const std::vector<uint32_t>& want) {
    if (got.size() != want.size()) return "sizes differ";
    for (size_t i = 0; i < got.size(); ++i) {
        if (got[i] == want[i]) continue;
        std::ostringstream out;
        out << "at x " << i % 640 << ", y " << i / 640 << ": 0x" << std::hex << got[i]
            << " instead of 0x" << want[i];
        return out.str();
    }
    return "";
}

uint32_t Half32(uint32_t s, uint32_t d) {
    return ((s >> 1) & 0x7F7F7F) + ((d >> 1) & 0x7F7F7F);
}

class SpriteDrawTest : public SpriteTest {
  protected:
    // The background as a pixel of the red-high screen, and as a colour.
    static constexpr uint32_t kBackground = 0x406080;
    static constexpr uint32_t kBackgroundColour = 0x806040;

    // The screen after drawing the sprite's solid pixels one by one, keeping
    // those that land on the screen.
    static std::vector<uint32_t> Expected(const std::vector<uint32_t>& sprite, int32_t w, int32_t h,
                                          int64_t x, int64_t y, bool blended) {
        std::vector<uint32_t> screen(kWidth * kHeight, kBackground);
        for (int32_t j = 0; j < h; ++j)
            for (int32_t i = 0; i < w; ++i) {
                uint32_t s = sprite[j * w + i];
                int64_t sx = x + i, sy = y + j;
                if (s == 0 || sx < 0 || sy < 0 || sx >= kWidth || sy >= kHeight) continue;
                screen[sy * kWidth + sx] = blended ? Half32(s, kBackground) : s;
            }
        return screen;
    }
};

TEST_F(SpriteDrawTest, SpritesAreClippedAtEveryEdge) {
    OpenFormat(7);
    // 4 x 3, every pixel its own colour, one transparent.
    const std::vector<uint32_t> pixels = {0x010203, 0x0A0B0C, 0,        0x1A1B1C,
                                          0x2A2B2C, 0x3A3B3C, 0x4A4B4C, 0x5A5B5C,
                                          0x6A6B6C, 0x7A7B7C, 0x8A8B8C, 0x9A9B9C};
    ASSERT_NE(PaintedSprite(3, 4, 3, pixels), nullptr);
    struct Place {
        int32_t x;
        int32_t y;
    };
    const Place places[] = {
        {-4, 0},      {-3, 0},       {-1, -1},
        {639, 0},     {640, 0},      {0, -3},
        {0, -2},      {0, 399},      {0, 400},
        {636, 397},   {638, 398},    {300, 200},
        {INT_MIN, 0}, {INT_MAX, 0},  {0, INT_MIN},
        {0, INT_MAX}, {-3, INT_MAX}, {INT_MAX - 1, INT_MAX - 1},
    };
    for (bool blended : {false, true}) {
        for (const Place& p : places) {
            SCOPED_TRACE(testing::Message()
                         << (blended ? "blended" : "keyed") << " at " << p.x << ", " << p.y);
            FillScreen(kBackgroundColour);
            if (blended)
                DrawSpriteBlended(3, p.x, p.y, -1);
            else
                DrawSpriteTransparent(3, p.x, p.y);
            EXPECT_EQ(FirstDifference(PixelsOf(Screen().backBuffer),
                                      Expected(pixels, 4, 3, p.x, p.y, blended)),
                      "");
        }
    }
}

TEST_F(SpriteDrawTest, ALargeSpriteAtTheCornerShowsOnlyItsTopLeft) {
    OpenFormat(7);
    std::vector<uint32_t> pixels(34 * 34);
    for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = 0x100000 + static_cast<uint32_t>(i);
    ASSERT_NE(PaintedSprite(12, 34, 34, pixels), nullptr);
    FillScreen(0);
    DrawSpriteTransparent(12, 630, 390);
    std::vector<uint32_t> screen = PixelsOf(Screen().backBuffer);
    int32_t drawn = 0;
    for (int32_t y = 0; y < kHeight; ++y)
        for (int32_t x = 0; x < kWidth; ++x) {
            uint32_t pixel = screen[y * kWidth + x];
            if (pixel == 0) continue;
            ++drawn;
            EXPECT_EQ(pixel, pixels[(y - 390) * 34 + (x - 630)]);
        }
    EXPECT_EQ(drawn, 100);
}

TEST_F(SpriteDrawTest, WithoutTheFocusOnlyKeyedDrawingStops) {
    OpenFormat(7);
    ASSERT_NE(PaintedSprite(0, 2, 1, {0xFFFFFF, 0xFFFFFF}), nullptr);
    platform::SendMessage(ScreenWindow(), platform::WM_ACTIVATE, platform::WA_INACTIVE, 0);
    ASSERT_EQ(ScreenHasFocus(), 0);
    FillScreen(0x000080);
    EXPECT_EQ(PixelOf(Screen().backBuffer, 5, 5), 0x800000u);
    DrawSpriteTransparent(0, 5, 5);
    EXPECT_EQ(PixelOf(Screen().backBuffer, 5, 5), 0x800000u);
    DrawSpriteBlended(0, 5, 5, 255);
    EXPECT_EQ(PixelOf(Screen().backBuffer, 5, 5), 0xFFFFFFu);
}

TEST_F(SpriteDrawTest, FillScreenInEveryFormat) {
    struct Case {
        int32_t code;
        uint32_t colour;  // red in the low byte
        uint32_t pixel;
    };
    const Case cases[] = {
        {1, 0x563412, 0},          {1, 0xFFFFFF, 0},       // palette screens fill with index 0
        {2, 0x000080, 0x4000},     {2, 0xFFFFFF, 0x7FFF},  // 5-5-5 is 16 bits deep too
        {3, 0x563412, 0x11AA},     {3, 0xFFFFFF, 0xFFFF},
        {4, 0x563412, 0x563412},   {6, 0x563412, 0x563412},  // red in the low byte
        {5, 0x563412, 0x123456},   {7, 0x563412, 0x123456},  // red in the high byte
        {7, 0x12FFFFFF, 0xFFFFFF},                           // bits above blue are no colour
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.code << ", colour " << std::hex << c.colour);
        OpenFormat(c.code);
        FillScreen(c.colour);
        std::vector<uint32_t> screen = PixelsOf(Screen().backBuffer);
        EXPECT_EQ(FirstDifference(screen, std::vector<uint32_t>(screen.size(), c.pixel)), "");
    }
}

TEST_F(SpriteDrawTest, TheColourShownIsTheColourAskedForOnEveryFormat) {
    // Red, green and blue at a strength every format holds exactly: a fill,
    // a sprite loaded from a picture and a drawn point give one pixel, the
    // screen format's own.
    struct Case {
        int32_t code;
        uint32_t red;  // the pixel of red 248
    };
    const Case cases[] = {{2, 0x7C00},   {3, 0xF800},   {4, 0x0000F8},
                          {5, 0xF80000}, {6, 0x0000F8}, {7, 0xF80000}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        OpenFormat(c.code);
        for (uint32_t colour : {0x0000F8u, 0x00F800u, 0xF80000u}) {
            SCOPED_TRACE(testing::Message() << std::hex << colour);
            FillScreen(colour);
            uint32_t filled = PixelOf(Screen().backBuffer, 0, 0);
            // A BMP takes its colours as 0xRRGGBB.
            uint32_t rgb = (colour & 0xFF) << 16 | (colour & 0xFF00) | colour >> 16;
            std::vector<uint8_t> bmp = MakeBmp(1, 1, 24, {rgb});
            ASSERT_NE(LoadSpriteFromMemory(0, bmp.data(), bmp.size()), 0);
            FillScreen(0);
            DrawSpriteTransparent(0, 5, 5);
            EXPECT_EQ(PixelOf(Screen().backBuffer, 5, 5), filled);
            ASSERT_NE(BeginDrawing(GetScreenOutput()), 0);
            DrawPoint(7, 7, colour);
            EndDrawing();
            EXPECT_EQ(PixelOf(Screen().backBuffer, 7, 7), filled);
            if (colour == 0x0000F8u) {
                EXPECT_EQ(filled, c.red);
            }
        }
    }
}

// A 4 x 1 sprite blended at 10, 10 over a background; the four pixels after.
class BlendTest : public SpriteDrawTest {
  protected:
    std::vector<uint32_t> Blend(const std::vector<uint32_t>& sprite, uint32_t background,
                                int32_t intensity) {
        EXPECT_NE(PaintedSprite(16, 4, 1, sprite), nullptr);
        std::vector<uint32_t> screen(kWidth * kHeight, background);
        SetPixels(Screen().backBuffer, screen);
        DrawSpriteBlended(16, 10, 10, intensity);
        std::vector<uint32_t> after = PixelsOf(Screen().backBuffer);
        // Nothing outside the sprite changed.
        for (int32_t i = 0; i < 4; ++i) after[10 * kWidth + 10 + i] = background;
        EXPECT_EQ(FirstDifference(after, screen), "");
        std::vector<uint32_t> result;
        for (int32_t i = 0; i < 4; ++i) result.push_back(PixelOf(Screen().backBuffer, 10 + i, 10));
        return result;
    }
};

// Every screen format that blends: a sprite of white, a grey or a primary, a
// transparent pixel and a colour, and the four pixels after each blend. The
// 16-bit screens' pixels are taken as the 5-6-5 or 5-5-5 words they are, each
// field weighed on its own.
TEST_F(BlendTest, PixelsOfEveryBlendedFormat) {
    struct Case {
        int32_t intensity;
        uint32_t background;
        std::vector<uint32_t> result;
    };
    struct Format {
        int32_t code;
        std::vector<uint32_t> sprite;
        std::vector<Case> cases;
    };
    const Format formats[] = {
        {7,
         {0xFFFFFF, 0x808080, 0, 0x204060},
         {
             // 129 + 129 for white over white is capped at 255.
             {128, 0xFFFFFF, {0xFFFFFF, 0xC1C1C1, 0xFFFFFF, 0x91A1B1}},
             // T[255][255] = 256 alone for white over black, capped at 255.
             {255, 0x000000, {0xFFFFFF, 0x808080, 0x000000, 0x204060}},
             {-1, 0xFFFFFF, {0xFEFEFE, 0xBFBFBF, 0xFFFFFF, 0x8F9FAF}},
             // The fourth byte of a blended pixel is 0; under a transparent one it stays.
             {-1, 0xFF000000, {0x7F7F7F, 0x404040, 0xFF000000, 0x102030}},
         }},
        {3,
         {0xFFFF, 0xF800, 0, 0x07E0},
         {
             {255, 0x0000, {0xFFFF, 0xF800, 0x0000, 0x07E0}},
             // White at 128 over black: blue T[124][128] = 62 gives 15, green
             // T[126][128] = 63 gives 31.
             {128, 0x0000, {0x7BEF, 0x7800, 0x0000, 0x03E0}},
             {-1, 0x0000, {0x7BEF, 0x7800, 0x0000, 0x03E0}},
             {-1, 0xFFFF, {0xF7DE, 0xF3EF, 0xFFFF, 0x7FCF}},
         }},
        {2,
         {0x7FFF, 0x7C00, 0, 0x03E0},
         {
             {255, 0x0000, {0x7FFF, 0x7C00, 0x0000, 0x03E0}},
             // Every field at 128 over black: T[124][128] = 62 gives 15.
             {128, 0x0000, {0x3DEF, 0x3C00, 0x0000, 0x01E0}},
             {-1, 0x0000, {0x3DEF, 0x3C00, 0x0000, 0x01E0}},
             {-1, 0x7FFF, {0x7BDE, 0x79EF, 0x7FFF, 0x3FCF}},
         }},
    };
    for (const Format& f : formats) {
        OpenFormat(f.code);
        for (const Case& c : f.cases) {
            SCOPED_TRACE(testing::Message() << "format " << f.code << ", intensity " << c.intensity
                                            << " over 0x" << std::hex << c.background);
            EXPECT_EQ(Blend(f.sprite, c.background, c.intensity), c.result);
        }
    }
}

// Every intensity and every channel value, sprite and background alike,
// against the weighing v * 256 / (65280 / (j + 1)) computed here. The row is
// not a whole number of four-pixel steps, so its end is blended one at a time.
TEST_F(BlendTest, EveryIntensityWeighsEveryChannelValueAsTheFormula) {
    OpenFormat(7);
    constexpr int32_t kRow = 259;
    auto weigh = [](uint32_t v, int32_t j) {
        return static_cast<int32_t>(v) * 256 / (65280 / (j + 1));
    };
    std::vector<uint32_t> sprite(kRow), background(kWidth * kHeight, 0);
    for (uint32_t i = 0; i < kRow; ++i) {
        uint32_t v = i & 0xFF;
        sprite[i] = v | (255 - v) << 8 | ((v * 37) & 0xFF) << 16;  // never all 0
        background[i] = ((v * 101 + 7) & 0xFF) | v << 8 | (255 - v) << 16 | 0xAB000000u;
    }
    ASSERT_NE(PaintedSprite(16, kRow, 1, sprite), nullptr);
    for (int32_t j = 1; j <= 255; ++j) {
        SetPixels(Screen().backBuffer, background);
        DrawSpriteBlended(16, 0, 0, j);
        std::vector<uint32_t> after = PixelsOf(Screen().backBuffer);
        for (int32_t i = 0; i < kRow; ++i) {
            uint32_t want = 0;
            for (int shift : {0, 8, 16}) {
                int32_t sum = weigh((sprite[i] >> shift) & 0xFF, j) +
                              weigh((background[i] >> shift) & 0xFF, 256 - j);
                want |= static_cast<uint32_t>(std::min(sum, 255)) << shift;
            }
            ASSERT_EQ(after[i], want) << "intensity " << j << ", pixel " << i;
        }
    }
}

TEST_F(BlendTest, IntensitiesOutside1To255AreClamped) {
    OpenFormat(7);
    const std::vector<uint32_t> sprite = {0xFFFFFF, 0x808080, 0, 0x204060};
    for (auto [intensity, same] : {std::pair{0, 1}, {-5, 1}, {-2, 1}, {300, 255}}) {
        SCOPED_TRACE(intensity);
        EXPECT_EQ(Blend(sprite, 0x336699, intensity), Blend(sprite, 0x336699, same));
    }
}

TEST_F(BlendTest, TwentyFourAndEightBitScreensAreLeftAlone) {
    for (int32_t code : {1, 4, 5}) {
        SCOPED_TRACE(code);
        OpenFormat(code);
        for (int32_t intensity : {-1, 1, 128, 255}) {
            std::vector<uint32_t> result =
                Blend({0xFFFFFF, 0x123456, 0, 0x0000FF}, 0x44, intensity);
            EXPECT_EQ(result, std::vector<uint32_t>(4, 0x44));
        }
    }
}

TEST_F(BlendTest, WorkSurfaceFollowsTheScreenSize) {
    OpenFormat(7);
    Blend({0xFFFFFF, 0, 0, 0}, 0, 128);
    ASSERT_NE(Screen().workSurface, nullptr);
    EXPECT_EQ(platform::SurfaceWidth(Screen().workSurface), kWidth);
    EXPECT_EQ(platform::SurfaceHeight(Screen().workSurface), kHeight);
    ASSERT_NE(OpenScreen(320, 200, 32, "Rockhail"), 0);
    EXPECT_EQ(Screen().workSurface, nullptr);  // went with the screen
    ASSERT_NE(PaintedSprite(1, 2, 2, {1, 2, 3, 4}), nullptr);
    DrawSpriteBlended(1, 318, 198, 255);
    EXPECT_EQ(platform::SurfaceWidth(Screen().workSurface), 320);
    EXPECT_EQ(platform::SurfaceHeight(Screen().workSurface), 200);
    EXPECT_EQ(PixelOf(Screen().backBuffer, 319, 199), 4u);
}

TEST_F(BlendTest, BackBufferHeldByADrawingBlendsNothingAndLocksNothing) {
    OpenFormat(7);
    ASSERT_NE(PaintedSprite(1, 2, 2, {0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF}), nullptr);
    FillScreen(0);
    DrawingOutput* output = GetScreenOutput();
    ASSERT_NE(output, nullptr);
    ASSERT_NE(output->getPixels(), nullptr);
    DrawSpriteBlended(1, 0, 0, 255);
    output->stop();
    EXPECT_EQ(PixelOf(Screen().backBuffer, 0, 0), 0u);
    // The sprite was given back: it can be locked, and blended now.
    platform::LockedSurface locked{};
    ASSERT_EQ(platform::Lock(Sprite(1)->surface, &locked), platform::DD_OK);
    platform::Unlock(Sprite(1)->surface);
    DrawSpriteBlended(1, 0, 0, 255);
    EXPECT_EQ(PixelOf(Screen().backBuffer, 0, 0), 0xFFFFFFu);
}

}  // namespace
