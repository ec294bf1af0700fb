// The platform's display and device contexts on the headless desktop.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <vector>

#include "platform/display/display.h"
#include "platform/gdi/gdi.h"
#include "platform/headless/headless.h"
#include "platform/windows/windows.h"

using namespace platform;

namespace {

// Window style of the windowed fixture's game window: a caption and system menu, so the outer size
// given to CreateWindow adds the frame border on both sides and the frame top to the 40 x 30
// client area.
constexpr uint32_t kCaption = WS_CAPTION | WS_SYSMENU;

// Whole bytes per pixel from the bit count: 1, 2, 3 or 4 for the 8, 16, 24 and 32 bit formats used
// here.
int32_t BytesOf(const PixelFormat& format) {
    return static_cast<int32_t>(format.bits / 8);
}

// Reads one pixel as a little-endian value: byte i supplies bits 8i to 8i + 7, so the 24-bit bytes
// 0x10, 0x20, 0x30 read as 0x302010. Rows are stepped by pitch rather than width, since a
// surface's pitch may exceed width times bytes.
uint32_t Get(const LockedSurface& locked, int32_t x, int32_t y) {
    int32_t bytes = BytesOf(locked.format);
    const uint8_t* pixel = locked.pixels + y * locked.pitch + x * bytes;
    uint32_t value = 0;
    for (int32_t i = 0; i < bytes; ++i) value |= uint32_t{pixel[i]} << (8 * i);
    return value;
}

// Writes the low BytesOf bytes of value in the order Get reads them; higher bits are dropped, so
// putting 0xDEADBEEF into a 16-bit surface leaves 0xBEEF, which is why expected values elsewhere
// are cut with mask.
void Put(const LockedSurface& locked, int32_t x, int32_t y, uint32_t value) {
    int32_t bytes = BytesOf(locked.format);
    uint8_t* pixel = locked.pixels + y * locked.pitch + x * bytes;
    for (int32_t i = 0; i < bytes; ++i) pixel[i] = static_cast<uint8_t>(value >> (8 * i));
}

// Every pixel of a surface, row by row.
std::vector<uint32_t> Pixels(Surface* surface) {
    // EXPECT rather than ASSERT because gtest's fatal assertions only compile in functions
    // returning void. The plain Unlock at the end moves the surface's version, as the version test
    // shows for a lock and unlock, so reading pixels through this helper counts as a possible
    // write.
    LockedSurface locked{};
    EXPECT_EQ(Lock(surface, &locked), DD_OK);
    std::vector<uint32_t> out;
    for (int32_t y = 0; y < locked.height; ++y)
        for (int32_t x = 0; x < locked.width; ++x) out.push_back(Get(locked, x, y));
    Unlock(surface);
    return out;
}

// Reads the whole surface to return one pixel; the index uses SurfaceWidth because Pixels packs
// rows without any pitch padding.
uint32_t PixelAt(Surface* surface, int32_t x, int32_t y) {
    return Pixels(surface)[y * SurfaceWidth(surface) + x];
}

// Fills a surface with a pattern that tells every pixel apart: value(x, y).
template <typename F>
void Paint(Surface* surface, F value) {
    LockedSurface locked{};
    // A fatal failure here returns only from Paint, so the calling test carries on with an
    // unpainted surface.
    ASSERT_EQ(Lock(surface, &locked), DD_OK);
    for (int32_t y = 0; y < locked.height; ++y)
        for (int32_t x = 0; x < locked.width; ++x) Put(locked, x, y, value(x, y));
    Unlock(surface);
}

// All-ones value for the bit count; 32 bits is handled apart because shifting 1u by 32 is
// undefined in C++. For 16 bits it gives 0xFFFF, for 24 bits 0xFFFFFF.
uint32_t PixelMask(const PixelFormat& format) {
    return format.bits == 32 ? 0xFFFFFFFFu : (1u << format.bits) - 1;
}

// A value per position that differs between neighbours in every format.
uint32_t Pattern(int32_t x, int32_t y) {
    // Multiplying by an odd constant is invertible modulo 2^32, so distinct sums x * 7 + y * 131 +
    // 1 stay distinct as 32-bit values; for the positions used here the sum lies between 1 and
    // 2^32, so the full 32-bit result is never 0, though cut to fewer bits it can be.
    return static_cast<uint32_t>(x * 7 + y * 131 + 1) * 2654435761u;
}

// Each test starts from reset headless windows and clocks, opens a device through Open, and
// TearDown releases whatever device is still held in device.
class Display : public ::testing::Test {
  protected:
    void SetUp() override {
        headless::ResetWindows();
        headless::ResetClocks();
    }
    void TearDown() override {
        // Tests that release the device themselves set device to nullptr, so it is not released a
        // second time here.
        if (device) ReleaseDisplayDevice(device);
        headless::ResetWindows();
    }

    // Sets the headless desktop to one of the codes 1 to 7 listed in the first test, then creates
    // a device and caches its screen format and all-ones mask. Code 7, the default, is 32-bit with
    // red in 0xFF0000. Each call overwrites device, so callers opening again first release and
    // clear it.
    void Open(int32_t code = 7) {
        ASSERT_TRUE(headless::SetDesktopPixelFormat(code));
        device = CreateDisplayDevice();
        ASSERT_NE(device, nullptr);
        format = GetScreenPixelFormat(device);
        mask = PixelMask(format);
    }
    // EXPECT because the helper returns a value; a refused creation returns whatever CreateSurface
    // left in surface, which the size test shows is nullptr for invalid sizes.
    Surface* Make(int32_t width, int32_t height, SurfaceKind kind = SurfaceKind::OffScreen) {
        Surface* surface = nullptr;
        EXPECT_EQ(CreateSurface(device, kind, width, height, &surface), DD_OK);
        return surface;
    }

    // Device of the running test; nullptr whenever none is open, which TearDown relies on.
    DisplayDevice* device = nullptr;
    // Screen format seen when the device was opened; every surface made through Make shares it.
    PixelFormat format{};
    // All-ones pixel value of format, used to cut expected values down to what one pixel can hold.
    uint32_t mask = 0;
};

// ---- Pixel formats ----

TEST_F(Display, EveryDesktopFormatGivesSurfacesOfThatFormat) {
    // Each desktop code with the bit count and channel masks its screen must report; code 1 is an
    // 8-bit format with no channel masks at all.
    struct Case {
        int32_t code;
        PixelFormat format;
    } cases[] = {
        {1, {8, 0, 0, 0}},
        {2, {16, 0x7C00, 0x3E0, 0x1F}},
        {3, {16, 0xF800, 0x7E0, 0x1F}},
        {4, {24, 0xFF, 0xFF00, 0xFF0000}},
        {5, {24, 0xFF0000, 0xFF00, 0xFF}},
        {6, {32, 0xFF, 0xFF00, 0xFF0000}},
        {7, {32, 0xFF0000, 0xFF00, 0xFF}},
    };
    // Each code gets its own device, released and cleared at the end of the iteration so the next
    // Open starts fresh and TearDown finds nothing left.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        Open(c.code);
        PixelFormat screen = GetScreenPixelFormat(device);
        EXPECT_EQ(screen.bits, c.format.bits);
        EXPECT_EQ(screen.redMask, c.format.redMask);
        EXPECT_EQ(screen.greenMask, c.format.greenMask);
        EXPECT_EQ(screen.blueMask, c.format.blueMask);
        // Both surface kinds must take the desktop's format; 13 pixels make a 39-byte row in the
        // 24-bit formats, so the pitch check allows padding past width times bytes.
        for (SurfaceKind kind : {SurfaceKind::OffScreen, SurfaceKind::SystemMemory}) {
            Surface* surface = Make(13, 3, kind);
            LockedSurface locked{};
            ASSERT_EQ(Lock(surface, &locked), DD_OK);
            EXPECT_EQ(locked.format.bits, c.format.bits);
            EXPECT_EQ(locked.format.greenMask, c.format.greenMask);
            EXPECT_GE(locked.pitch, 13 * BytesOf(c.format));
            EXPECT_EQ(locked.width, 13);
            EXPECT_EQ(locked.height, 3);
            Unlock(surface);
        }
        ReleaseDisplayDevice(device);
        device = nullptr;
    }
    // Codes outside 1 to 7 are refused.
    EXPECT_FALSE(headless::SetDesktopPixelFormat(0));
    EXPECT_FALSE(headless::SetDesktopPixelFormat(8));
}

TEST_F(Display, NoDisplayNoDevice) {
    // With no display, creation fails and device stays nullptr, so TearDown releases nothing.
    headless::SetDisplayAvailable(false);
    EXPECT_EQ(CreateDisplayDevice(), nullptr);
}

