// The platform's drawing service on the headless desktop: context settings,
// pens and brushes, raster operations, pixels, lines, rectangles, text in the
// built-in font, clipping and colours in every pixel format.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <string>
#include <vector>

#include "platform/display/display.h"
#include "platform/gdi/font.h"
#include "platform/gdi/gdi.h"
#include "platform/headless/headless.h"
#include "platform/windows/windows.h"

using namespace platform;

namespace {

constexpr ColourRef kWhite = 0xFFFFFF;
constexpr ColourRef kRed = 0x0000FF;
constexpr ColourRef kBlue = 0xFF0000;
using Art = std::vector<std::string>;

uint32_t Get(const LockedSurface& locked, int32_t x, int32_t y) {
    int32_t bytes = static_cast<int32_t>(locked.format.bits / 8);
    const uint8_t* pixel = locked.pixels + y * locked.pitch + x * bytes;
    uint32_t value = 0;
    for (int32_t i = 0; i < bytes; ++i) value |= uint32_t{pixel[i]} << (8 * i);
    return value;
}

void Put(const LockedSurface& locked, int32_t x, int32_t y, uint32_t value) {
    int32_t bytes = static_cast<int32_t>(locked.format.bits / 8);
    uint8_t* pixel = locked.pixels + y * locked.pitch + x * bytes;
    for (int32_t i = 0; i < bytes; ++i) pixel[i] = static_cast<uint8_t>(value >> (8 * i));
}

class Gdi : public ::testing::Test {
  protected:
    void SetUp() override {
        headless::ResetWindows();
        headless::ResetClocks();
    }
    void TearDown() override {
        for (GdiObject object : made) DeleteObject(object);
        if (device) ReleaseDisplayDevice(device);
        headless::ResetWindows();
    }

    // A device in the format (32 bits red low by default: pixels are colours)
    // and a surface of the size, with its context out.
    void Open(int32_t width, int32_t height, int32_t code = 6) {
        if (device) ReleaseDisplayDevice(device);
        ASSERT_TRUE(headless::SetDesktopPixelFormat(code));
        device = CreateDisplayDevice();
        ASSERT_NE(device, nullptr);
        ASSERT_EQ(CreateSurface(device, SurfaceKind::SystemMemory, width, height, &surface), DD_OK);
        Begin();
    }
    void Begin() { ASSERT_EQ(GetDC(surface, &dc), DD_OK); }
    void End() { ASSERT_EQ(ReleaseDC(surface, dc), DD_OK); }

    // Every pixel, row by row. The context is given back to read them and
    // taken again, so it is back in the defaults afterwards (Paint alike).
    std::vector<uint32_t> Pixels() {
        End();
        LockedSurface locked{};
        EXPECT_EQ(Lock(surface, &locked), DD_OK);
        std::vector<uint32_t> out;
        for (int32_t y = 0; y < locked.height; ++y)
            for (int32_t x = 0; x < locked.width; ++x) out.push_back(Get(locked, x, y));
        Unlock(surface);
        Begin();
        return out;
    }
    // The pixels as characters: '.' for 0, '#' for white, 'r' red, 'b' blue,
    // '?' anything else (on the default 32-bit format).
    Art Picture() {
        std::vector<uint32_t> pixels = Pixels();
        int32_t width = SurfaceWidth(surface);
        Art art(pixels.size() / width, std::string(width, '.'));
        for (size_t i = 0; i < pixels.size(); ++i) {
            uint32_t p = pixels[i];
            art[i / width][i % width] = p == 0        ? '.'
                                        : p == kWhite ? '#'
                                        : p == kRed   ? 'r'
                                        : p == kBlue  ? 'b'
                                                      : '?';
        }
        return art;
    }
    template <typename F>
    void Paint(F value) {
        End();
        LockedSurface locked{};
        ASSERT_EQ(Lock(surface, &locked), DD_OK);
        for (int32_t y = 0; y < locked.height; ++y)
            for (int32_t x = 0; x < locked.width; ++x) Put(locked, x, y, value(x, y));
        Unlock(surface);
        Begin();
    }
    void Clear() {
        Paint([](int32_t, int32_t) { return 0u; });
    }
    void Pen(ColourRef colour) {
        GdiObject pen = Made(CreatePen(PS_SOLID, 0, colour));
        ASSERT_NE(pen, 0);
        SelectObject(dc, pen);
    }
    void Line(int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
        MoveToEx(dc, x0, y0, nullptr);
        EXPECT_TRUE(LineTo(dc, x1, y1));
    }

