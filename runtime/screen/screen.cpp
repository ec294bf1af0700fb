// screen: the library's start and end, the display device, the hidden window,
// opening and closing full and windowed screens, and the back buffer's drawing
// output.
#include "runtime/screen/screen.h"

#include <cstring>           // memset
#include <initializer_list>  // the two factors tried for a blend weight

#include "platform/display/display.h"        // device, surfaces, clipper
#include "platform/gdi/gdi.h"                // device contexts of surfaces
#include "platform/windows/windows.h"        // windows, classes, properties, cursor
#include "runtime/core/objects.h"            // the sprite registry
#include "runtime/drawing/drawing.h"         // DrawingOutputGone
#include "runtime/drawing/drawing_output.h"  // DrawingOutput
#include "runtime/input/input.h"             // OpenKeyboard
#include "runtime/screen/screen_internal.h"  // state, shared routines
#include "runtime/screen/sprite.h"           // SpriteRecord, ReleaseSprite

// The one screen state shared by every screen routine. The library's end zeroes it whole, so every
// field starts again from zero.
ScreenState screenState;

namespace {

ScreenState& state = screenState;

// Registered at most once. A class left registered from an earlier start is reused rather than
// registered again.
constexpr const char* kHiddenWindowClass = "MultimediaBase Class";
// Set on a window once its procedure has been replaced; the previous
// procedure is kept in the second property, per window, so that every
// subclassed window hands its messages on to its own procedure.
constexpr const char* kSubclassedProperty = "mx_dxpaint";
// Without the subclassed mark, subclassing a window twice would store ScreenWindowProc as its own
// previous procedure, and handing a message on would call itself.
constexpr const char* kPreviousProcProperty = "mx_dxproc";

constexpr intptr_t kSpriteTableSize = 64;
// SetFrameLimit(60) makes the period the counter frequency divided by 61.
constexpr int32_t kWindowedFrameRate = 60;

// Whether weighing by `factor` and `shift` gives row j of the table exactly.
bool WeighsAsRow(int32_t j, uint32_t factor, uint32_t shift) {
    // Every level v of row j must match. One mismatch rejects the factor and shift.
    for (uint32_t v = 0; v < kBlendLevels; ++v)
        if (static_cast<int32_t>((v * 256 * factor) >> 16 >> shift) != state.weighed[j][v])
            return false;
    return true;
}

// Row j weighs v by 256 / (65280 / (j + 1)). For example, j = 1 gives a divisor of 32640, so
// weighed[1][v] = v * 256 / 32640.
void BuildBlendTable() {
    for (int32_t j = 0; j < kBlendLevels; ++j)
        for (int32_t v = 0; v < kBlendLevels; ++v)
            state.weighed[j][v] = v * 256 / (65280 / (j + 1));
    // Each weight's factor: 2^(16 + shift) / divisor rounded up or down, the
    // largest shift first (the most exact), kept only if it gives the row.
    for (int32_t j = 1; j < kBlendLevels; ++j) {
        // Row 0 gets no factor. The loop starts at j = 1.
        uint32_t divisor = static_cast<uint32_t>(65280 / (j + 1));
        // Stays {0, 0} when no shift and factor reproduces the row exactly.
        state.blendFactors[j] = BlendFactor{0, 0};
        // Shifts run from 8 down to 0. The loop ends at the first shift that yields a factor.
        for (uint32_t shift = 9; shift-- > 0 && !state.blendFactors[j].factor;) {
            // For j = 1 and shift 8, this is 2^24 / 32640 = 514, so 515 is tried first and then
            // 514.
            uint32_t down = (uint32_t{1} << (16 + shift)) / divisor;
            for (uint32_t factor : {down + 1, down})
                if (factor < 65536 && WeighsAsRow(j, factor, shift)) {
                    state.blendFactors[j] =
                        BlendFactor{static_cast<uint16_t>(factor), static_cast<uint16_t>(shift)};
                    break;
                }
        }
    }
}

// The drawing output's routines.
platform::DeviceContext* ScreenContext() {
    return SurfaceDrawingContext(&state.drawing);
}

uint8_t* ScreenPixels() {
    return SurfaceDrawingPixels(&state.drawing);
}

// Closes a screen whose opening failed: nothing of it stays, and a frame
// limit that this opening set goes with it.
int32_t FailOpen() {
    // Releasing everything and zeroing the opened size means CloseCurrentScreen then sees no
    // screen open. Each opening step can simply return FailOpen().
    ReleaseScreenObjects();
    // A limit the caller set stays. Only the windowed screen's own 60 is cleared.
    if (state.frameLimit.setByWindowed) SetFrameLimit(0);
    state.openedWidth = 0;
    state.openedHeight = 0;
    return 0;
}

void Subclass(platform::WindowHandle window) {
    // Already subclassed: its previous procedure is kept and nothing is replaced twice.
    if (platform::GetProp(window, kSubclassedProperty)) return;
    platform::WindowProc previous = platform::SetWindowProc(window, ScreenWindowProc);
    platform::SetProp(window, kPreviousProcProperty, reinterpret_cast<intptr_t>(previous));
    platform::SetProp(window, kSubclassedProperty, 1);
    // Session lock notifications have no counterpart here: nothing registers
    // for them, and the window procedure handles them should one arrive.
}

}  // namespace