TEST_F(Display, SurfacesOfImpossibleSizesAreRefused) {
    Open();
    // Preset to a non-null pointer so each refused call below must be seen to clear it.
    Surface* surface = reinterpret_cast<Surface*>(1);
    // Zero and negative sizes are invalid, and so is a width of 40000, while a later test makes
    // 32767-pixel surfaces, so the size limit lies between those two.
    for (auto [width, height] : {std::pair{0, 5}, {5, 0}, {-1, 5}, {40000, 1}}) {
        EXPECT_EQ(CreateSurface(device, SurfaceKind::OffScreen, width, height, &surface),
                  DDERR_INVALIDPARAMS);
        EXPECT_EQ(surface, nullptr);
    }
    // Each side is within the limit, but 30000 x 30000 pixels at 4 bytes come to 3,600,000,000
    // bytes, which creation refuses as out of memory rather than as a bad size.
    EXPECT_EQ(CreateSurface(device, SurfaceKind::OffScreen, 30000, 30000, &surface),
              DDERR_OUTOFMEMORY);
    // Primaries come only from CreatePrimarySurface; asking CreateSurface for one is invalid.
    EXPECT_EQ(CreateSurface(device, SurfaceKind::Primary, 5, 5, &surface), DDERR_INVALIDPARAMS);
}

// ---- Block copies ----

// The copy of a whole source stretched onto a canvas big enough to hold it
// entirely: what any cut of the same copy must agree with.
class Copies : public Display {
  protected:
    // Every copy test starts on the default 32-bit format with a 6 x 4 source whose pixels all
    // have the low bit set, so a copied pixel never equals the 0 that fresh surfaces hold.
    void SetUp() override {
        Display::SetUp();
        Open();
        source = Make(6, 4);
        Paint(source, [](int32_t x, int32_t y) { return Pattern(x, y) | 0x01; });
    }
    // Builds the expected result of an edge-cut copy: the same stretch goes onto a canvas with
    // shift spare pixels on every side, so it lands uncut, and the window at offset shift is
    // cropped out. For to {-5, 1, 4, 6} and shift 20 the copy lands at {15, 21, 24, 26} on a 50 x
    // 48 canvas, where target column 0 is canvas column 20. Every rectangle must lie within shift
    // pixels of the target.
    std::vector<uint32_t> Reference(const Rect& to, int32_t canvasWidth, int32_t canvasHeight,
                                    int32_t shift) {
        Surface* canvas = Make(canvasWidth + 2 * shift, canvasHeight + 2 * shift);
        Rect moved{to.left + shift, to.top + shift, to.right + shift, to.bottom + shift};
        EXPECT_EQ(Blt(canvas, &moved, source, nullptr), DD_OK);
        std::vector<uint32_t> all = Pixels(canvas), out;
        for (int32_t y = 0; y < canvasHeight; ++y)
            for (int32_t x = 0; x < canvasWidth; ++x)
                out.push_back(all[(y + shift) * (canvasWidth + 2 * shift) + x + shift]);
        // Released here because one canvas is made per Reference call.
        ReleaseSurface(canvas);
        return out;
    }
    Surface* source = nullptr;
};

// Same size, no stretch: to starts at 3, 4 and from at 1, 1, so target x, y takes source x - 2, y
// - 3; target 6, 5 takes source 4, 2. Pixels outside to keep the 0 a new surface holds.
TEST_F(Copies, SameSizeCopyMovesEveryPixel) {
    Surface* target = Make(10, 8);
    Rect from{1, 1, 5, 3};
    Rect to{3, 4, 7, 6};
    ASSERT_EQ(Blt(target, &to, source, &from), DD_OK);
    std::vector<uint32_t> got = Pixels(target);
    for (int32_t y = 0; y < 8; ++y)
        for (int32_t x = 0; x < 10; ++x) {
            bool inside = x >= 3 && x < 7 && y >= 4 && y < 6;
            EXPECT_EQ(got[y * 10 + x], inside ? PixelAt(source, x - 2, y - 3) : 0u)
                << x << "," << y;
        }
}

TEST_F(Copies, StretchingTakesTheNearestPixels) {
    // Twice as big: each pixel becomes a 2 x 2 block.
    Surface* big = Make(12, 8);
    // nullptr rectangles mean whole surfaces, so 6 x 4 onto 12 x 8 doubles each side and target x,
    // y reads source x / 2, y / 2.
    ASSERT_EQ(Blt(big, nullptr, source, nullptr), DD_OK);
    std::vector<uint32_t> got = Pixels(big), original = Pixels(source);
    for (int32_t y = 0; y < 8; ++y)
        for (int32_t x = 0; x < 12; ++x) EXPECT_EQ(got[y * 12 + x], original[(y / 2) * 6 + x / 2]);
    // Half as big: each pixel is the same one of its 2 x 2 block.
    Surface* small = Make(3, 2);
    ASSERT_EQ(Blt(small, nullptr, source, nullptr), DD_OK);
    got = Pixels(small);
    // Which pixel of each 2 x 2 block the halving keeps is left open: the corner is found from the
    // first output pixel (c / 2 is its row, c % 2 its column in the block) and every other output
    // pixel must use that same corner.
    int32_t corner = -1;
    for (int32_t c = 0; c < 4; ++c)
        if (got[0] == original[(c / 2) * 6 + c % 2]) corner = c;
    ASSERT_GE(corner, 0);
    for (int32_t y = 0; y < 2; ++y)
        for (int32_t x = 0; x < 3; ++x)
            EXPECT_EQ(got[y * 3 + x], original[(2 * y + corner / 2) * 6 + 2 * x + corner % 2]);
}

TEST_F(Copies, CopiesReachingPastAnEdgeAreCutWithTheSourceInProportion) {
    const int32_t w = 10, h = 8;
    Surface* target = Make(w, h);
    struct Case {
        const char* name;
        Rect to;
    } cases[] = {
        {"inside, stretched", {1, 1, 9, 7}},
        {"left", {-5, 1, 4, 6}},
        {"top", {2, -3, 8, 5}},
        {"right", {6, 2, 17, 7}},
        {"bottom", {1, 5, 9, 14}},
        {"all sides", {-4, -3, 15, 12}},
        {"top left corner, same size", {-2, -1, 4, 3}},
        {"bottom right corner, same size", {7, 6, 13, 10}},
        {"wholly outside", {10, 0, 16, 4}},
    };
    // Each rectangle is cut against the 10 x 8 target and must match the crop of the uncut copy,
    // so the part of the source kept shrinks in proportion to the part of the destination kept.
    // The case starting at x 10, the target's width, must succeed while drawing nothing.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Cleared to 0 before each case so earlier cases leave nothing behind.
        BltColorFill(target, nullptr, 0);
        ASSERT_EQ(Blt(target, &c.to, source, nullptr), DD_OK);
        EXPECT_EQ(Pixels(target), Reference(c.to, w, h, 20));
    }
    // Stretched over nearly the whole coordinate range: the surface sees the
    // source's middle pixel.
    Rect huge{-2000000000, -2000000000, 2000000000, 2000000000};
    // The rectangle is 4,000,000,000 pixels wide and high, more than int32_t holds; target pixels
    // 0 to 9 sit 2,000,000,000 in, half way, and 2,000,000,000 x 6 / 4,000,000,000 = 3 and
    // 2,000,000,000 x 4 / 4,000,000,000 = 2 give source pixel 3, 2 for every one of them.
    ASSERT_EQ(Blt(target, &huge, source, nullptr), DD_OK);
    EXPECT_EQ(Pixels(target), std::vector<uint32_t>(w * h, PixelAt(source, 3, 2)));
}

TEST_F(Copies, BadRectanglesAndFormatsAreRefused) {
    Surface* target = Make(10, 8);
    Rect outside{4, 0, 7, 2};  // reaches past the source's right edge
    Rect empty{2, 2, 2, 4};
    Rect inverted{5, 5, 1, 1};
    // Refused: a source rectangle reaching 7 on a 6-wide source, a zero-width one, an inverted
    // destination for a copy and for a fill, and a missing source; the check against 80 zeros
    // shows none of them wrote anything.
    EXPECT_EQ(Blt(target, nullptr, source, &outside), DDERR_INVALIDPARAMS);
    EXPECT_EQ(Blt(target, nullptr, source, &empty), DDERR_INVALIDPARAMS);
    EXPECT_EQ(Blt(target, &inverted, source, nullptr), DDERR_INVALIDPARAMS);
    EXPECT_EQ(BltColorFill(target, &inverted, 1), DDERR_INVALIDPARAMS);
    EXPECT_EQ(Blt(target, nullptr, nullptr, nullptr), DDERR_INVALIDPARAMS);
    EXPECT_EQ(Pixels(target), std::vector<uint32_t>(80, 0));

    // A surface of another format (made under another desktop) cannot be mixed.
    headless::SetDesktopPixelFormat(3);
    // The desktop format applies to devices created afterwards: other gets code 3, 16-bit 5-6-5,
    // while target keeps the 32-bit format of the fixture's device, which TearDown still releases.
    DisplayDevice* other = CreateDisplayDevice();
    Surface* narrow = nullptr;
    ASSERT_EQ(CreateSurface(other, SurfaceKind::OffScreen, 6, 4, &narrow), DD_OK);
    EXPECT_EQ(Blt(target, nullptr, narrow, nullptr), DDERR_INVALIDPARAMS);
    EXPECT_EQ(BltFast(target, 0, 0, narrow, nullptr, false), DDERR_INVALIDPARAMS);
    ReleaseDisplayDevice(other);
}