    // Objects deleted at the end of the test, whether or not it did.
    GdiObject Made(GdiObject object) {
        made.push_back(object);
        return object;
    }

    DisplayDevice* device = nullptr;
    Surface* surface = nullptr;
    DeviceContext* dc = nullptr;
    std::vector<GdiObject> made;
};

int32_t Advance(char c) {
    return GlyphOf(static_cast<unsigned char>(c)).advance;
}

// The columns of a glyph that hold ink, relative to its cell.
bool GlyphInk(char c, int32_t x, int32_t y) {
    const FontGlyph& glyph = GlyphOf(static_cast<unsigned char>(c));
    return glyph.rows[y * glyph.advance + x] == '#';
}

// ---- Contexts and objects ----

TEST_F(Gdi, ANewContextStartsInTheDefaults) {
    Open(4, 4);
    // Change everything, give the context back and take it again.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        EXPECT_EQ(SetTextColor(dc, kRed), 0x000000u);
        EXPECT_EQ(SetBkColor(dc, kBlue), 0xFFFFFFu);
        EXPECT_EQ(SetBkMode(dc, TRANSPARENT), OPAQUE);
        EXPECT_EQ(SetTextAlign(dc, TA_UPDATECP), 0u);
        EXPECT_EQ(SetROP2(dc, R2_NOT), R2_COPYPEN);
        Point old{-1, -1};
        EXPECT_TRUE(MoveToEx(dc, 3, 2, &old));
        EXPECT_EQ(old.x, 0);
        EXPECT_EQ(old.y, 0);
        EXPECT_EQ(SelectObject(dc, GetStockObject(WHITE_PEN)), GetStockObject(BLACK_PEN));
        EXPECT_EQ(SelectObject(dc, GetStockObject(NULL_BRUSH)), GetStockObject(WHITE_BRUSH));
        End();
        Begin();
    }
    // Each setter hands back what it replaced.
    SetTextColor(dc, 0x123456);
    EXPECT_EQ(SetTextColor(dc, 0), 0x123456u);
    Point old{};
    MoveToEx(dc, -5, 7, nullptr);
    MoveToEx(dc, 0, 0, &old);
    EXPECT_EQ(old.x, -5);
    EXPECT_EQ(old.y, 7);
}

TEST_F(Gdi, BadSettingsAndStaleContextsAreRefused) {
    Open(4, 4);
    EXPECT_EQ(SetBkMode(dc, 3), 0);
    EXPECT_EQ(SetROP2(dc, 0), 0);
    EXPECT_EQ(SetROP2(dc, 17), 0);
    EXPECT_EQ(SetROP2(dc, R2_NOT), R2_COPYPEN);  // the refused ones changed nothing

    DeviceContext* stale = dc;
    End();
    EXPECT_EQ(SetTextColor(stale, 0), CLR_INVALID);
    EXPECT_EQ(SetBkColor(stale, 0), CLR_INVALID);
    EXPECT_EQ(SetBkMode(stale, OPAQUE), 0);
    EXPECT_EQ(SetTextAlign(stale, 0), GDI_ERROR);
    EXPECT_EQ(SetROP2(stale, R2_NOT), 0);
    EXPECT_FALSE(MoveToEx(stale, 0, 0, nullptr));
    EXPECT_FALSE(LineTo(stale, 1, 1));
    EXPECT_FALSE(Rectangle(stale, 0, 0, 2, 2));
    EXPECT_FALSE(SetPixelV(stale, 0, 0, 0));
    EXPECT_FALSE(TextOut(stale, 0, 0, "A", 1));
    Size size{};
    EXPECT_FALSE(GetTextExtentPoint32(stale, "A", 1, &size));
    EXPECT_EQ(SelectObject(stale, GetStockObject(BLACK_PEN)), 0);
    Begin();
}

