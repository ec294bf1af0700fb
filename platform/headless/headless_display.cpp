// display, headless: a desktop of a pixel format the test chooses, whose
// windows and full screen keep what they were given to show, for tests to
// read back.
//
// Each window's client area is a picture of its client size in the desktop's
// format; a full screen is the last picture flipped to it, at the size the
// program asked for (the scaling to the desktop is the real backend's
// business). A full screen's flips keep the pace of a display of the refresh
// rate the test chooses, on the virtual clocks: the display's refreshes fall
// on whole multiples of its period from counter 0. Depends on: backend.h (what
// it implements), display_system.h (losing surfaces, releasing devices),
// refresh.h (the pace), system.h (clocks), windows.h (client sizes),
// headless.h.
#include <algorithm>  // std::max, std::min
#include <bit>        // std::countr_zero
#include <cstdlib>    // std::calloc, std::free
#include <cstring>    // std::memcpy
#include <map>

#include "platform/backend.h"
#include "platform/display/display_system.h"
#include "platform/display/refresh.h"
#include "platform/headless/headless.h"
#include "platform/system/system.h"
#include "platform/windows/windows.h"

namespace {

using platform::PixelFormat;

constexpr PixelFormat kFormats[] = {
    {8, 0, 0, 0},                        // 1: palette
    {16, 0x7C00, 0x03E0, 0x001F},        // 2: 5-5-5
    {16, 0xF800, 0x07E0, 0x001F},        // 3: 5-6-5
    {24, 0x0000FF, 0x00FF00, 0xFF0000},  // 4: red low
    {24, 0xFF0000, 0x00FF00, 0x0000FF},  // 5: red high
    {32, 0x0000FF, 0x00FF00, 0xFF0000},  // 6: red low
    {32, 0xFF0000, 0x00FF00, 0x0000FF},  // 7: red high
};

struct Display {
    bool available = true;
    PixelFormat desktop = kFormats[6];
    std::map<platform::WindowHandle, headless::Picture> windows;
    int32_t windowPresents = 0;
    platform::WindowHandle fullScreen = 0;
    int32_t fullWidth = 0;
    int32_t fullHeight = 0;
    headless::Picture fullPicture;
    int32_t fullPresents = 0;
    int32_t refreshRate = 0;  // 0: flips take no time
    bool vsync = true;
    platform::RefreshClock refreshClock;
    bool sharedOffered = true;
    std::map<uintptr_t, size_t> sharedBlocks;  // handed out: address, bytes
};

Display display;

int32_t BytesOf(const PixelFormat& format) {
    return static_cast<int32_t>(format.bits / 8);
}

headless::Picture MakePicture(int32_t width, int32_t height, const PixelFormat& format) {
    headless::Picture picture;
    picture.width = std::max(width, 0);
    picture.height = std::max(height, 0);
    picture.format = format;
    picture.pixels.assign(static_cast<size_t>(picture.width) * picture.height * BytesOf(format), 0);
    return picture;
}

// Copies a width x height block into the picture at x, y, cut to it.
void Paint(headless::Picture* picture, const uint8_t* from, int32_t pitch, int32_t width,
           int32_t height, int32_t x, int32_t y) {
    int32_t bytes = BytesOf(picture->format);
    int32_t left = std::max(x, 0), top = std::max(y, 0);
    int32_t right = std::min(x + width, picture->width);
    int32_t bottom = std::min(y + height, picture->height);
    for (int32_t row = top; row < bottom; ++row)
        if (right > left)
            std::memcpy(
                picture->pixels.data() + (static_cast<size_t>(row) * picture->width + left) * bytes,
                from + static_cast<size_t>(row - y) * pitch + static_cast<size_t>(left - x) * bytes,
                static_cast<size_t>(right - left) * bytes);
}

// A flip that waits for the display: each of its `refreshes` presents waits
// for the next refresh.
void WaitForRefreshesByDisplay(int32_t refreshes) {
    uint64_t frequency = platform::PerformanceFrequency();
    if (frequency == 0) return;
    uint64_t rate = static_cast<uint64_t>(display.refreshRate);
    uint64_t now = platform::PerformanceCounter();
    uint64_t last = now * rate / frequency;  // the refresh at or before now
    uint64_t due = ((last + static_cast<uint64_t>(refreshes)) * frequency + rate - 1) / rate;
    platform::SleepUntil(due);
}

}  // namespace