// Source and destination overlap in one surface; the expected values come from the picture taken
// before, so a copy reading rows it had already written would not match.
TEST_F(Copies, CopyWithinOneSurfaceReadsTheOriginal) {
    Surface* target = Make(8, 8);
    Paint(target, Pattern);
    std::vector<uint32_t> before = Pixels(target);
    Rect from{0, 0, 6, 6};
    Rect to{2, 2, 8, 8};
    ASSERT_EQ(Blt(target, &to, target, &from), DD_OK);
    std::vector<uint32_t> after = Pixels(target);
    for (int32_t y = 2; y < 8; ++y)
        for (int32_t x = 2; x < 8; ++x) EXPECT_EQ(after[y * 8 + x], before[(y - 2) * 8 + x - 2]);
    // And the same, keyed, the other way.
    SetColorKey(target, 0, 0);
    // With key 0 every Pattern pixel of the 32-bit format is non-zero, so the keyed copy moves all
    // 36 pixels, from {2, 2, 8, 8} to 0, 0, the opposite direction to the first copy. Repainting
    // the same pattern keeps before valid.
    Paint(target, Pattern);
    ASSERT_EQ(BltFast(target, 0, 0, target, &to, true), DD_OK);
    after = Pixels(target);
    for (int32_t y = 0; y < 6; ++y)
        for (int32_t x = 0; x < 6; ++x) EXPECT_EQ(after[y * 8 + x], before[(y + 2) * 8 + x + 2]);
}

// ---- Fills ----

TEST_F(Display, FillSetsEveryPixelOfTheRectangleInEveryFormat) {
    // Each format code in turn, with its own device released and cleared at the end of the
    // iteration.
    for (int32_t code = 1; code <= 7; ++code) {
        SCOPED_TRACE(code);
        Open(code);
        Surface* surface = Make(80, 5);
        // Cut on the left and at the bottom; rows from one pixel to most of
        // the surface, wider and narrower than what a fill stores at once.
        for (int32_t right : {-2, 4, 8, 9, 10, 13, 14, 15, 16, 17, 23, 24, 25, 29, 48, 77}) {
            SCOPED_TRACE(right);
            Paint(surface, [](int32_t, int32_t) { return 0x5A5A5A5Au; });
            // Starting at -3 and ending at row 9, the rectangle is cut to columns 0 to right - 1
            // and rows 1 to 4 of the 80 x 5 surface; right = -2 cuts it to nothing, which must
            // still succeed.
            Rect rect{-3, 1, right, 9};
            ASSERT_EQ(BltColorFill(surface, &rect, 0xDEADBEEF), DD_OK);
            std::vector<uint32_t> got = Pixels(surface);
            for (int32_t y = 0; y < 5; ++y)
                for (int32_t x = 0; x < 80; ++x) {
                    bool inside = x < right && y >= 1;
                    // Both fill and background are cut to the format's bits: a 16-bit surface
                    // holds 0xBEEF and 0x5A5A, the low two bytes. ASSERT ends the test at the
                    // first wrong pixel.
                    ASSERT_EQ(got[y * 80 + x], (inside ? 0xDEADBEEF : 0x5A5A5A5Au) & mask)
                        << x << ", " << y;
                }
        }
        ReleaseDisplayDevice(device);
        device = nullptr;
    }
}

// ---- Keyed copies ----

// The plain meaning of a keyed copy, one pixel at a time.
void ReferenceKeyedCopy(const LockedSurface& to, int32_t x, int32_t y, const LockedSurface& from,
                        const Rect& rect, uint32_t key, uint32_t colourBits) {
    // No bounds checks: callers keep rect inside from and the shifted copy inside to. Bits outside
    // colourBits play no part; in the 5-5-5 format colourBits is 0x7FFF, so a pixel of key |
    // 0x8000 is skipped like the key itself.
    for (int32_t row = rect.top; row < rect.bottom; ++row)
        for (int32_t column = rect.left; column < rect.right; ++column) {
            uint32_t pixel = Get(from, column, row);
            if ((pixel & colourBits) != (key & colourBits))
                Put(to, x + column - rect.left, y + row - rect.top, pixel);
        }
}

// Parameterised on the desktop format code; the instantiation below runs each test for codes 1 to
// 7.
class KeyedCopies : public Display, public ::testing::WithParamInterface<int32_t> {};

TEST_P(KeyedCopies, MatchThePixelByPixelCopyOnRandomPictures) {
    Open(GetParam());
    uint32_t colourBits = format.redMask | format.greenMask | format.blueMask;
    // The 8-bit format has no channel masks, so there every bit of a pixel counts as colour.
    if (colourBits == 0) colourBits = mask;
    // Seeded with the format code, so each format sees the same pictures on every run.
    std::mt19937 random(GetParam());
    const int32_t w = 37, h = 23;
    Surface* sprite = Make(w, h);
    Surface* target = Make(50, 40);
    Surface* expected = Make(50, 40, SurfaceKind::SystemMemory);
    // Key 0 and a non-zero key cut to the colour bits; SetColorKey gets one value for both ends,
    // since a range with low below high is refused.
    for (uint32_t key : {0u, 0x00123456u & colourBits}) {
        SetColorKey(sprite, key, key);
        // Runs of key pixels of every length, some pixels differing from the
        // key only in bits that are not colour (they count as the key).
        Paint(sprite, [&](int32_t, int32_t) {
            // Half the pixels are the key, one in eight the key with every non-colour bit set, the
            // rest random, which may hit the key by chance and is handled by the reference copy
            // too. Where the channels cover every bit, as in 5-6-5 and 24-bit, the second case
            // equals the key.
            uint32_t roll = random() % 8;
            if (roll < 4) return key;
            if (roll == 4) return key | (~colourBits & mask);
            return static_cast<uint32_t>(random()) & mask;
        });
        // Round 0 copies the whole sprite, rounds 1 and 2 random sub-rectangles, round 3 after the
        // sprite is repainted.
        for (int32_t round = 0; round < 4; ++round) {
            SCOPED_TRACE(round);
            if (round == 3) {
                // A change to the sprite must show in the next copy; long
                // opaque runs this time.
                Paint(sprite, [&](int32_t x, int32_t y) {
                    // Key pixels fall on diagonals where (x + y) % 23 == 5; the rest are Pattern
                    // values with the low bit set, so with key 0 rows get opaque runs of up to 22
                    // pixels.
                    return (x + y) % 23 == 5 ? key : (Pattern(x, y) & mask) | 1;
                });
            }
            // Each side is trimmed by 0 to 9 pixels; a braced initialiser evaluates its draws left
            // to right, so the rectangle is the same on every run.
            Rect rect{static_cast<int32_t>(random() % 10), static_cast<int32_t>(random() % 10),
                      w - static_cast<int32_t>(random() % 10),
                      h - static_cast<int32_t>(random() % 10)};
            if (round == 0) rect = Rect{0, 0, w, h};
            // Offsets of 0 to 9 keep the copy inside the target: 9 + 37 = 46 is within 50 and 9 +
            // 23 = 32 within 40.
            int32_t x = static_cast<int32_t>(random() % 10),
                    y = static_cast<int32_t>(random() % 10);
            // The expected picture starts from the background the target gets before each copy,
            // then takes the reference copy; the sprite is then unlocked with Unlock, which moves
            // its version.
            Paint(expected, [&](int32_t px, int32_t py) { return Pattern(px, py) & mask; });
            LockedSurface to{}, from{};
            ASSERT_EQ(Lock(expected, &to), DD_OK);
            ASSERT_EQ(Lock(sprite, &from), DD_OK);
            ReferenceKeyedCopy(to, x, y, from, rect, key, colourBits);
            Unlock(sprite);
            Unlock(expected);
            // Three copies of the same unchanged sprite: read directly, then
            // through the runs once built.
            for (int32_t again = 0; again < 3; ++again) {
                SCOPED_TRACE(again);
                Paint(target, [&](int32_t px, int32_t py) { return Pattern(px, py) & mask; });
                // Each copy starts from a repainted target, so all three must produce the same
                // picture.
                ASSERT_EQ(BltFast(target, x, y, sprite, &rect, true), DD_OK);
                ASSERT_EQ(Pixels(target), Pixels(expected));
            }
        }
    }
}

