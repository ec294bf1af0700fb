// drawing: the drawing state, the output's context and pixel access, colours,
// text, the mode, points, lines and boxes.
//
// One drawing at a time. A direct-access output is either in context access
// (the marker is 1, `context` is the surface's device context) or in pixel
// access (the marker is -1, the context was given back and `pixels` is the
// locked memory). Points move it to pixel access; EnsureContext moves it back
// and gives the new context the settings the old one had. Depends on:
// drawing_output.h (the output record), platform/gdi/gdi.h (contexts, pens,
// brushes, text).
#include "runtime/drawing/drawing.h"

#include <algorithm>  // std::min
#include <cstring>    // strlen, memcpy

#include "platform/gdi/gdi.h"                // device contexts and drawing objects
#include "platform/system/clamp.h"           // ClampTo32
#include "platform/windows/windows.h"        // Point
#include "runtime/drawing/drawing_output.h"  // DrawingOutput and its kinds

namespace {

constexpr int32_t kContextAccess = 1;
constexpr int32_t kPixelAccess = -1;

constexpr uint32_t kBlack = 0x000000;
constexpr uint32_t kWhite = 0xFFFFFF;

struct DrawingState {
    bool drawing;  // between a BeginDrawing that got a context and EndDrawing
    // The context to draw with; null while in pixel access, or when the
    // output could not give its context back.
    platform::DeviceContext* context;
    uint32_t frontColour;
    int32_t mode;
    int32_t marker;
    uint32_t background;
    platform::GdiObject fillBrush;
    platform::GdiObject pen;  // 0 until SetDrawingColor makes one
    platform::GdiObject defaultBrush;
    platform::GdiObject defaultPen;
    platform::GdiObject savedBrush;  // what the output's context held before
    platform::GdiObject savedPen;
    DrawingOutput output;  // the output's kind, window, routines and pixel layout
    uint8_t* pixels;       // the locked memory while in pixel access; null if the lock failed
};

DrawingState state{};

bool IsStoppedByProvider(int32_t kind) {
    return kind == OutputDirectAccess || kind == OutputContext || kind == OutputContextAlias;
}

// A text's length for the device context's calls, held at the 32-bit maximum.
int32_t TextLength(const char* text) {
    return static_cast<int32_t>(std::min<size_t>(std::strlen(text), INT32_MAX));
}

// Coordinates past the 32-bit range are held at its edge rather than wrapped.
int32_t Offset(int32_t from, int32_t by) {
    return platform::ClampTo32(int64_t{from} + by);
}

void ApplyMode(platform::DeviceContext* context, int32_t mode) {
    platform::SetROP2(context, (mode & DrawingInvert) ? platform::R2_NOT : platform::R2_COPYPEN);
    platform::SelectObject(context, (mode & DrawingOutline)
                                        ? platform::GetStockObject(platform::NULL_BRUSH)
                                        : state.fillBrush);
    platform::SetBkMode(context,
                        (mode & DrawingTransparent) ? platform::TRANSPARENT : platform::OPAQUE);
}

// The context to draw with, taken back from the output when a point left it
// in pixel access; null while nothing is drawn or the output cannot give it.
platform::DeviceContext* EnsureContext() {
    if (!state.drawing) return nullptr;
    if (state.output.kind != OutputDirectAccess || state.context) return state.context;
    // The pixel lock ends here whether or not a context comes back.
    state.marker = kContextAccess;
    state.pixels = nullptr;
    state.context = state.output.getContext ? state.output.getContext() : nullptr;
    platform::DeviceContext* context = state.context;
    if (!context) return nullptr;
    platform::SetTextColor(context, state.frontColour);
    platform::SetTextAlign(context, platform::TA_UPDATECP);
    platform::SetBkColor(context, state.background);
    platform::SelectObject(context, state.fillBrush);
    platform::SelectObject(context, state.pen ? state.pen : state.defaultPen);
    if (state.mode != 0) ApplyMode(context, state.mode);
    return context;
}

// The output's pixel memory, locked; null when it cannot be had.
uint8_t* EnsurePixels() {
    if (state.marker == kPixelAccess && state.pixels) return state.pixels;
    state.marker = kPixelAccess;
    state.context = nullptr;  // the provider gives it up with the lock
    state.pixels = state.output.getPixels ? state.output.getPixels() : nullptr;
    return state.pixels;
}

// The colour as a pixel of the output's format. 16 and 32-bit outputs follow
// their format code (5-5-5 or 5-6-5; red in the low or the high byte); only the
// low three bytes of the colour count, as in the context's drawing.
uint32_t EncodePixel(uint32_t colour, int32_t depth, int32_t format) {
    uint32_t red = colour & 0xFF;
    uint32_t green = (colour >> 8) & 0xFF;
    uint32_t blue = (colour >> 16) & 0xFF;
    switch (depth) {
        case 32:
            if (format == 6) return red | green << 8 | blue << 16;
            return red << 16 | green << 8 | blue;
        case 16:
            if (format == 2) return (red >> 3) << 10 | (green >> 3) << 5 | blue >> 3;
            return (red >> 3) << 11 | (green >> 2) << 5 | blue >> 3;
        default:
            return red;  // the palette index
    }
}

// A pen or brush made for one shape in a colour other than the front colour,
// selected in place of the current one until Restore; `made` is 0 when none
// was made.
struct Swap {
    platform::GdiObject made = 0;
    platform::GdiObject replaced = 0;
};

Swap SelectMade(platform::DeviceContext* context, platform::GdiObject made) {
    Swap swap;
    if (!made) return swap;
    swap.made = made;
    swap.replaced = platform::SelectObject(context, made);
    return swap;
}

void Restore(platform::DeviceContext* context, const Swap& swap) {
    if (!swap.made) return;
    platform::SelectObject(context, swap.replaced);
    platform::DeleteObject(swap.made);
}

}  // namespace