int32_t InitScreenLibrary() {
    // The sprites' colour key and the fill and lock records need no
    // preparing: the display calls take them as arguments.
    BuildBlendTable();
    state.frameLimit = FrameLimit{};
    state.drawing = SurfaceDrawing{};
    state.sprites = CreateObjectTable(sizeof(SpriteRecord), kSpriteTableSize, ReleaseSprite);
    if (!state.sprites) return 0;
    // Each failure before `started` is set leaves EndScreenLibrary to skip releasing screen
    // objects and the device, but it still destroys the hidden window.
    if (!CreateHiddenWindow()) return 0;
    if (!OpenKeyboard()) return 0;
    // Set before the device load, so a failed load still counts as started. EndScreenLibrary then
    // unloads, balancing LoadDirectDraw's count.
    state.started = true;
    if (!LoadDirectDraw()) return 0;
    // ReleaseScreenObjects returns the screen window to this one after a screen closes.
    state.fallbackWindow = state.hiddenWindow;
    return 1;
}

void EndScreenLibrary() {
    if (state.started) {
        ReleaseScreenObjects();
        UnloadDirectDraw();
    }
    // The hidden window goes too, so that the library can start afresh; the
    // lost-focus routine must not run while it goes.
    state.lostFocus = nullptr;
    if (state.hiddenWindowCreated) {
        platform::DestroyWindow(state.hiddenWindow);
        platform::UnregisterWindowClass(kHiddenWindowClass);
    }
    // A device still held by other users after the unload above is released here before the state
    // is zeroed.
    if (state.device) platform::ReleaseDisplayDevice(state.device);
    std::memset(static_cast<void*>(&state), 0, sizeof state);
}

platform::DisplayDevice* LoadDirectDraw() {
    // Reference-counted: the device is created on the first load only. The count rises even when
    // creation fails, so every load pairs with one UnloadDirectDraw.
    if (!state.device) state.device = platform::CreateDisplayDevice();
    ++state.deviceUsers;
    return state.device;
}

void UnloadDirectDraw() {
    --state.deviceUsers;
    // The device goes when the count reaches zero or below.
    if (state.device && state.deviceUsers <= 0) {
        platform::ReleaseDisplayDevice(state.device);
        state.device = nullptr;
    }
}

int32_t CreateHiddenWindow() {
    // With a hidden window already made, or a screen window already set, nothing is created. The
    // result is whether a hidden window exists.
    if (state.hiddenWindowCreated || state.screenWindow) return state.hiddenWindowCreated;
    // A class left from an earlier start is the same class.
    if (!platform::IsWindowClassRegistered(kHiddenWindowClass) &&
        !platform::RegisterWindowClass(kHiddenWindowClass, HiddenWindowProc, platform::CS_DBLCLKS))
        return 0;
    platform::WindowHandle window =
        platform::CreateWindow(kHiddenWindowClass, "", platform::WS_POPUP, 0, 0, 0, 1, 1, 0);
    if (!window) return 0;
    state.hiddenWindow = window;
    state.hiddenWindowCreated = true;
    state.screenWindow = window;
    return 1;
}