// Every pixel of a sprite copied on its own, key pixels (also those that
// differ from the key only outside the colour bits) and others, onto itself
// too.
TEST_P(KeyedCopies, SinglePixelsMatchThePixelByPixelCopy) {
    // In each row of the 6 x 2 sprite, x 0 and 3 hold the key, x 1 and 4 on row 0 the key with
    // non-colour bits set, and every other pixel an opaque Pattern value.
    Open(GetParam());
    uint32_t colourBits = format.redMask | format.greenMask | format.blueMask;
    if (colourBits == 0) colourBits = mask;
    const uint32_t key = 0x00123456u & colourBits;
    Surface* sprite = Make(6, 2);
    Surface* target = Make(6, 2);
    Surface* expected = Make(6, 2, SurfaceKind::SystemMemory);
    SetColorKey(sprite, key, key);
    Paint(sprite, [&](int32_t x, int32_t y) {
        if (x % 3 == 0) return key;
        if (x % 3 == 1 && y == 0) return key | (~colourBits & mask);
        return (Pattern(x, y) & mask) | 1;
    });
    // Pixel x, y goes to 5 - x, 1 - y, which keeps the 1 x 1 copy inside 6 x 2 and never lands on
    // its own position. Onto the sprite, earlier copies change it, so before is read afresh and
    // the reference reads the sprite before the real copy is made.
    for (Surface* to : {target, sprite}) {
        for (int32_t y = 0; y < 2; ++y)
            for (int32_t x = 0; x < 6; ++x) {
                SCOPED_TRACE(testing::Message()
                             << x << ", " << y << (to == sprite ? " onto itself" : ""));
                Rect rect{x, y, x + 1, y + 1};
                int32_t atX = 5 - x, atY = 1 - y;
                // Only the separate target is repainted; the sprite keeps what earlier copies onto
                // it wrote.
                if (to == target)
                    Paint(target, [&](int32_t px, int32_t py) { return Pattern(px, py) & mask; });
                std::vector<uint32_t> before = Pixels(to);
                // The expected picture starts as the destination's current pixels.
                Paint(expected, [&](int32_t px, int32_t py) { return before[py * 6 + px]; });
                LockedSurface into{}, from{};
                ASSERT_EQ(Lock(expected, &into), DD_OK);
                ASSERT_EQ(Lock(sprite, &from), DD_OK);
                ReferenceKeyedCopy(into, atX, atY, from, rect, key, colourBits);
                Unlock(sprite);
                Unlock(expected);
                ASSERT_EQ(BltFast(to, atX, atY, sprite, &rect, true), DD_OK);
                ASSERT_EQ(Pixels(to), Pixels(expected));
            }
    }
}

TEST_P(KeyedCopies, WritesThroughALockStillCount) {
    Open(GetParam());
    Surface* sprite = Make(8, 2);
    Surface* target = Make(8, 2);
    SetColorKey(sprite, 0, 0);
    Paint(sprite, [](int32_t x, int32_t) { return x < 4 ? 0u : 1u; });
    // Key 0 in the left half and 1 in the right; three copies of the unchanged sprite come before
    // it is changed.
    for (int32_t i = 0; i < 3; ++i) ASSERT_EQ(BltFast(target, 0, 0, sprite, nullptr, true), DD_OK);
    // Changed while held locked, copied before it is unlocked.
    LockedSurface locked{};
    ASSERT_EQ(Lock(sprite, &locked), DD_OK);
    // Pixel 0, 0 turns from key to opaque and 7, 1 from opaque to key, written through the lock
    // and copied before Unlock has moved the version, so the copy must still see both.
    Put(locked, 0, 0, 1);
    Put(locked, 7, 1, 0);
    BltColorFill(target, nullptr, 0);
    ASSERT_EQ(BltFast(target, 0, 0, sprite, nullptr, true), DD_OK);
    Unlock(sprite);
    std::vector<uint32_t> got = Pixels(target);
    // got[0] is pixel 0, 0 and got[15] is 7, 1 of the 8-wide target, which was cleared to 0 before
    // the copy.
    EXPECT_EQ(got[0], 1u);
    EXPECT_EQ(got[15], 0u);
}

TEST_P(KeyedCopies, RunsOfEveryLengthAcrossWideRows) {
    Open(GetParam());
    const int32_t w = 320, h = 8;
    // Rows of runs: none; runs growing from a length by a step (each between
    // gaps of 1 to 4), which passes every size a copy treats apart in every
    // format; single pixels; one run across nearly the whole row.
    std::vector<std::vector<bool>> opaque(h, std::vector<bool>(w, false));
    // Row r + 1 uses growth[r]: lengths start at growth[r][0] and grow by growth[r][1], each run
    // after a gap of length % 4 + 1. Row 1 thus has run 1 at x 2 after a gap of 2, then run 2 at x
    // 6 and 7 after a gap of 3; runs are cut at the row's end.
    const int32_t growth[][2] = {{1, 1}, {20, 3}, {40, 9}, {62, 1}};
    for (int32_t row = 0; row < 4; ++row) {
        int32_t at = 0;
        for (int32_t length = growth[row][0]; at < w; length += growth[row][1]) {
            at += length % 4 + 1;
            for (int32_t x = at; x < std::min(at + length, w); ++x) opaque[row + 1][x] = true;
            at += length;
        }
    }
    // Row 0 stays empty, row 5 alternates single opaque pixels, row 6 leaves three key pixels at
    // each end, and row 7 is opaque throughout.
    for (int32_t x = 0; x < w; x += 2) opaque[5][x] = true;
    for (int32_t x = 3; x < w - 3; ++x) opaque[6][x] = true;
    opaque[7].assign(w, true);
    Surface* sprite = Make(w, h);
    SetColorKey(sprite, 0, 0);
    // Opaque pixels have the low bit set, so none equals the key 0.
    Paint(sprite,
          [&](int32_t x, int32_t y) { return opaque[y][x] ? (Pattern(x, y) & mask) | 1 : 0; });
    // Two targets of different pitches, copied to in turn.
    Surface* targets[] = {Make(w + 10, h + 4), Make(w + 40, h + 4)};
    Surface* expected[] = {Make(w + 10, h + 4, SurfaceKind::SystemMemory),
                           Make(w + 40, h + 4, SurfaceKind::SystemMemory)};
    // The whole sprite, one trimmed on left, top and right, the single column at x 100, and row 2
    // alone; each goes to 3, 2 in both targets.
    const Rect rects[] = {{0, 0, w, h}, {5, 1, w - 19, h}, {100, 0, 101, h}, {0, 2, w, 3}};
    for (const Rect& rect : rects) {
        SCOPED_TRACE(rect.left);
        for (Surface* picture : expected) {
            Paint(picture, [&](int32_t px, int32_t py) { return Pattern(px, py) & mask; });
            LockedSurface to{}, from{};
            ASSERT_EQ(Lock(picture, &to), DD_OK);
            ASSERT_EQ(Lock(sprite, &from), DD_OK);
            // Reference with every bit counted and key 0, as set on the sprite; UnlockUnchanged
            // keeps the sprite's version, so to the copies the sprite has not changed since the
            // previous rectangle.
            ReferenceKeyedCopy(to, 3, 2, from, rect, 0, ~0u);
            UnlockUnchanged(sprite);
            Unlock(picture);
        }
        // Targets are taken in turn, three times over, so successive copies of the unchanged
        // sprite alternate between pitches.
        for (int32_t again = 0; again < 3; ++again)
            for (int32_t t = 0; t < 2; ++t) {
                SCOPED_TRACE(again * 2 + t);
                Paint(targets[t], [&](int32_t px, int32_t py) { return Pattern(px, py) & mask; });
                ASSERT_EQ(BltFast(targets[t], 3, 2, sprite, &rect, true), DD_OK);
                ASSERT_EQ(Pixels(targets[t]), Pixels(expected[t]));
            }
    }
    // A column as tall as a surface may be, onto a row as wide: the offsets
    // of its last rows at that pitch come within a row of what 32 bits hold.
    Surface* column = Make(1, 32767);
    Surface* row = Make(32767, 1);
    SetColorKey(column, 0, 0);
    Paint(column, [&](int32_t, int32_t y) { return y == 32766 ? 5u & mask : 0u; });
    const Rect bottom{0, 32766, 1, 32767};
    // Three copies, each after clearing the row to 0, so each must write the pixel afresh.
    for (int32_t again = 0; again < 3; ++again) {
        BltColorFill(row, nullptr, 0);
        ASSERT_EQ(BltFast(row, 32766, 0, column, &bottom, true), DD_OK);
        EXPECT_EQ(PixelAt(row, 32766, 0), 5u & mask);
    }
}

// Range(1, 8) excludes its end, giving codes 1 to 7.
INSTANTIATE_TEST_SUITE_P(EveryFormat, KeyedCopies, ::testing::Range(1, 8));

TEST_F(Display, FastCopiesMustLieInsideBothSurfaces) {
    Open();
    Surface* sprite = Make(4, 4);
    Surface* target = Make(10, 10);
    SetColorKey(sprite, 0, 0);
    Paint(sprite, [](int32_t, int32_t) { return 0xFFu; });
    Rect tooWide{0, 0, 5, 4};
    Rect negative{-1, 0, 3, 4};
    struct Case {
        int32_t x, y;
        const Rect* rect;
    } cases[] = {{-1, 0, nullptr}, {0, -1, nullptr},  {7, 0, nullptr},         {0, 7, nullptr},
                 {0, 0, &tooWide}, {0, 0, &negative}, {2147483647, 0, nullptr}};
    // Nothing is cut for fast copies, keyed or not: offsets -1, or 7 where 7 + 4 = 11 passes the
    // 10-pixel target, rectangles past the sprite's left or right edge, and x = 2147483647, where
    // x plus the width 4 does not fit in int32_t, are all refused without writing.
    for (const Case& c : cases)
        for (bool keyed : {false, true})
            EXPECT_EQ(BltFast(target, c.x, c.y, sprite, c.rect, keyed), DDERR_INVALIDPARAMS);
    EXPECT_EQ(Pixels(target), std::vector<uint32_t>(100, 0));
    // 6 + 4 reaches exactly 10, so 6, 6 is allowed; the last pixel lands on 9, 9, and 0xFF is not
    // the key 0, so it shows.
    EXPECT_EQ(BltFast(target, 6, 6, sprite, nullptr, true), DD_OK);
    EXPECT_EQ(PixelAt(target, 9, 9), 0xFFu);

    Surface* unkeyed = Make(2, 2);
    // Preset to 1 so the later reads must be seen to write 7.
    uint32_t low = 1, high = 1;
    EXPECT_EQ(GetColorKey(unkeyed, &low, &high), DDERR_NOCOLORKEY);
    EXPECT_EQ(BltFast(target, 0, 0, unkeyed, nullptr, true), DDERR_NOCOLORKEY);
    // Only single-value keys: low and high must be equal.
    EXPECT_EQ(SetColorKey(unkeyed, 0, 1), DDERR_INVALIDPARAMS);
    EXPECT_EQ(SetColorKey(unkeyed, 7, 7), DD_OK);
    EXPECT_EQ(GetColorKey(unkeyed, &low, &high), DD_OK);
    EXPECT_EQ(low, 7u);
    EXPECT_EQ(high, 7u);
}