void InitDrawingLibrary() {
    // The defaults live as long as the program; a restarted runtime keeps them.
    platform::GdiObject defaultBrush = state.defaultBrush;
    platform::GdiObject defaultPen = state.defaultPen;
    state = DrawingState{};
    state.defaultBrush = defaultBrush ? defaultBrush : platform::CreateSolidBrush(kBlack);
    state.defaultPen = defaultPen ? defaultPen : platform::CreatePen(platform::PS_SOLID, 0, kBlack);
}

intptr_t BeginDrawing(const DrawingOutput* output) {
    EndDrawing();
    if (!output) return 0;
    state.output = DrawingOutput{};
    state.output.kind = output->kind;
    state.output.window = output->window;
    state.output.stop = output->stop;
    state.mode = 0;
    platform::DeviceContext* context =
        output->kind == OutputWindowClient ? platform::GetDC(output->window) : output->context;
    if (output->kind == OutputDirectAccess) {
        state.output.pixels = output->pixels;
        state.output.pitch = output->pitch;
        state.output.width = output->width;
        state.output.height = output->height;
        state.output.depth = output->depth;
        state.output.pixelFormat = output->pixelFormat;
        state.output.getContext = output->getContext;
        state.output.getPixels = output->getPixels;
    }
    state.marker = kContextAccess;
    state.context = context;
    state.pixels = nullptr;
    if (!context) return 0;
    state.drawing = true;
    platform::SetTextAlign(context, platform::TA_UPDATECP);
    state.savedBrush = platform::SelectObject(context, state.defaultBrush);
    state.savedPen = platform::SelectObject(context, state.defaultPen);
    state.frontColour = kBlack;
    state.background = kWhite;
    state.fillBrush = platform::CreateSolidBrush(kBlack);
    platform::SetTextColor(context, kBlack);
    return reinterpret_cast<intptr_t>(context);
}

void EndDrawing() {
    if (!state.drawing) return;
    platform::DeviceContext* context = state.context;
    // In pixel access the context was already given up: nothing to put back.
    if (state.marker == kContextAccess && context) {
        platform::SelectObject(context, state.savedBrush);
        platform::SelectObject(context, state.savedPen);
    }
    if (state.fillBrush) platform::DeleteObject(state.fillBrush);
    if (state.pen) platform::DeleteObject(state.pen);
    state.fillBrush = 0;
    state.pen = 0;
    // Not drawing from here on: a provider that reports its output gone from
    // inside its stop routine finds nothing left to end.
    state.drawing = false;
    if (state.output.kind == OutputWindowClient) {
        platform::ReleaseDC(state.output.window, context);
    } else if (IsStoppedByProvider(state.output.kind)) {
        if (state.output.stop) state.output.stop();
    }
    // Other kinds would be memory contexts of their own; no provider makes
    // them and the platform has no such context to delete.
    state.context = nullptr;
    state.pixels = nullptr;
}

int32_t DrawingOutputGone(void (*stop)()) {
    if (!state.drawing || !stop || state.output.stop != stop) return 0;
    // The context and the locked memory went with the output: neither is
    // touched again, and there is nothing left for the provider to stop.
    state.context = nullptr;
    state.pixels = nullptr;
    state.output.stop = nullptr;
    EndDrawing();
    return 1;
}