TEST_F(Gdi, PensAndBrushesAreSelectedApartAndDeletedSafely) {
    Open(6, 3);
    EXPECT_EQ(CreatePen(PS_SOLID, 2, 0), 0);
    EXPECT_EQ(CreatePen(PS_SOLID, -1, 0), 0);
    EXPECT_EQ(CreatePen(1, 0, 0), 0);
    EXPECT_EQ(GetStockObject(99), 0);

    GdiObject pen = CreatePen(PS_SOLID, 1, kRed);
    GdiObject brush = CreateSolidBrush(kBlue);
    ASSERT_NE(pen, 0);
    ASSERT_NE(brush, 0);
    EXPECT_EQ(SelectObject(dc, pen), GetStockObject(BLACK_PEN));
    EXPECT_EQ(SelectObject(dc, brush), GetStockObject(WHITE_BRUSH));  // a pen left it alone
    EXPECT_EQ(SelectObject(dc, pen), pen);
    Rect all{0, 0, 6, 3};
    EXPECT_EQ(FillRect(dc, &all, pen), 0);  // a pen is no brush
    EXPECT_TRUE(Rectangle(dc, 0, 0, 6, 3));
    EXPECT_EQ(Picture(), (Art{"rrrrrr", "rbbbbr", "rrrrrr"}));

    // Deleting what is selected: the context draws nothing with it, and the
    // handle is refused from then on.
    Clear();
    SelectObject(dc, pen);
    SelectObject(dc, brush);
    EXPECT_TRUE(DeleteObject(pen));
    EXPECT_TRUE(DeleteObject(brush));
    EXPECT_FALSE(DeleteObject(brush));
    EXPECT_TRUE(Rectangle(dc, 0, 0, 6, 3));
    Line(0, 1, 6, 1);
    EXPECT_EQ(SelectObject(dc, pen), 0);
    EXPECT_EQ(FillRect(dc, &all, brush), 0);
    EXPECT_EQ(SelectObject(dc, GetStockObject(BLACK_PEN)), 0);  // the deleted pen left none
    EXPECT_EQ(Picture(), (Art{"......", "......", "......"}));

    // Stock objects survive deletion.
    EXPECT_TRUE(DeleteObject(GetStockObject(WHITE_PEN)));
    SelectObject(dc, GetStockObject(WHITE_PEN));
    Line(0, 1, 6, 1);
    EXPECT_EQ(Picture()[1], "######");
}

TEST_F(Gdi, WindowContextsAndLostSurfacesDrawNothing) {
    Open(4, 4);
    DeviceContext* desktop = GetDC(WindowHandle{0});
    ASSERT_NE(desktop, nullptr);
    EXPECT_EQ(SetTextColor(desktop, kRed), 0u);  // settings are kept
    EXPECT_EQ(SetTextColor(desktop, 0), kRed);
    Size size{};
    EXPECT_TRUE(GetTextExtentPoint32(desktop, "Hi", 2, &size));  // and text can be measured
    EXPECT_EQ(size.cx, Advance('H') + Advance('i'));
    EXPECT_FALSE(TextOut(desktop, 0, 0, "Hi", 2));
    EXPECT_FALSE(SetPixelV(desktop, 0, 0, 0));
    EXPECT_FALSE(Rectangle(desktop, 0, 0, 2, 2));
    EXPECT_FALSE(LineTo(desktop, 2, 2));
    EXPECT_EQ(ReleaseDC(WindowHandle{0}, desktop), 1);

    Surface* video = nullptr;
    ASSERT_EQ(CreateSurface(device, SurfaceKind::OffScreen, 4, 4, &video), DD_OK);
    DeviceContext* context = nullptr;
    ASSERT_EQ(GetDC(video, &context), DD_OK);
    headless::TakeSurfacesAway();
    EXPECT_TRUE(SetPixelV(dc, 0, 0, kWhite));  // system-memory surfaces stay
    EXPECT_FALSE(SetPixelV(context, 0, 0, kWhite));
    EXPECT_FALSE(TextOut(context, 0, 0, "A", 1));
    EXPECT_FALSE(Rectangle(context, 0, 0, 2, 2));
    Rect all{0, 0, 4, 4};
    EXPECT_EQ(FillRect(context, &all, GetStockObject(WHITE_BRUSH)), 0);
    ReleaseDC(video, context);
}