// ---- Locks, device contexts, versions ----

TEST_F(Display, ALockAndADeviceContextExcludeEachOther) {
    Open();
    Surface* surface = Make(4, 4);
    LockedSurface locked{};
    DeviceContext* context = nullptr;

    // A lock and a device context each hold the surface alone, against each other and against a
    // second of their own kind.
    ASSERT_EQ(Lock(surface, &locked), DD_OK);
    EXPECT_EQ(Lock(surface, &locked), DDERR_SURFACEBUSY);
    EXPECT_EQ(GetDC(surface, &context), DDERR_SURFACEBUSY);
    // A refused GetDC leaves context as nullptr.
    EXPECT_EQ(context, nullptr);
    EXPECT_EQ(Unlock(surface), DD_OK);
    EXPECT_EQ(Unlock(surface), DDERR_NOTLOCKED);

    ASSERT_EQ(GetDC(surface, &context), DD_OK);
    DeviceContext* second = nullptr;
    EXPECT_EQ(GetDC(surface, &second), DDERR_SURFACEBUSY);
    EXPECT_EQ(Lock(surface, &locked), DDERR_SURFACEBUSY);
    Surface* other = Make(4, 4);
    // ReleaseDC must name the surface the context came from, and a second release of the same
    // context is refused.
    EXPECT_EQ(ReleaseDC(other, context), DDERR_NODC);
    EXPECT_EQ(ReleaseDC(surface, context), DD_OK);
    EXPECT_EQ(ReleaseDC(surface, context), DDERR_NODC);
    // The released context is refused, not followed.
    Rect all{0, 0, 4, 4};
    // FillRect returns 0 through the released context, and the surface is free to lock again.
    EXPECT_EQ(FillRect(context, &all, GetStockObject(WHITE_BRUSH)), 0);
    EXPECT_EQ(Lock(surface, &locked), DD_OK);
    Unlock(surface);

    // A surface released with its context out takes the context with it.
    ASSERT_EQ(GetDC(other, &context), DD_OK);
    ReleaseSurface(other);
    // Drawing through that context then fails with 0.
    EXPECT_EQ(FillRect(context, &all, GetStockObject(WHITE_BRUSH)), 0);
}

// Each step must change SurfaceVersion on its own, compared with the value just before it; the
// comma operator in the lambdas runs both calls in order.
TEST_F(Display, TheVersionMovesOnWheneverThePixelsMayHaveChanged) {
    Open();
    Surface* surface = Make(4, 4);
    Surface* other = Make(4, 4);
    SetColorKey(other, 0, 0);
    LockedSurface locked{};
    DeviceContext* context = nullptr;
    struct Step {
        const char* name;
        std::function<void()> act;
    } steps[] = {
        {"unlock", [&] { Lock(surface, &locked), Unlock(surface); }},
        {"device context", [&] { GetDC(surface, &context), ReleaseDC(surface, context); }},
        {"copy", [&] { Blt(surface, nullptr, other, nullptr); }},
        {"fast copy", [&] { BltFast(surface, 0, 0, other, nullptr, false); }},
        {"keyed copy", [&] { BltFast(surface, 0, 0, other, nullptr, true); }},
        {"fill", [&] { BltColorFill(surface, nullptr, 3); }},
        {"restore", [&] { headless::TakeSurfacesAway(), Restore(surface); }},
    };
    for (const Step& step : steps) {
        uint32_t before = SurfaceVersion(surface);
        step.act();
        EXPECT_NE(SurfaceVersion(surface), before) << step.name;
    }
    // Reading does not move it, nor does a copy out of it, nor a lock ended as
    // one that only read.
    uint32_t before = SurfaceVersion(surface);
    // A copy with the surface as source leaves its version as it was.
    BltFast(other, 0, 0, surface, nullptr, false);
    EXPECT_EQ(SurfaceVersion(surface), before);
    ASSERT_EQ(Lock(surface, &locked), DD_OK);
    // UnlockUnchanged ends the lock like Unlock without moving the version; a second call finds
    // nothing locked.
    EXPECT_EQ(UnlockUnchanged(surface), DD_OK);
    EXPECT_EQ(SurfaceVersion(surface), before);
    EXPECT_EQ(UnlockUnchanged(surface), DDERR_NOTLOCKED);
    EXPECT_EQ(Lock(surface, &locked), DD_OK);  // and the surface is free again
    Unlock(surface);
    before = SurfaceVersion(surface);
    // A later surface never takes up an earlier one's version.
    ReleaseSurface(surface);
    // A released handle reports version 0.
    EXPECT_EQ(SurfaceVersion(surface), 0u);
    EXPECT_NE(SurfaceVersion(Make(4, 4)), before);
}

// ---- Lost surfaces ----

TEST_F(Display, LostSurfacesRefuseEveryAccessUntilRestored) {
    // Taking surfaces away loses the off-screen surface but not the system-memory one.
    Open();
    Surface* plain = Make(4, 4);
    Surface* kept = Make(4, 4, SurfaceKind::SystemMemory);
    SetColorKey(plain, 0, 0);
    BltColorFill(plain, nullptr, 9);
    BltColorFill(kept, nullptr, 9);
    headless::TakeSurfacesAway();

    EXPECT_EQ(IsLost(plain), DDERR_SURFACELOST);
    EXPECT_EQ(IsLost(kept), DD_OK);
    LockedSurface locked{};
    DeviceContext* context = nullptr;
    // Every access involving the lost surface is refused, in either role of a copy, while the
    // system-memory surface keeps its 9s.
    EXPECT_EQ(Lock(plain, &locked), DDERR_SURFACELOST);
    EXPECT_EQ(GetDC(plain, &context), DDERR_SURFACELOST);
    EXPECT_EQ(Blt(kept, nullptr, plain, nullptr), DDERR_SURFACELOST);
    EXPECT_EQ(Blt(plain, nullptr, kept, nullptr), DDERR_SURFACELOST);
    EXPECT_EQ(BltFast(kept, 0, 0, plain, nullptr, true), DDERR_SURFACELOST);
    EXPECT_EQ(BltColorFill(plain, nullptr, 1), DDERR_SURFACELOST);
    EXPECT_EQ(Pixels(kept), std::vector<uint32_t>(16, 9));

    // Restore brings the surface back with every pixel 0, not its old 9s.
    EXPECT_EQ(Restore(plain), DD_OK);
    EXPECT_EQ(IsLost(plain), DD_OK);
    EXPECT_EQ(Pixels(plain), std::vector<uint32_t>(16, 0));
    // Preset to 1 and passed as both low and high, so reading 0 shows the key set earlier.
    uint32_t key = 1;
    EXPECT_EQ(GetColorKey(plain, &key, &key), DD_OK);  // the key stays with the surface
    EXPECT_EQ(key, 0u);

    headless::TakeSurfacesAway();
    // RestoreAllSurfaces brings back every lost surface of the device in one call.
    EXPECT_EQ(RestoreAllSurfaces(device), DD_OK);
    EXPECT_EQ(IsLost(plain), DD_OK);
}

// ---- Full screen: flipping ----

class FullScreen : public Display {
  protected:
    // Order: an exclusive full-screen level for a popup window, then a 64 x 40 x 32 mode, then a
    // primary with a back buffer (true), which GetAttachedSurface returns. ModesAndLevels shows
    // the mode and a flipping primary are refused without the exclusive level.
    void SetUp() override {
        Display::SetUp();
        Open();
        RegisterWindowClass("Screen", DefWindowProc, 0);
        window = CreateWindow("Screen", "", WS_POPUP, 0, 0, 0, 1, 1, 0);
        ASSERT_EQ(SetCooperativeLevel(device, window, DDSCL_EXCLUSIVE | DDSCL_FULLSCREEN), DD_OK);
        ASSERT_EQ(SetDisplayMode(device, 64, 40, 32), DD_OK);
        ASSERT_EQ(CreatePrimarySurface(device, true, &primary), DD_OK);
        back = GetAttachedSurface(primary);
        ASSERT_NE(back, nullptr);
    }
    WindowHandle window = 0;
    Surface* primary = nullptr;
    Surface* back = nullptr;
};