int32_t OpenScreen(int32_t width, int32_t height, int32_t depth, const char* title) {
    // Sides and depth are cut to 16 bits. For example, 65536 + 640 gives 640, and 40000 gives
    // -25536.
    width = static_cast<int16_t>(width);
    height = static_cast<int16_t>(height);
    depth = static_cast<int16_t>(depth);
    CloseCurrentScreen();
    // A later focus loss saves sprite pixels through this routine, and FlipFullScreen restores
    // them.
    state.lostFocus = BackUpAllSprites;

    platform::WindowHandle window = state.screenWindow;
    if (!window || !state.device) return FailOpen();
    platform::SetWindowText(window, title ? title : "");
    platform::MoveWindow(window, 0, 0, width, height, true);
    state.width = state.openedWidth = width;
    state.height = state.openedHeight = height;
    state.depth = depth;
    platform::ShowCursor(false);
    // Recorded so ReleaseScreenObjects shows the cursor again, even after a failed open.
    state.cursorHidden = true;

    // Exclusive full-screen access must be held before the display mode can be changed.
    if (platform::SetCooperativeLevel(state.device, window,
                                      platform::DDSCL_EXCLUSIVE | platform::DDSCL_FULLSCREEN) !=
        platform::DD_OK)
        return FailOpen();
    if (platform::SetDisplayMode(state.device, width, height, depth) != platform::DD_OK)
        return FailOpen();
    // Created with an attached back buffer, which is fetched next. That back buffer is released
    // with the primary, never on its own.
    if (platform::CreatePrimarySurface(state.device, true, &state.primary) != platform::DD_OK)
        return FailOpen();
    state.backBuffer = platform::GetAttachedSurface(state.primary);
    if (!state.backBuffer) return FailOpen();

    platform::ShowWindow(window, platform::SW_SHOWMAXIMIZED);
    BlackenBuffers();
    ReadScreenPixelFormat();
    state.active = true;
    // Each PresentFrame from here on flips.
    state.present = FlipFullScreen;
    // The system timer's resolution is already fine enough here.
    return 1;
}

int32_t OpenWindowedScreen(platform::WindowHandle window, int32_t leftOffset, int32_t topOffset,
                           int32_t width, int32_t height, int32_t stretch, int32_t rightOffset,
                           int32_t bottomOffset) {
    CloseCurrentScreen();
    state.lostFocus = BackUpAllSprites;
    if (!window || !platform::IsWindow(window) || !state.device) return FailOpen();

    state.screenWindow = window;
    state.width = state.openedWidth = width;
    state.height = state.openedHeight = height;
    platform::DeviceContext* desktop = platform::GetDC(window);
    // The windowed screen takes the depth the window's display already has.
    state.depth = platform::GetDeviceCaps(desktop, platform::BITSPIXEL);
    platform::ReleaseDC(window, desktop);
    if (state.frameLimit.rate == 0) {
        SetFrameLimit(kWindowedFrameRate);
        // Marked so that closing this screen, or a failed open, removes this limit. A limit the
        // caller set beforehand is left as it was.
        state.frameLimit.setByWindowed = true;
    } else {
        state.frameLimit.setByWindowed = false;
    }
    // Set before the device calls, so a failed open releases the separately created back buffer
    // and repaints the window.
    state.windowed = true;

    if (platform::SetCooperativeLevel(state.device, window, platform::DDSCL_NORMAL) !=
        platform::DD_OK)
        return FailOpen();
    if (platform::CreatePrimarySurface(state.device, false, &state.primary) != platform::DD_OK)
        return FailOpen();
    // The clipper keeps blits to the primary inside the window's visible area.
    if (platform::CreateClipper(state.device, &state.clipper) != platform::DD_OK) return FailOpen();
    if (platform::SetClipperWindow(state.clipper, window) != platform::DD_OK) return FailOpen();
    if (platform::SetClipper(state.primary, state.clipper) != platform::DD_OK) return FailOpen();
    if (platform::CreateSurface(state.device, platform::SurfaceKind::OffScreen, width, height,
                                &state.backBuffer) != platform::DD_OK)
        return FailOpen();
    BlackenBuffers();

    state.leftOffset = leftOffset;
    state.topOffset = topOffset;
    state.rightOffset = rightOffset;
    state.bottomOffset = bottomOffset;
    state.stretch = stretch != 0;
    // Must follow the offsets above, which it adds to the window frame's size.
    ComputeWindowInsets();
    // Needed for WM_SIZE and WM_PAINT to reach ScreenWindowProc.
    Subclass(window);
    ReadScreenPixelFormat();
    state.present = BlitWindowedScreen;
    state.active = true;
    return 1;
}