// ---- Raster operations ----

TEST_F(Gdi, NotTwiceRestoresThePixelsInEveryFormat) {
    for (int32_t code = 1; code <= 7; ++code) {
        SCOPED_TRACE(code);
        Open(12, 9, code);
        Paint([](int32_t x, int32_t y) {
            return static_cast<uint32_t>(x * 7 + y * 131 + 1) * 2654435761u;
        });
        std::vector<uint32_t> before = Pixels();
        for (int pass = 0; pass < 2; ++pass) {
            SetROP2(dc, R2_NOT);
            Line(1, 1, 11, 5);
            Line(10, 8, 0, 0);
            Line(3, 0, 3, 9);
            EXPECT_TRUE(Rectangle(dc, 2, 2, 9, 7));  // outline and fill, each pixel once
            EXPECT_TRUE(Rectangle(dc, 5, 1, 6, 8));  // one column wide
            if (pass == 0) {
                // Inverted once: the colour bits flip, other bits stay.
                std::vector<uint32_t> once = Pixels();
                uint32_t colourBits = code == 1   ? 0xFF
                                      : code <= 3 ? (code == 2 ? 0x7FFF : 0xFFFF)
                                                  : 0xFFFFFF;
                EXPECT_EQ(once[0], before[0]);
                EXPECT_EQ(once[3], before[3] ^ colourBits);  // (3, 0): on one line only
            }
        }
        EXPECT_EQ(Pixels(), before);
        End();
        ReleaseSurface(surface);
    }
}

TEST_F(Gdi, RasterOperationsCombinePenAndPixel) {
    Open(4, 1);
    struct Case {
        int32_t rop;
        uint32_t expected;
    } cases[] = {
        {R2_COPYPEN, 0x0000FF},  {R2_NOT, 0xFF0F0F},      {R2_XORPEN, 0x00F00F},
        {R2_BLACK, 0x000000},    {R2_WHITE, 0xFFFFFF},    {R2_NOP, 0x00F0F0},
        {9 /* and */, 0x0000F0}, {15 /* or */, 0x00F0FF},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rop);
        Paint([](int32_t, int32_t) { return 0x00F0F0u; });
        Pen(0x0000FF);
        SetROP2(dc, c.rop);
        Line(0, 0, 4, 0);
        EXPECT_EQ(Pixels(), (std::vector<uint32_t>(4, c.expected)));
    }
    // Text, pixels and FillRect write their colour whatever the operation.
    Paint([](int32_t, int32_t) { return 0x00F0F0u; });
    SetROP2(dc, R2_NOT);
    SetPixelV(dc, 0, 0, kRed);
    Rect rect{1, 0, 2, 1};
    FillRect(dc, &rect, GetStockObject(WHITE_BRUSH));
    EXPECT_EQ(Pixels(), (std::vector<uint32_t>{kRed, kWhite, 0x00F0F0, 0x00F0F0}));
}

// ---- Pixels and lines ----