TEST_F(FullScreen, FlipShowsTheBackBufferAndSwapsTheBuffers) {
    EXPECT_EQ(SurfaceWidth(primary), 64);
    EXPECT_EQ(SurfaceHeight(back), 40);
    EXPECT_EQ(headless::FullScreen().window, window);
    EXPECT_EQ(headless::FullScreen().width, 64);
    EXPECT_EQ(headless::FullScreen().height, 40);

    // Each buffer gets its own fill, and the back buffer's memory address is noted before the
    // flip.
    BltColorFill(primary, nullptr, 0x111111);
    BltColorFill(back, nullptr, 0x222222);
    LockedSurface locked{};
    ASSERT_EQ(Lock(back, &locked), DD_OK);
    uint8_t* backMemory = locked.pixels;
    Unlock(back);

    // Flip swaps the buffers' memory rather than copying: each shows the other's former fill, and
    // the primary now locks to the back buffer's old address.
    ASSERT_EQ(Flip(primary), DD_OK);
    EXPECT_EQ(PixelAt(primary, 5, 5), 0x222222u);
    EXPECT_EQ(PixelAt(back, 5, 5), 0x111111u);
    ASSERT_EQ(Lock(primary, &locked), DD_OK);
    EXPECT_EQ(locked.pixels, backMemory);
    Unlock(primary);

    // Each successful flip counts one present, whose picture is the 64 x 40 primary after the
    // flip.
    headless::FullScreenView view = headless::FullScreen();
    EXPECT_EQ(view.presents, 1);
    EXPECT_EQ(view.picture.width, 64);
    EXPECT_EQ(view.picture.height, 40);
    EXPECT_EQ(view.picture.Pixel(63, 39), 0x222222u);

    // A buffer held by a lock or a device context cannot move.
    ASSERT_EQ(Lock(back, &locked), DD_OK);
    // A lock on the back buffer or a context on the primary blocks the flip, only the primary may
    // flip, and refused flips add no present.
    EXPECT_EQ(Flip(primary), DDERR_SURFACEBUSY);
    Unlock(back);
    DeviceContext* context = nullptr;
    ASSERT_EQ(GetDC(primary, &context), DD_OK);
    EXPECT_EQ(Flip(primary), DDERR_SURFACEBUSY);
    ReleaseDC(primary, context);
    EXPECT_EQ(Flip(back), DDERR_INVALIDPARAMS);
    EXPECT_EQ(headless::FullScreen().presents, 1);
}

TEST_F(FullScreen, FlipIsRefusedWhileLostAndWorksAfterTheRecovery) {
    // Taking surfaces away loses both buffers of the pair.
    headless::TakeSurfacesAway();
    EXPECT_EQ(Flip(primary), DDERR_SURFACELOST);
    EXPECT_EQ(IsLost(back), DDERR_SURFACELOST);
    // The recovery a program makes: level, mode, every surface.
    EXPECT_EQ(SetCooperativeLevel(device, window, DDSCL_EXCLUSIVE | DDSCL_FULLSCREEN), DD_OK);
    EXPECT_EQ(SetDisplayMode(device, 64, 40, 32), DD_OK);
    EXPECT_EQ(RestoreAllSurfaces(device), DD_OK);
    // The flip after restoring is the test's first successful one, so presents is 1.
    EXPECT_EQ(Flip(primary), DD_OK);
    EXPECT_EQ(headless::FullScreen().presents, 1);
}

TEST_F(FullScreen, ModesAndLevels) {
    uint32_t line = 7;
    // line is preset to 7; the headless device answers that a vertical blank is in progress.
    EXPECT_EQ(GetScanLine(device, &line), DDERR_VERTICALBLANKINPROGRESS);

    // 12 bits and width 0 are refused; a 16-bit mode reports the 5-6-5 green mask 0x7E0, like
    // desktop code 3.
    EXPECT_EQ(SetDisplayMode(device, 64, 40, 12), DDERR_INVALIDMODE);
    EXPECT_EQ(SetDisplayMode(device, 0, 40, 32), DDERR_INVALIDMODE);
    ASSERT_EQ(SetDisplayMode(device, 32, 20, 16), DD_OK);
    EXPECT_EQ(GetScreenPixelFormat(device).bits, 16u);
    EXPECT_EQ(GetScreenPixelFormat(device).greenMask, 0x7E0u);
    EXPECT_EQ(headless::FullScreen().width, 32);

    // Back to sharing the desktop: the full screen ends, the desktop's format returns.
    ASSERT_EQ(SetCooperativeLevel(device, 0, DDSCL_NORMAL), DD_OK);
    // The screen format returns to the desktop's 32 bits from code 7; flipping, mode changes and
    // flipping primaries all need the exclusive level.
    EXPECT_EQ(headless::FullScreen().window, 0);
    EXPECT_EQ(GetScreenPixelFormat(device).bits, 32u);
    EXPECT_EQ(Flip(primary), DDERR_NOEXCLUSIVEMODE);
    EXPECT_EQ(SetDisplayMode(device, 64, 40, 32), DDERR_NOEXCLUSIVEMODE);
    Surface* flipping = nullptr;
    EXPECT_EQ(CreatePrimarySurface(device, true, &flipping), DDERR_NOEXCLUSIVEMODE);

    // Exclusive without full screen is refused, as is a window handle that does not exist.
    EXPECT_EQ(SetCooperativeLevel(device, window, DDSCL_EXCLUSIVE), DDERR_INVALIDPARAMS);
    EXPECT_EQ(SetCooperativeLevel(device, 12345, DDSCL_EXCLUSIVE | DDSCL_FULLSCREEN),
              DDERR_INVALIDPARAMS);

    // Releasing the back buffer alone leaves the pair whole; the primary takes both.
    ReleaseSurface(back);
    // back stays attached with width 64 after its own release; releasing the primary takes both,
    // and SurfaceWidth reports 0 for the released back buffer.
    EXPECT_EQ(GetAttachedSurface(primary), back);
    EXPECT_EQ(SurfaceWidth(back), 64);
    ReleaseSurface(primary);
    EXPECT_EQ(SurfaceWidth(back), 0);
    EXPECT_EQ(Flip(primary), DDERR_INVALIDPARAMS);
}

TEST_F(FullScreen, ReleasingTheDeviceEndsTheFullScreen) {
    // Releasing the device ends full screen and invalidates its surfaces, so Flip on the old
    // primary is invalid; device is cleared so TearDown does not release it again.
    ReleaseDisplayDevice(device);
    device = nullptr;
    EXPECT_EQ(headless::FullScreen().window, 0);
    EXPECT_EQ(Flip(primary), DDERR_INVALIDPARAMS);
}

// ---- Windowed: the desktop primary and its clipper ----

class Windowed : public Display {
  protected:
    // A visible captioned window whose outer size is the 40 x 30 client area plus frame, the
    // desktop primary (false: no back buffer) at the normal level, a clipper bound to the window
    // and set on the primary, and a 20 x 10 surface whose pixels all have the low bit set. The
    // asserted client origin is what At adds.
    void SetUp() override {
        Display::SetUp();
        Open();
        RegisterWindowClass("Game", DefWindowProc, 0);
        // Client area 40 x 30 at desktop 103, 126.
        window = CreateWindow("Game", "game", kCaption | WS_VISIBLE, 0, 100, 100,
                              40 + 2 * headless::kFrameBorder,
                              30 + headless::kFrameTop + headless::kFrameBorder, 0);
        ASSERT_EQ(SetCooperativeLevel(device, window, DDSCL_NORMAL), DD_OK);
        ASSERT_EQ(CreatePrimarySurface(device, false, &primary), DD_OK);
        ASSERT_EQ(CreateClipper(device, &clipper), DD_OK);
        ASSERT_EQ(SetClipperWindow(clipper, window), DD_OK);
        ASSERT_EQ(SetClipper(primary, clipper), DD_OK);
        back = Make(20, 10);
        Paint(back, [](int32_t x, int32_t y) { return Pattern(x, y) | 1; });
        Point origin{0, 0};
        ClientToScreen(window, &origin);
        ASSERT_EQ(origin.x, 103);
        ASSERT_EQ(origin.y, 126);
    }
    Rect At(int32_t clientX, int32_t clientY, int32_t width, int32_t height) {
        // Client rectangle to desktop coordinates: At(5, 7, 20, 10) is {108, 133, 128, 143}.
        return Rect{103 + clientX, 126 + clientY, 103 + clientX + width, 126 + clientY + height};
    }
    WindowHandle window = 0;
    Surface* primary = nullptr;
    Clipper* clipper = nullptr;
    Surface* back = nullptr;
};

TEST_F(Windowed, TheDesktopPrimaryHasTheDesktopsSizeAndFormat) {
    // The windowed primary is the whole 1920 x 1080 desktop in its 32-bit code 7 format, with no
    // back buffer attached.
    EXPECT_EQ(SurfaceWidth(primary), 1920);
    EXPECT_EQ(SurfaceHeight(primary), 1080);
    EXPECT_EQ(SurfaceFormat(primary).redMask, 0xFF0000u);
    EXPECT_EQ(GetAttachedSurface(primary), nullptr);
}