namespace platform::backend {

PixelFormat DesktopPixelFormat() {
    return display.available ? display.desktop : PixelFormat{0, 0, 0, 0};
}

bool FullScreenPixelFormat(int32_t bits, PixelFormat* format) {
    if (!display.available) return false;
    if (bits == static_cast<int32_t>(display.desktop.bits)) {
        *format = display.desktop;
        return true;
    }
    switch (bits) {
        case 8:
            *format = kFormats[0];
            return true;
        case 16:
            *format = kFormats[2];
            return true;
        case 24:
            *format = kFormats[4];
            return true;
        case 32:
            *format = kFormats[6];
            return true;
        default:
            return false;
    }
}

void ShowInWindow(WindowHandle window, const PixelRegion& pixels, Point clientPosition) {
    ++display.windowPresents;
    Rect client{0, 0, 0, 0};
    if (!GetClientRect(window, &client)) return;
    headless::Picture& picture = display.windows[window];
    if (picture.width != client.right || picture.height != client.bottom ||
        picture.format.bits != pixels.format.bits) {
        // The client area changed size: keep what still fits.
        headless::Picture resized = MakePicture(client.right, client.bottom, pixels.format);
        if (picture.format.bits == pixels.format.bits)
            Paint(&resized, picture.pixels.data(), picture.width * BytesOf(picture.format),
                  picture.width, picture.height, 0, 0);
        picture = std::move(resized);
    }
    Paint(&picture, pixels.pixels, pixels.pitch, pixels.width, pixels.height, clientPosition.x,
          clientPosition.y);
}

bool AllocateSharedPixels(WindowHandle, const PixelFormat&, int32_t, size_t bytes,
                          SharedPixels* shared) {
    if (!display.sharedOffered || bytes == 0) return false;
    void* block = std::calloc(bytes, 1);
    if (block == nullptr) return false;
    auto address = reinterpret_cast<uintptr_t>(block);
    display.sharedBlocks[address] = bytes;
    *shared = SharedPixels{static_cast<uint8_t*>(block), address};
    return true;
}

void FreeSharedPixels(const SharedPixels& shared) {
    if (display.sharedBlocks.erase(shared.handle) == 1)
        std::free(reinterpret_cast<void*>(shared.handle));
}

bool ShowSharedPixels(WindowHandle window, const SharedPixels& shared, const PixelRegion& pixels,
                      Point clientPosition) {
    // As a real display's shared memory: only from a block handed out, and
    // only what lies inside it.
    auto block = display.sharedBlocks.find(shared.handle);
    if (!display.sharedOffered || block == display.sharedBlocks.end() || pixels.height <= 0 ||
        pixels.pixels < shared.pixels ||
        pixels.pixels + static_cast<size_t>(pixels.height - 1) * pixels.pitch +
                static_cast<size_t>(pixels.width) * BytesOf(pixels.format) >
            shared.pixels + block->second)
        return false;
    ShowInWindow(window, pixels, clientPosition);
    return true;
}

bool EnterFullScreen(WindowHandle window, int32_t width, int32_t height) {
    if (display.fullScreen != window) display.fullPicture = headless::Picture{};
    display.fullScreen = window;
    display.fullWidth = width;
    display.fullHeight = height;
    return true;
}

void LeaveFullScreen(WindowHandle window) {
    if (display.fullScreen != window) return;
    display.fullScreen = 0;
    display.fullWidth = 0;
    display.fullHeight = 0;
    display.fullPicture = headless::Picture{};
}

void ShowFullScreen(WindowHandle window, const PixelRegion& pixels) {
    if (display.fullScreen != window) return;
    if (display.refreshRate > 0) {
        int32_t refreshes = platform::RefreshesPerFrame(display.refreshRate);
        if (display.vsync) {
            WaitForRefreshesByDisplay(refreshes);
        } else {
            platform::WaitForRefreshes(&display.refreshClock, display.refreshRate, refreshes);
        }
    }
    ++display.fullPresents;
    display.fullPicture = MakePicture(pixels.width, pixels.height, pixels.format);
    Paint(&display.fullPicture, pixels.pixels, pixels.pitch, pixels.width, pixels.height, 0, 0);
}

}  // namespace platform::backend

namespace headless {

uint32_t Picture::Pixel(int32_t x, int32_t y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) return 0;
    int32_t bytes = BytesOf(format);
    const uint8_t* pixel = pixels.data() + (static_cast<size_t>(y) * width + x) * bytes;
    uint32_t value = 0;
    for (int32_t i = 0; i < bytes; ++i) value |= uint32_t{pixel[i]} << (8 * i);
    return value;
}

uint32_t Picture::Colour(int32_t x, int32_t y) const {
    uint32_t value = Pixel(x, y);
    auto channel = [value](uint32_t mask) -> uint32_t {
        if (mask == 0) return 0;
        uint32_t shift = static_cast<uint32_t>(std::countr_zero(mask));
        return ((value & mask) >> shift) * 255 / (mask >> shift);
    };
    return channel(format.redMask) | channel(format.greenMask) << 8 |
           channel(format.blueMask) << 16;
}

void ResetDisplay() {
    platform::ReleaseAllDisplayDevices();
    display = Display{};
}

bool SetDesktopPixelFormat(int32_t code) {
    if (code < 1 || code > 7) return false;
    display.desktop = kFormats[code - 1];
    return true;
}

void SetDisplayRefresh(int32_t hertz, bool vsync) {
    display.refreshRate = hertz > 0 ? hertz : 0;
    display.vsync = vsync;
    display.refreshClock = platform::RefreshClock{};
}

void SetDisplayAvailable(bool available) {
    display.available = available;
}

void SetSharedPixels(bool offered) {
    display.sharedOffered = offered;
}

int32_t LiveSharedBlocks() {
    return static_cast<int32_t>(display.sharedBlocks.size());
}

void TakeSurfacesAway() {
    platform::LoseAllSurfaces();
}

Picture WindowPicture(platform::WindowHandle window) {
    auto found = display.windows.find(window);
    if (found == display.windows.end() || !platform::IsWindow(window)) return Picture{};
    return found->second;
}

int32_t WindowPresents() {
    return display.windowPresents;
}

FullScreenView FullScreen() {
    return FullScreenView{display.fullScreen, display.fullWidth, display.fullHeight,
                          display.fullPicture, display.fullPresents};
}

}  // namespace headless