TEST_F(Gdi, LinesLeaveOutTheirEndInEveryDirection) {
    Open(9, 9);
    // From the centre three pixels out, eight ways.
    const int32_t ways[][2] = {{1, 0},  {1, 1},   {0, 1},  {-1, 1},
                               {-1, 0}, {-1, -1}, {0, -1}, {1, -1}};
    for (const auto& way : ways) {
        SCOPED_TRACE(testing::Message() << way[0] << "," << way[1]);
        Clear();
        SelectObject(dc, GetStockObject(WHITE_PEN));
        Line(4, 4, 4 + 3 * way[0], 4 + 3 * way[1]);
        Point at{};
        MoveToEx(dc, 0, 0, &at);
        EXPECT_EQ(at.x, 4 + 3 * way[0]);  // the position moved to the end
        EXPECT_EQ(at.y, 4 + 3 * way[1]);
        std::vector<uint32_t> pixels = Pixels();
        for (int32_t y = 0; y < 9; ++y)
            for (int32_t x = 0; x < 9; ++x) {
                bool on = false;
                for (int32_t t = 0; t < 3; ++t) on |= x == 4 + t * way[0] && y == 4 + t * way[1];
                EXPECT_EQ(pixels[y * 9 + x], on ? kWhite : 0u) << x << "," << y;
            }
    }
    // A line of no length draws nothing; one of length w covers w pixels.
    Clear();
    SelectObject(dc, GetStockObject(WHITE_PEN));
    Line(4, 4, 4, 4);
    Line(1, 7, 7, 7);
    std::vector<uint32_t> pixels = Pixels();
    EXPECT_EQ(std::count(pixels.begin(), pixels.end(), kWhite), 6);
    EXPECT_EQ(pixels[4 * 9 + 4], 0u);
}

TEST_F(Gdi, SlopedLinesRoundToTheNearestPixelTheSameBothWays) {
    Open(9, 5);
    SelectObject(dc, GetStockObject(WHITE_PEN));
    // 1 in 4 passes exactly between two pixels at x = 2: the smaller y wins.
    Line(0, 0, 8, 2);
    Line(0, 4, 8, 3);                       // and shallow, upwards
    EXPECT_EQ(Picture(), (Art{"###......",  //
                              "...####..",  //
                              ".......#.",  //
                              "....####.",  //
                              "####....."}));

    // Drawn the other way round a line lights the same pixels but for its
    // ends; steep lines alike.
    const int32_t lines[][4] = {
        {0, 0, 8, 2}, {0, 0, 7, 3}, {1, 4, 8, 0}, {2, 0, 4, 4}, {0, 4, 3, 0}};
    for (const auto& l : lines) {
        SCOPED_TRACE(testing::Message() << l[0] << "," << l[1] << " " << l[2] << "," << l[3]);
        Clear();
        SelectObject(dc, GetStockObject(WHITE_PEN));
        Line(l[0], l[1], l[2], l[3]);
        SetPixelV(dc, l[2], l[3], kWhite);
        Art forward = Picture();
        Clear();
        SelectObject(dc, GetStockObject(WHITE_PEN));
        Line(l[2], l[3], l[0], l[1]);
        SetPixelV(dc, l[0], l[1], kWhite);
        EXPECT_EQ(Picture(), forward);
    }
}

TEST_F(Gdi, ShapesAreCutToTheSurface) {
    Open(6, 4);
    SelectObject(dc, GetStockObject(WHITE_PEN));
    SelectObject(dc, Made(CreateSolidBrush(kRed)));
    EXPECT_FALSE(SetPixelV(dc, -1, 0, kWhite));
    EXPECT_FALSE(SetPixelV(dc, 6, 0, kWhite));
    EXPECT_FALSE(SetPixelV(dc, 0, 4, kWhite));
    EXPECT_TRUE(SetPixelV(dc, 5, 3, kBlue));
    Line(-1, 1, 2, -2);                      // crosses the top-left corner
    EXPECT_TRUE(Rectangle(dc, 3, 2, 9, 9));  // hangs over the right and bottom
    Line(INT_MIN, 3, INT_MAX, 3);            // huge: only the visible part is walked
    const int32_t k = 1 << 30;
    Line(5 - k, 1 - k, 5 + k, 1 + k);                      // far outside but for two pixels
    EXPECT_TRUE(Rectangle(dc, INT_MIN, INT_MIN, -1, -1));  // wholly outside
    EXPECT_EQ(Picture(), (Art{"#...#.",                    //
                              ".....#",                    //
                              "...###",                    //
                              "######"}));
}