TEST_F(Windowed, ACopyShowsInTheWindowAtClientCoordinates) {
    Rect to = At(5, 7, 20, 10);
    ASSERT_EQ(Blt(primary, &to, back, nullptr), DD_OK);
    // A copy to the clipped primary counts one window present; the picture is the 40 x 30 client
    // area with the copy at client 5, 7 and 0 elsewhere.
    EXPECT_EQ(headless::WindowPresents(), 1);
    headless::Picture shown = headless::WindowPicture(window);
    ASSERT_EQ(shown.width, 40);
    ASSERT_EQ(shown.height, 30);
    for (int32_t y = 0; y < 30; ++y)
        for (int32_t x = 0; x < 40; ++x) {
            bool inside = x >= 5 && x < 25 && y >= 7 && y < 17;
            EXPECT_EQ(shown.Pixel(x, y), inside ? PixelAt(back, x - 5, y - 7) : 0u);
        }
}

TEST_F(Windowed, ACopyIsCutToTheClientArea) {
    // Stretched twice as big from client -10, -4: it would cover 40 x 20
    // pixels, of which the part from client 0, 0 to 30, 16 lies inside.
    Rect to = At(-10, -4, 40, 20);
    ASSERT_EQ(Blt(primary, &to, back, nullptr), DD_OK);
    headless::Picture shown = headless::WindowPicture(window);
    for (int32_t y = 0; y < 30; ++y)
        for (int32_t x = 0; x < 40; ++x) {
            bool inside = x < 30 && y < 16;
            // Client pixel x sits x + 10 into the doubled copy, so it shows source (x + 10) / 2;
            // client 0, 0 shows source 5, 2.
            EXPECT_EQ(shown.Pixel(x, y), inside ? PixelAt(back, (x + 10) / 2, (y + 4) / 2) : 0u)
                << x << "," << y;
        }
}

TEST_F(Windowed, AWindowReachingPastTheDesktopShowsItsWholeCopy) {
    // Across the right edge of the desktop, and wholly beyond it, as on a
    // second display.
    for (int32_t x : {1900, 2500}) {
        SCOPED_TRACE(x);
        Rect outer{};
        GetWindowRect(window, &outer);
        // The outer size is kept, so the client stays 40 x 30 and only its origin moves.
        MoveWindow(window, x, 50, outer.right - outer.left, outer.bottom - outer.top, true);
        Point origin{0, 0};
        ClientToScreen(window, &origin);
        Rect to{origin.x + 5, origin.y, origin.x + 25, origin.y + 10};
        ASSERT_EQ(Blt(primary, &to, back, nullptr), DD_OK);
        // The picture holds the whole 20 x 10 copy at client 5, 0 even where the desktop ends at x
        // 1920.
        headless::Picture shown = headless::WindowPicture(window);
        for (int32_t y = 0; y < 10; ++y)
            for (int32_t px = 0; px < 20; ++px)
                EXPECT_EQ(shown.Pixel(px + 5, y), PixelAt(back, px, y));
    }
}

TEST_F(Windowed, NothingShowsInAHiddenMinimisedOrMissingWindow) {
    Rect to = At(0, 0, 20, 10);
    ShowWindow(window, SW_HIDE);
    // A copy or fill with no visible window still succeeds but presents nothing; after
    // DestroyWindow the window has no picture, width 0.
    EXPECT_EQ(Blt(primary, &to, back, nullptr), DD_OK);
    ShowWindow(window, SW_SHOWNORMAL);
    ShowWindow(window, SW_MINIMIZE);
    EXPECT_EQ(Blt(primary, &to, back, nullptr), DD_OK);
    EXPECT_EQ(headless::WindowPresents(), 0);
    DestroyWindow(window);
    EXPECT_EQ(Blt(primary, &to, back, nullptr), DD_OK);
    EXPECT_EQ(BltColorFill(primary, &to, 5), DD_OK);
    EXPECT_EQ(headless::WindowPresents(), 0);
    EXPECT_EQ(headless::WindowPicture(window).width, 0);
}

TEST_F(Windowed, AReleasedClipperLeavesThePrimaryUnclipped) {
    // Without its clipper the primary is drawn like any surface: no window present, and desktop
    // pixel 103, 126 takes back's pixel 0, 0. The released clipper can then be neither set on the
    // primary nor bound to a window.
    ReleaseClipper(clipper);
    Rect to = At(0, 0, 20, 10);
    EXPECT_EQ(Blt(primary, &to, back, nullptr), DD_OK);
    EXPECT_EQ(headless::WindowPresents(), 0);
    EXPECT_EQ(PixelAt(primary, 103, 126), PixelAt(back, 0, 0));
    EXPECT_EQ(SetClipper(primary, clipper), DDERR_INVALIDPARAMS);
    EXPECT_EQ(SetClipperWindow(clipper, window), DDERR_INVALIDPARAMS);
}

TEST_F(Windowed, TheWindowPictureFollowsTheClientSize) {
    Rect to = At(0, 0, 20, 10);
    ASSERT_EQ(Blt(primary, &to, back, nullptr), DD_OK);
    Rect outer{};
    GetWindowRect(window, &outer);
    // Widening by 10 makes the client 50 wide; the picture grows to match and keeps the pixels
    // copied before, while the new column 45 takes a one-pixel fill.
    MoveWindow(window, outer.left, outer.top, outer.right - outer.left + 10,
               outer.bottom - outer.top, true);
    Rect corner = At(45, 0, 1, 1);
    ASSERT_EQ(BltColorFill(primary, &corner, 0xABCDEF), DD_OK);
    headless::Picture shown = headless::WindowPicture(window);
    EXPECT_EQ(shown.width, 50);
    EXPECT_EQ(shown.Pixel(45, 0), 0xABCDEFu);
    EXPECT_EQ(shown.Pixel(3, 4), PixelAt(back, 3, 4));  // kept from before
}

// Whether the window shows the surface's pixels with its top-left corner at
// client x, y.
::testing::AssertionResult ShowsAt(WindowHandle window, Surface* surface, int32_t x, int32_t y) {
    headless::Picture shown = headless::WindowPicture(window);
    std::vector<uint32_t> pixels = Pixels(surface);
    int32_t width = SurfaceWidth(surface);
    // Compares every surface pixel, row by row as Pixels gives them, with the picture at x + px, y
    // + py, and names the first position that differs.
    for (size_t i = 0; i < pixels.size(); ++i) {
        int32_t px = static_cast<int32_t>(i) % width, py = static_cast<int32_t>(i) / width;
        if (shown.Pixel(x + px, y + py) != pixels[i])
            return ::testing::AssertionFailure() << "differs at " << px << "," << py;
    }
    return ::testing::AssertionSuccess();
}

TEST_F(Windowed, ASurfaceShownWholeMovesIntoSharedMemoryOnceWithItsPixels) {
    Rect to = At(5, 7, 20, 10);
    std::vector<uint32_t> before = Pixels(back);
    ASSERT_EQ(Blt(primary, &to, back, nullptr), DD_OK);
    // Copying the whole surface to the window puts its pixels in one shared block unchanged; later
    // drawing into the surface shows through that same block. With sharing turned off the window
    // gets a copy instead, all three copies count as presents, and releasing the surface frees the
    // block.
    EXPECT_EQ(headless::LiveSharedBlocks(), 1);
    EXPECT_EQ(Pixels(back), before);
    EXPECT_TRUE(ShowsAt(window, back, 5, 7));
    // Drawn again, shown again: from the same block.
    Paint(back, [](int32_t x, int32_t y) { return Pattern(y, x) | 2; });
    ASSERT_EQ(Blt(primary, &to, back, nullptr), DD_OK);
    EXPECT_TRUE(ShowsAt(window, back, 5, 7));
    EXPECT_EQ(headless::LiveSharedBlocks(), 1);
    // A window that cannot show it from there now gets a copy.
    headless::SetSharedPixels(false);
    Paint(back, [](int32_t x, int32_t y) { return Pattern(x, y) | 4; });
    ASSERT_EQ(Blt(primary, &to, back, nullptr), DD_OK);
    EXPECT_TRUE(ShowsAt(window, back, 5, 7));
    EXPECT_EQ(headless::WindowPresents(), 3);
    ReleaseSurface(back);
    EXPECT_EQ(headless::LiveSharedBlocks(), 0);
}

TEST_F(Windowed, OnlyASurfaceShownWholeAndHeldByNothingMoves) {
    Rect to = At(5, 7, 20, 10);
    Rect half{0, 0, 10, 10};
    Rect halfTo = At(5, 7, 10, 10);
    // Part of it shown: it stays where it is.
    ASSERT_EQ(Blt(primary, &halfTo, back, &half), DD_OK);
    EXPECT_EQ(headless::LiveSharedBlocks(), 0);
    // Locked: a lock's address keeps meaning the surface.
    LockedSurface locked{};
    ASSERT_EQ(Lock(back, &locked), DD_OK);
    ASSERT_EQ(Blt(primary, &to, back, nullptr), DD_OK);
    EXPECT_EQ(headless::LiveSharedBlocks(), 0);
    Put(locked, 3, 2, 0x123456);
    Unlock(back);
    // The write through the lock taken before the copy reaches the surface, so the lock's pointer
    // still addresses its pixels.
    EXPECT_EQ(PixelAt(back, 3, 2), 0x123456u);
    // Held by a device context: the same.
    DeviceContext* context = nullptr;
    ASSERT_EQ(GetDC(back, &context), DD_OK);
    ASSERT_EQ(Blt(primary, &to, back, nullptr), DD_OK);
    EXPECT_EQ(headless::LiveSharedBlocks(), 0);
    ASSERT_EQ(ReleaseDC(back, context), DD_OK);
    // Free again: it moves, with what was written through the lock.
    ASSERT_EQ(Blt(primary, &to, back, nullptr), DD_OK);
    // Once free, the whole copy moves it into one block, carrying the pixel written through the
    // lock.
    EXPECT_EQ(headless::LiveSharedBlocks(), 1);
    EXPECT_EQ(PixelAt(back, 3, 2), 0x123456u);
    EXPECT_TRUE(ShowsAt(window, back, 5, 7));
}