void SetDrawingColor(uint32_t colour) {
    if (!state.drawing) return;
    platform::DeviceContext* context = EnsureContext();
    state.frontColour = colour;
    if (!(state.mode & DrawingOutline)) {
        platform::GdiObject brush = platform::CreateSolidBrush(colour);
        if (brush) {
            platform::SelectObject(context, brush);
            if (state.fillBrush) platform::DeleteObject(state.fillBrush);
            state.fillBrush = brush;
        }
    }
    platform::GdiObject pen = platform::CreatePen(platform::PS_SOLID, 0, colour);
    if (pen) {
        platform::SelectObject(context, pen);
        if (state.pen) platform::DeleteObject(state.pen);
        state.pen = pen;
    }
    platform::SetTextColor(context, colour);
}

int32_t DrawString(int32_t x, int32_t y, const char* text, uint32_t colour, uint32_t background) {
    platform::DeviceContext* context = EnsureContext();
    if (!context) return 0;
    bool ownColour = colour != state.frontColour;
    if (ownColour) platform::SetTextColor(context, colour);
    platform::ColourRef previousBackground = platform::SetBkColor(context, background);
    platform::MoveToEx(context, x, y, nullptr);
    if (text && text[0]) {
        platform::TextOut(context, 0, 0, text, TextLength(text));
    }
    platform::SetBkColor(context, previousBackground);
    if (ownColour) platform::SetTextColor(context, state.frontColour);
    platform::Point end{0, 0};
    if (!platform::MoveToEx(context, 0, 0, &end)) return 0;
    return end.x;
}

int32_t MeasureString(const char* text) {
    if (!state.drawing || !text || !text[0]) return 0;
    platform::DeviceContext* context = EnsureContext();
    if (!context) return 0;
    platform::Size size{0, 0};
    if (!platform::GetTextExtentPoint32(context, text, TextLength(text), &size)) return 0;
    return size.cx;
}

void SetDrawingMode(int32_t mode) {
    if (!state.drawing) return;
    platform::DeviceContext* context = EnsureContext();
    state.mode = mode;
    ApplyMode(context, mode);
}

void DrawPoint(int32_t x, int32_t y, uint32_t colour) {
    if (!state.drawing) return;
    const DrawingOutput& output = state.output;
    bool direct = output.kind == OutputDirectAccess &&
                  (output.depth == 32 || output.depth == 16 || output.depth == 8);
    if (!direct) {
        platform::SetPixelV(EnsureContext(), x, y, colour);
        return;
    }
    uint8_t* pixels = EnsurePixels();
    // The memory is only locked for the output's own rectangle.
    if (!pixels || x < 0 || y < 0 || x >= output.width || y >= output.height) return;
    uint32_t value = EncodePixel(colour, output.depth, output.pixelFormat);
    uint8_t* at = pixels + static_cast<intptr_t>(y) * output.pitch + x * (output.depth / 8);
    switch (output.depth) {
        case 32:
            std::memcpy(at, &value, 4);
            break;
        case 16: {
            auto word = static_cast<uint16_t>(value);
            std::memcpy(at, &word, 2);
            break;
        }
        default:
            *at = static_cast<uint8_t>(value);
            break;
    }
}

void DrawLine(int32_t x, int32_t y, int32_t width, int32_t height, uint32_t colour) {
    platform::DeviceContext* context = EnsureContext();
    if (!context) return;
    Swap pen;
    if (colour != state.frontColour)
        pen = SelectMade(context, platform::CreatePen(platform::PS_SOLID, 0, colour));
    platform::Point previous{0, 0};
    platform::MoveToEx(context, x, y, &previous);
    platform::LineTo(context, Offset(x, width), Offset(y, height));
    platform::MoveToEx(context, previous.x, previous.y, nullptr);
    Restore(context, pen);
}

void DrawRect(int32_t x, int32_t y, int32_t width, int32_t height, uint32_t colour) {
    platform::DeviceContext* context = EnsureContext();
    if (!context) return;
    if (width == 1 && height == 1) {
        platform::SetPixelV(context, x, y, colour);
        return;
    }
    Swap pen;
    Swap brush;
    if (colour != state.frontColour) {
        pen = SelectMade(context, platform::CreatePen(platform::PS_SOLID, 0, colour));
        if (!(state.mode & DrawingOutline))
            brush = SelectMade(context, platform::CreateSolidBrush(colour));
    }
    platform::Rectangle(context, x, y, Offset(x, width), Offset(y, height));
    Restore(context, brush);
    Restore(context, pen);
}