// ---- Rectangles ----

TEST_F(Gdi, RectanglesHaveAPenOutlineAndABrushInside) {
    Open(7, 5);
    SelectObject(dc, GetStockObject(WHITE_PEN));
    GdiObject red = CreateSolidBrush(kRed);
    SelectObject(dc, red);
    EXPECT_TRUE(Rectangle(dc, 1, 0, 6, 4));
    EXPECT_EQ(Picture(), (Art{".#####.",  //
                              ".#rrr#.",  //
                              ".#rrr#.",  //
                              ".#####.",  //
                              "......."}));

    // Given backwards: the same box. Hollow with the null brush.
    Paint([](int32_t, int32_t) { return kBlue; });
    SelectObject(dc, GetStockObject(WHITE_PEN));
    SelectObject(dc, GetStockObject(NULL_BRUSH));
    EXPECT_TRUE(Rectangle(dc, 6, 4, 1, 0));
    EXPECT_EQ(Picture(), (Art{"b#####b",  //
                              "b#bbb#b",  //
                              "b#bbb#b",  //
                              "b#####b",  //
                              "bbbbbbb"}));

    // Thin boxes: one pixel wide or high is all outline; nothing wide is nothing.
    Clear();
    SelectObject(dc, GetStockObject(WHITE_PEN));
    SelectObject(dc, red);
    EXPECT_TRUE(Rectangle(dc, 0, 0, 1, 3));
    EXPECT_TRUE(Rectangle(dc, 2, 4, 7, 5));
    EXPECT_TRUE(Rectangle(dc, 3, 0, 5, 2));
    EXPECT_TRUE(Rectangle(dc, 6, 0, 6, 4));
    EXPECT_TRUE(Rectangle(dc, 0, 3, 4, 3));
    EXPECT_EQ(Picture(), (Art{"#..##..",  //
                              "#..##..",  //
                              "#......",  //
                              ".......",  //
                              "..#####"}));
    DeleteObject(red);

    // Outline and inside of one colour, over the edges: the part inside.
    Clear();
    SelectObject(dc, GetStockObject(WHITE_PEN));
    GdiObject white = CreateSolidBrush(kWhite);
    SelectObject(dc, white);
    EXPECT_TRUE(Rectangle(dc, 4, 2, 9, 9));
    EXPECT_TRUE(Rectangle(dc, -3, -3, 1, 1));
    EXPECT_EQ(Picture(), (Art{"#......",  //
                              ".......",  //
                              "....###",  //
                              "....###",  //
                              "....###"}));
    DeleteObject(white);
}

// ---- Colours ----

TEST_F(Gdi, ColoursBecomePixelsOfTheSurfacesFormat) {
    struct Case {
        int32_t code;
        ColourRef colour;
        uint32_t pixel;
    } cases[] = {
        {1, 0x123456, 0x56},     {1, kWhite, 0xFF},       {2, kWhite, 0x7FFF},
        {2, kRed, 0x7C00},       {2, 0x00FF00, 0x03E0},   {3, kWhite, 0xFFFF},
        {3, kRed, 0xF800},       {3, 0x00FF00, 0x07E0},   {3, 0x030307, 0x0000},
        {4, 0x123456, 0x123456}, {5, 0x123456, 0x563412}, {6, 0x123456, 0x123456},
        {7, kRed, 0xFF0000},     {7, 0x123456, 0x563412},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.code << " " << std::hex << c.colour);
        Open(10, 16, c.code);
        // A pixel, a pen, a brush and text all land as the same value.
        SetPixelV(dc, 0, 0, c.colour);
        Pen(c.colour);
        Line(1, 0, 2, 0);
        GdiObject brush = CreateSolidBrush(c.colour);
        Rect rect{2, 0, 3, 1};
        FillRect(dc, &rect, brush);
        DeleteObject(brush);
        SetTextColor(dc, c.colour);
        SetBkMode(dc, TRANSPARENT);
        TextOut(dc, 3, 0, "|", 1);
        std::vector<uint32_t> pixels = Pixels();
        EXPECT_EQ(pixels[0], c.pixel);
        EXPECT_EQ(pixels[1], c.pixel);
        EXPECT_EQ(pixels[2], c.pixel);
        bool inked = false;
        for (int32_t y = 0; y < 16; ++y)
            for (int32_t x = 3; x < 10; ++x)
                if (pixels[y * 10 + x] != 0) {
                    EXPECT_EQ(pixels[y * 10 + x], c.pixel);
                    inked = true;
                }
        EXPECT_EQ(inked, c.pixel != 0);
        End();
        ReleaseSurface(surface);
    }
}