TEST_F(Windowed, WithoutSharedMemoryEveryShowingIsACopy) {
    // Sharing off from the start: both copies show the picture and no shared block is ever made.
    headless::SetSharedPixels(false);
    Rect to = At(5, 7, 20, 10);
    for (int i = 0; i < 2; ++i) {
        ASSERT_EQ(Blt(primary, &to, back, nullptr), DD_OK);
        EXPECT_TRUE(ShowsAt(window, back, 5, 7));
    }
    EXPECT_EQ(headless::LiveSharedBlocks(), 0);
}

// ---- Device contexts ----

TEST_F(Display, BrushesFillInTheSurfacesFormat) {
    // The cases show a ColourRef keeps red in its low byte: 0x0000FF fills 0x7C00, the red mask of
    // code 2, and 0x123456 fills 0x563412 under code 7, whose red is 0xFF0000. White in 5-5-5
    // leaves the top bit 0, as 0x7FFF.
    struct Case {
        int32_t code;
        ColourRef colour;
        uint32_t pixel;
    } cases[] = {
        {1, 0x000000, 0x00},     {1, 0xFFFFFF, 0xFF},     {2, 0xFFFFFF, 0x7FFF},
        {2, 0x0000FF, 0x7C00},   {3, 0xFFFFFF, 0xFFFF},   {3, 0x00FF00, 0x07E0},
        {3, 0xFF0000, 0x001F},   {4, 0x0000FF, 0x0000FF}, {5, 0x0000FF, 0xFF0000},
        {6, 0x123456, 0x123456}, {7, 0x123456, 0x563412}, {7, 0xFFFFFF, 0xFFFFFF},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.code << " " << std::hex << c.colour);
        Open(c.code);
        Surface* surface = Make(6, 4);
        BltColorFill(surface, nullptr, 0x55);
        DeviceContext* context = nullptr;
        ASSERT_EQ(GetDC(surface, &context), DD_OK);
        EXPECT_EQ(GetDeviceCaps(context, BITSPIXEL), static_cast<int32_t>(format.bits));
        GdiObject brush = CreateSolidBrush(c.colour);
        // The brush fill is cut to columns 4 and 5, rows 2 and 3; the NULL_BRUSH fill reports
        // success yet changes no pixel, since everything else must stay 0x55.
        Rect rect{4, 2, 10, 10};  // cut to the surface
        EXPECT_NE(FillRect(context, &rect, brush), 0);
        Rect whole{0, 0, 6, 4};
        EXPECT_NE(FillRect(context, &whole, GetStockObject(NULL_BRUSH)), 0);
        ReleaseDC(surface, context);
        // The brush is deleted after the context is released.
        EXPECT_TRUE(DeleteObject(brush));
        std::vector<uint32_t> got = Pixels(surface);
        for (int32_t y = 0; y < 4; ++y)
            for (int32_t x = 0; x < 6; ++x)
                EXPECT_EQ(got[y * 6 + x], x >= 4 && y >= 2 ? c.pixel : 0x55u);
        ReleaseDisplayDevice(device);
        device = nullptr;
    }
}

TEST_F(Display, ObjectsAndWindowContexts) {
    // Code 3, a 16-bit desktop, which is also why the desktop context below reports 16 bits.
    Open(3);
    Surface* surface = Make(4, 4);
    DeviceContext* context = nullptr;
    ASSERT_EQ(GetDC(surface, &context), DD_OK);
    Rect all{0, 0, 4, 4};
    GdiObject black = GetStockObject(BLACK_BRUSH);
    // A new context starts with the white stock brush selected, and SelectObject returns the brush
    // it replaces.
    EXPECT_EQ(SelectObject(context, black), GetStockObject(WHITE_BRUSH));  // a new context's
    GdiObject brush = CreateSolidBrush(0x0000FF);
    EXPECT_EQ(SelectObject(context, brush), black);
    // Deleting succeeds once; afterwards the handle is refused by FillRect and SelectObject, both
    // giving 0, as are an unknown handle and a null rectangle.
    EXPECT_TRUE(DeleteObject(brush));
    EXPECT_FALSE(DeleteObject(brush));
    EXPECT_EQ(FillRect(context, &all, brush), 0);  // a deleted brush is refused
    EXPECT_EQ(SelectObject(context, brush), 0);
    EXPECT_EQ(FillRect(context, &all, 12345), 0);
    EXPECT_EQ(FillRect(context, nullptr, black), 0);
    // Deleting a stock object reports success but leaves it usable.
    EXPECT_TRUE(DeleteObject(black));  // stock objects stay
    EXPECT_NE(FillRect(context, &all, black), 0);
    // An unknown stock index gives 0.
    EXPECT_EQ(GetStockObject(99), 0);
    ReleaseDC(surface, context);

    // A window's context answers for the desktop and draws nothing.
    DeviceContext* desktop = GetDC(WindowHandle{0});
    // Handle 0 gives the desktop's context: it reports the desktop's bits and width but draws
    // nothing, and its release returns 1 the first time and 0 after. An unknown window gives no
    // context.
    ASSERT_NE(desktop, nullptr);
    EXPECT_EQ(GetDeviceCaps(desktop, BITSPIXEL), 16);
    EXPECT_EQ(GetDeviceCaps(desktop, HORZRES), 1920);
    EXPECT_EQ(FillRect(desktop, &all, black), 0);
    EXPECT_EQ(ReleaseDC(WindowHandle{0}, desktop), 1);
    EXPECT_EQ(ReleaseDC(WindowHandle{0}, desktop), 0);
    EXPECT_EQ(GetDC(WindowHandle{12345}), nullptr);
}

TEST_F(Display, ReleasedHandlesAreRefused) {
    Open();
    Surface* surface = Make(4, 4);
    Clipper* clipper = nullptr;
    ASSERT_EQ(CreateClipper(device, &clipper), DD_OK);
    SetClipper(surface, clipper);
    ReleaseSurface(surface);
    LockedSurface locked{};
    // A released surface refuses locking, filling and IsLost as invalid.
    EXPECT_EQ(Lock(surface, &locked), DDERR_INVALIDPARAMS);
    EXPECT_EQ(BltColorFill(surface, nullptr, 0), DDERR_INVALIDPARAMS);
    EXPECT_EQ(IsLost(surface), DDERR_INVALIDPARAMS);
    ReleaseSurface(surface);  // twice: nothing happens

    DisplayDevice* gone = device;
    ReleaseDisplayDevice(device);  // with its clipper
    device = nullptr;
    EXPECT_EQ(SetClipperWindow(clipper, 0), DDERR_INVALIDPARAMS);
    // The released device's old pointer is refused for creating surfaces and for restoring them.
    EXPECT_EQ(CreateSurface(gone, SurfaceKind::OffScreen, 4, 4, &surface), DDERR_INVALIDPARAMS);
    EXPECT_EQ(RestoreAllSurfaces(gone), DDERR_INVALIDPARAMS);
    ReleaseDisplayDevice(gone);
}

}  // namespace

// A picture read back as colours: each channel scaled to 0-255 whatever the format.
TEST(HeadlessPicture, ColoursComeOutOfEveryFormat) {
    // One pixel of each format as bytes in memory, with the colour Colour must return. The 5-5-5
    // bytes 0x1F, 0x7C read as 0x7C1F: red field 31 and blue 31, both full, green 0, giving
    // 0xFF00FF. The 32-bit bytes read as 0x302010, red 0x30 and blue 0x10, and give 0x102030, so
    // red goes in the low byte, as in the 24-bit case.
    struct Case {
        platform::PixelFormat format;
        std::vector<uint8_t> bytes;  // one pixel, as in memory
        uint32_t colour;
    };
    const Case cases[] = {
        {{16, 0x7C00, 0x03E0, 0x001F}, {0x1F, 0x7C}, 0xFF00FFu},  // 5-5-5: red and blue full
        {{16, 0xF800, 0x07E0, 0x001F}, {0xE0, 0x07}, 0x00FF00u},  // 5-6-5: green full
        {{24, 0x0000FF, 0x00FF00, 0xFF0000}, {0x10, 0x20, 0x30}, 0x302010u},
        {{32, 0xFF0000, 0x00FF00, 0x0000FF}, {0x10, 0x20, 0x30, 0}, 0x102030u},
        {{8, 0, 0, 0}, {0x42}, 0u},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.format.bits);
        headless::Picture picture;
        picture.width = 1;
        picture.height = 1;
        picture.format = c.format;
        picture.pixels = c.bytes;
        EXPECT_EQ(picture.Colour(0, 0), c.colour);
        // A position outside the 1 x 1 picture reads as 0.
        EXPECT_EQ(picture.Colour(1, 0), 0u);
    }
}
