// screen_internal: the screen library's state record and the routines its
// files share.
//
// One record for the whole process: the display device, the hidden window and
// the screen window, the surfaces of the open screen, its size and format, the
// windowed screen's placement, the drawing state of the back buffer, the
// focus-loss routine, the frame pacing, the sprite registry, the blend table
// and the work surface. The library's own sources share it; tests reach it
// here. Depends on: core (object tables), platform/display/display.h,
// platform/windows/windows.h.
#pragma once

#include <cstdint>

#include "platform/display/display.h"        // DisplayDevice, Surface, Clipper, LockedSurface
#include "platform/windows/windows.h"        // WindowHandle, WindowProc, Rect
#include "runtime/core/objects.h"            // ObjectTable
#include "runtime/drawing/drawing_output.h"  // DrawingOutput

// The access a drawing holds to the surface it is on: none, its pixels
// (locked) or its device context.
enum class SurfaceAccess { None, Locked, Context };

// A drawing's hold on a surface of the open screen: the back buffer, or a
// sprite's surface. The device context held is the output's.
struct SurfaceDrawing {
    platform::Surface* surface;  // null: no drawing
    SurfaceAccess held;
    DrawingOutput output;
};

// The pacing of windowed presents.
struct FrameLimit {
    int32_t rate;        // frames a second; 0 for none
    bool setByWindowed;  // OpenWindowedScreen set it, CloseCurrentScreen clears it
    int64_t period;      // counter ticks between presents
    uint64_t last;       // the counter at the last present
    bool resynchronise;  // the next wait starts from its own first reading
};

constexpr int32_t kBlendLevels = 256;
// Row j of the blend table as a multiplication: weighed[j][v] is
// ((v * 256 * factor) >> 16) >> shift for every v. Factor 0: the row has no
// such form and is read from the table.
struct BlendFactor {
    uint16_t factor;
    uint16_t shift;
};

struct ScreenState {
    bool started;  // InitScreenLibrary got as far as the device (EndScreenLibrary undoes it)

    platform::DisplayDevice* device;
    int32_t deviceUsers;
    platform::WindowHandle hiddenWindow;  // created once; 0 before
    bool hiddenWindowCreated;
    platform::WindowHandle fallbackWindow;  // the hidden window, once the library started
    platform::WindowHandle screenWindow;    // the hidden window or a windowed screen's window

    platform::Surface* primary;
    platform::Surface* backBuffer;
    platform::Clipper* clipper;

    int32_t width;
    int32_t height;
    int32_t openedWidth;  // non-zero while a screen is open
    int32_t openedHeight;
    int32_t depth;
    int32_t pixelFormat;  // 1 to 7
    bool windowed;
    bool active;
    bool cursorHidden;  // a full screen took the cursor away and owes it back
    void (*present)();

    // A windowed screen's placement: the caller's offsets and stretch flag,
    // and the insets of the back buffer inside the window's outer rectangle.
    int32_t leftOffset;
    int32_t topOffset;
    int32_t rightOffset;
    int32_t bottomOffset;
    bool stretch;
    platform::Rect insets;

    // The back buffer handed to the drawing library.
    SurfaceDrawing drawing;

    void (*lostFocus)();
    bool lostFocusDone;
    bool spritesBackedUp;  // some sprite may hold a pixel backup

    FrameLimit frameLimit;

    ObjectTable* sprites;
    // The blend table: weighed[j][v] = v * 256 / (65280 / (j + 1)), v weighed
    // by j out of 255. A blend reads one weight's 256 values, so each weight's
    // are one contiguous row of 1 KiB that stays in the first-level cache.
    int32_t weighed[kBlendLevels][kBlendLevels];
    // The same rows as multiplications, for blending several channels at once.
    BlendFactor blendFactors[kBlendLevels];
    platform::Surface* workSurface;
    int32_t workWidth;
    int32_t workHeight;
};

// The library's one state record (zero before the start and after the end).
// Inline: the sprite calls reach the registry through it on every call.
extern ScreenState screenState;
inline ScreenState& Screen() {
    return screenState;
}

// The window procedure of the hidden window.
intptr_t HiddenWindowProc(platform::WindowHandle window, uint32_t message, uintptr_t wParam,
                          intptr_t lParam);
// The procedure installed on a windowed screen's window; it hands on to the
// procedure the window had before.
intptr_t ScreenWindowProc(platform::WindowHandle window, uint32_t message, uintptr_t wParam,
                          intptr_t lParam);

platform::DisplayDevice* LoadDirectDraw();
void UnloadDirectDraw();
void ReleaseScreenObjects();
void BlackenBuffers();
void ReadScreenPixelFormat();
// The pixel format code of a screen of that depth and format.
int32_t PixelFormatCode(int32_t depth, const platform::PixelFormat& format);
void ComputeWindowInsets();
// Where the back buffer goes in the window (desktop coordinates) and what of
// it is copied.
void PlaceBackBuffer(platform::Rect* destination, platform::Rect* source);
void RepaintWindowedScreen();
// Ends whatever drawing access to the back buffer is held.
void EndScreenDrawing();

// The present steps of a full and of a windowed screen.
void FlipFullScreen();
void BlitWindowedScreen();
void WaitFrameTick();

// Saving sprite pixels before the display may be taken away, and putting them
// back once the surfaces exist again.
void BackUpAllSprites();
void RestoreAllSprites();
// Frees every sprite's backup once the display proved it stayed, and re-arms
// the lost-focus routine so that the next loss backs the sprites up afresh.
void DropSpriteBackups();

// The drawing output of `surface`, reached through its device context and,
// at the address a lock saw, through its pixel memory, held by `drawing`
// from now on; the three routines end the drawing and switch its access
// (they call the three below). Null when the surface gives no context.
DrawingOutput* StartSurfaceDrawing(SurfaceDrawing* drawing, platform::Surface* surface,
                                   void (*stop)(), platform::DeviceContext* (*getContext)(),
                                   uint8_t* (*getPixels)());
// Leaves pixel access for the device context; null on failure.
platform::DeviceContext* SurfaceDrawingContext(SurfaceDrawing* drawing);
// Leaves context access and locks the pixels; null on failure.
uint8_t* SurfaceDrawingPixels(SurfaceDrawing* drawing);
// Gives up the access held: no drawing any more.
void StopSurfaceDrawing(SurfaceDrawing* drawing);