// ---- Text ----

TEST_F(Gdi, TheFontCoversPrintableAsciiWithWellFormedGlyphs) {
    for (int32_t c = 0; c < 256; ++c) {
        SCOPED_TRACE(c);
        const FontGlyph& glyph = GlyphOf(static_cast<unsigned char>(c));
        ASSERT_GT(glyph.advance, 0);
        ASSERT_LT(glyph.advance, 32);
        ASSERT_EQ(std::strlen(glyph.rows), static_cast<size_t>(glyph.advance * kFontHeight));
        int32_t ink = 0;
        for (const char* p = glyph.rows; *p; ++p) {
            ASSERT_TRUE(*p == '#' || *p == '.');
            ink += *p == '#';
        }
        EXPECT_EQ(ink == 0, c == ' ');
        bool own = c >= 32 && c <= 126;
        EXPECT_EQ(&glyph == &kFontMissing, !own);
    }
    // Proportional, and about as wide as a bold system font.
    EXPECT_LT(Advance('i'), Advance('m'));
    EXPECT_GE(Advance('H'), 8);
    EXPECT_LE(Advance('H'), 12);
}

TEST_F(Gdi, TextHangsFromItsTopLeftCornerAndChainsByItsWidth) {
    Open(80, 20);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, kWhite);
    const char* text = "Hi Wj!";
    int32_t width = 0;
    for (const char* p = text; *p; ++p) width += Advance(*p);
    Size size{};
    ASSERT_TRUE(GetTextExtentPoint32(dc, text, 6, &size));
    EXPECT_EQ(size.cx, width);
    EXPECT_EQ(size.cy, kFontHeight);
    ASSERT_TRUE(GetTextExtentPoint32(dc, text, 0, &size));
    EXPECT_EQ(size.cx, 0);
    EXPECT_EQ(size.cy, kFontHeight);
    EXPECT_FALSE(GetTextExtentPoint32(dc, nullptr, 0, &size));
    EXPECT_FALSE(GetTextExtentPoint32(dc, text, -1, &size));
    EXPECT_FALSE(GetTextExtentPoint32(dc, text, 1, nullptr));

    // Each glyph's ink at its place in the cell from (3, 2).
    ASSERT_TRUE(TextOut(dc, 3, 2, text, 6));
    std::vector<uint32_t> whole = Pixels();
    int32_t left = 3;
    for (const char* p = text; *p; left += Advance(*p), ++p)
        for (int32_t y = 0; y < kFontHeight; ++y)
            for (int32_t x = 0; x < Advance(*p); ++x)
                ASSERT_EQ(whole[(2 + y) * 80 + left + x], GlyphInk(*p, x, y) ? kWhite : 0u)
                    << *p << " " << x << "," << y;
    std::vector<uint32_t> outside = whole;
    for (int32_t y = 2; y < 2 + kFontHeight; ++y)
        for (int32_t x = 3; x < 3 + width; ++x) outside[y * 80 + x] = 0;
    EXPECT_EQ(outside, std::vector<uint32_t>(80 * 20, 0u));

    // At the current position, which moves on by the width: pieces chained
    // this way draw the same as the whole; the coordinates given are ignored.
    Clear();
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, kWhite);
    EXPECT_EQ(SetTextAlign(dc, TA_UPDATECP), 0u);
    MoveToEx(dc, 3, 2, nullptr);
    EXPECT_TRUE(TextOut(dc, 50, 50, text, 2));
    EXPECT_TRUE(TextOut(dc, 50, 50, text + 2, 0));  // nothing, and no move
    EXPECT_TRUE(TextOut(dc, 50, 50, text + 2, 4));
    Point end{};
    MoveToEx(dc, 0, 0, &end);
    EXPECT_EQ(end.x, 3 + width);
    EXPECT_EQ(end.y, 2);
    EXPECT_EQ(Pixels(), whole);
    EXPECT_FALSE(TextOut(dc, 0, 0, nullptr, 0));
    EXPECT_FALSE(TextOut(dc, 0, 0, text, -1));
}