void CloseCurrentScreen() {
    // A zero opened width reads as no screen open.
    if (!state.openedWidth) return;
    if (state.frameLimit.setByWindowed) SetFrameLimit(0);
    ReleaseScreenObjects();
    state.openedWidth = 0;
    state.openedHeight = 0;
}

void ReleaseScreenObjects() {
    // A drawing left open must not outlive the back buffer it draws into.
    EndScreenDrawing();
    if (state.sprites) {
        ResetObjectEnumeration(state.sprites);
        intptr_t number;
        while (NextObject(state.sprites, &number)) ReleaseSprite(number);
    }
    if (state.device) platform::SetCooperativeLevel(state.device, 0, platform::DDSCL_NORMAL);
    // A full screen's back buffer belongs to its primary and goes with it.
    if (state.backBuffer && state.windowed) platform::ReleaseSurface(state.backBuffer);
    state.backBuffer = nullptr;
    if (state.primary) platform::ReleaseSurface(state.primary);
    state.primary = nullptr;
    if (state.cursorHidden) {
        platform::ShowCursor(true);
        state.cursorHidden = false;
    }
    if (state.workSurface) platform::ReleaseSurface(state.workSurface);
    state.workSurface = nullptr;
    state.workWidth = state.workHeight = 0;
    if (state.clipper) platform::ReleaseClipper(state.clipper);
    state.clipper = nullptr;
    if (state.windowed) {
        state.windowed = false;
        // Asks the window to repaint its own contents where the screen was drawn.
        platform::InvalidateRect(state.screenWindow, true);
    }
    state.present = nullptr;
    // The screen window returns to the fallback, or else the hidden window, and is hidden.
    state.screenWindow = state.fallbackWindow ? state.fallbackWindow : state.hiddenWindow;
    if (state.screenWindow) platform::ShowWindow(state.screenWindow, platform::SW_HIDE);
}

namespace {

void Blacken(platform::Surface* surface) {
    platform::DeviceContext* context = nullptr;
    if (!surface || platform::GetDC(surface, &context) != platform::DD_OK) return;
    // Fills the screen's size, not the surface's own.
    platform::Rect all{0, 0, state.width, state.height};
    platform::FillRect(context, &all, platform::GetStockObject(platform::BLACK_BRUSH));
    platform::ReleaseDC(surface, context);
}

}  // namespace

void BlackenBuffers() {
    Blacken(state.backBuffer);
    // A windowed screen's primary is never blackened here, only its back buffer.
    if (!state.windowed) Blacken(state.primary);
}

int32_t PixelFormatCode(int32_t depth, const platform::PixelFormat& format) {
    switch (depth) {
        case 16:
            // Green in bits 5 to 10 (mask 0x7E0) gives 3; any other 16-bit layout gives 2.
            return format.greenMask == 0x7E0 ? 3 : 2;
        case 24:
            // Red in the lowest byte picks 4, and at 32 bits 6. Other layouts give 5 and 7, and
            // any other depth gives 1.
            return format.redMask == 0xFF ? 4 : 5;
        case 32:
            return format.redMask == 0xFF ? 6 : 7;
        default:
            return 1;
    }
}

void ReadScreenPixelFormat() {
    if (!state.primary) return;
    state.pixelFormat = PixelFormatCode(state.depth, platform::SurfaceFormat(state.primary));
}

void ComputeWindowInsets() {
    platform::WindowHandle window = state.screenWindow;
    platform::Rect outer{};
    platform::Rect client{};
    // When either rectangle cannot be had, the previous insets stay.
    if (!platform::GetWindowRect(window, &outer) || !platform::GetClientRect(window, &client))
        return;
    platform::Point topLeft{client.left, client.top};
    platform::Point bottomRight{client.right, client.bottom};
    platform::ClientToScreen(window, &topLeft);
    platform::ClientToScreen(window, &bottomRight);
    // Caller's offset plus the frame's thickness on that side. For example, outer.left 100, client
    // left at screen x 108 and leftOffset 10 give 18.
    state.insets.left = state.leftOffset + (topLeft.x - outer.left);
    state.insets.top = state.topOffset + (topLeft.y - outer.top);
    state.insets.right = state.rightOffset + (outer.right - bottomRight.x);
    state.insets.bottom = state.bottomOffset + (outer.bottom - bottomRight.y);
}