TEST_F(Gdi, OpaqueTextFillsItsCellTransparentTextOnlyItsInk) {
    Open(30, 20);
    Paint([](int32_t, int32_t) { return kBlue; });
    SetTextColor(dc, kWhite);
    SetBkColor(dc, kRed);
    EXPECT_TRUE(TextOut(dc, 2, 1, "gA", 2));  // opaque by default
    Art opaque = Picture();
    int32_t width = Advance('g') + Advance('A');
    for (int32_t y = 0; y < 20; ++y)
        for (int32_t x = 0; x < 30; ++x) {
            bool cell = x >= 2 && x < 2 + width && y >= 1 && y < 1 + kFontHeight;
            char got = opaque[y][x];
            EXPECT_TRUE(cell ? got == '#' || got == 'r' : got == 'b') << x << "," << y;
        }

    Paint([](int32_t, int32_t) { return kBlue; });
    SetTextColor(dc, kWhite);
    SetBkColor(dc, kRed);
    EXPECT_EQ(SetBkMode(dc, TRANSPARENT), OPAQUE);
    EXPECT_TRUE(TextOut(dc, 2, 1, "gA", 2));
    Art transparent = Picture();
    for (std::string& row : opaque)
        for (char& c : row)
            if (c == 'r') c = 'b';
    EXPECT_EQ(transparent, opaque);  // the same ink, the rest left alone
}

TEST_F(Gdi, TextIsCutToTheSurfaceAndOddBytesGetABox) {
    Open(12, 10);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, kWhite);
    // Hanging off the left and top by a few pixels: the rest as drawn inside.
    EXPECT_TRUE(TextOut(dc, -3, -4, "W", 1));
    std::vector<uint32_t> pixels = Pixels();
    for (int32_t y = 0; y < 10; ++y)
        for (int32_t x = 0; x < 12; ++x) {
            bool ink = x + 3 < Advance('W') && y + 4 < kFontHeight && GlyphInk('W', x + 3, y + 4);
            ASSERT_EQ(pixels[y * 12 + x], ink ? kWhite : 0u) << x << "," << y;
        }
    Clear();
    SetTextColor(dc, kWhite);  // opaque: the cells are cut too
    EXPECT_TRUE(TextOut(dc, INT_MIN, INT_MIN, "AB", 2));
    EXPECT_TRUE(TextOut(dc, INT_MAX - 3, 0, "AB", 2));
    SetTextAlign(dc, TA_UPDATECP);
    MoveToEx(dc, INT_MAX - 3, 0, nullptr);
    EXPECT_TRUE(TextOut(dc, 0, 0, "ABC", 3));  // the position stops at the edge of the numbers
    Point end{};
    MoveToEx(dc, 0, 0, &end);
    EXPECT_EQ(end.x, INT_MAX);
    EXPECT_EQ(Pixels(), std::vector<uint32_t>(120, 0u));

    // Bytes without a glyph, a zero byte among them, draw the box glyph.
    Size size{};
    ASSERT_TRUE(GetTextExtentPoint32(dc, "\x01\x00\xFF", 3, &size));
    EXPECT_EQ(size.cx, 3 * kFontMissing.advance);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, kWhite);
    EXPECT_TRUE(TextOut(dc, 0, -3, "\x00", 1));
    pixels = Pixels();
    EXPECT_NE(std::count(pixels.begin(), pixels.end(), kWhite), 0);
}

}  // namespace