void PlaceBackBuffer(platform::Rect* destination, platform::Rect* source) {
    platform::Rect outer{};
    platform::GetWindowRect(state.screenWindow, &outer);
    destination->left = outer.left + state.insets.left;
    destination->top = outer.top + state.insets.top;
    // Stretching fills the window between the insets. Otherwise the buffer keeps its own size:
    // with left 118 and width 320, the right edge is 438.
    if (state.stretch) {
        destination->right = outer.right - state.insets.right;
        destination->bottom = outer.bottom - state.insets.bottom;
    } else {
        destination->right = destination->left + state.width;
        destination->bottom = destination->top + state.height;
    }
    *source = platform::Rect{0, 0, state.width, state.height};
}

void RepaintWindowedScreen() {
    if (!state.windowed || !state.primary || !state.backBuffer) return;
    platform::Rect destination;
    platform::Rect source;
    PlaceBackBuffer(&destination, &source);
    // Unlike BlitWindowedScreen, this waits for neither the frame limit nor the scan line.
    platform::Blt(state.primary, &destination, state.backBuffer, &source);
}

intptr_t ScreenWindowProc(platform::WindowHandle window, uint32_t message, uintptr_t wParam,
                          intptr_t lParam) {
    auto previous =
        reinterpret_cast<platform::WindowProc>(platform::GetProp(window, kPreviousProcProperty));
    // A window with no stored previous procedure falls back to default handling.
    auto handOn = [&]() -> intptr_t {
        if (previous) return platform::CallWindowProc(previous, window, message, wParam, lParam);
        return platform::DefWindowProc(window, message, wParam, lParam);
    };
    // Only the current windowed screen's window repaints. Other subclassed windows just hand their
    // messages on.
    bool ours = state.windowed && window == state.screenWindow;
    switch (message) {
        case platform::WM_SIZE:
            if (ours) {
                ComputeWindowInsets();
                RepaintWindowedScreen();
            }
            return handOn();
        case platform::WM_PAINT: {
            // The previous procedure paints first, so its painting cannot cover the blit that
            // follows.
            intptr_t result = handOn();
            if (ours) RepaintWindowedScreen();
            return result;
        }
        case platform::WM_WTSSESSION_CHANGE:
            if (wParam == platform::WTS_SESSION_LOCK) {
                BackUpAllSprites();
            } else if (wParam == platform::WTS_SESSION_UNLOCK) {
                // The surfaces are restored before the sprites, whose restore copies pixels back
                // into their own surfaces.
                if (state.primary) platform::Restore(state.primary);
                if (state.backBuffer) platform::Restore(state.backBuffer);
                RestoreAllSprites();
            }
            // Session changes are handled here and not handed on.
            return 0;
        default:
            return handOn();
    }
}

DrawingOutput* GetScreenOutput() {
    // Refused while a drawing is already held or no back buffer exists.
    if (state.drawing.held != SurfaceAccess::None || !state.backBuffer) return nullptr;
    return StartSurfaceDrawing(&state.drawing, state.backBuffer, EndScreenDrawing, ScreenContext,
                               ScreenPixels);
}

void EndScreenDrawing() {
    StopSurfaceDrawing(&state.drawing);
    // Presenting or closing the screen ends a drawing left open on it.
    DrawingOutputGone(EndScreenDrawing);
}

// Read-only views of the state. Their values are those of the last open, or zero after the
// library's end.
platform::WindowHandle ScreenWindow() {
    return state.screenWindow;
}
int32_t ScreenIsWindowed() {
    return state.windowed;
}
int32_t ScreenWidth() {
    return state.width;
}
int32_t ScreenHeight() {
    return state.height;
}
int32_t ScreenDepth() {
    return state.depth;
}
int32_t ScreenPixelFormat() {
    return state.pixelFormat;
}
platform::Rect ScreenInsets() {
    return state.insets;
}
int32_t ScreenStretched() {
    return state.stretch;
}
