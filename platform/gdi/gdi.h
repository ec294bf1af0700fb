// gdi: drawing into surfaces through device contexts.
//
// A device context draws into one surface: a surface hands out one context at
// a time and cannot be locked while it is out (display.h). A context can also
// stand for a window or the desktop; such a context answers questions about
// the desktop (its depth, its size) and keeps its settings but draws nothing.
//
// A context holds a text colour, a background colour and mode, a text
// alignment, a current position, a raster operation, a pen and a brush. Text
// is drawn in one built-in bitmap font: proportional, one bit a pixel, so
// colours land exactly. Pens, brushes and stock objects are handles; stock
// objects exist for the whole run and deleting them does nothing. Colours are
// red + green x 256 + blue x 65536 (red in the low byte), drawn in the
// surface's pixel format; on a palette surface the red byte is the index.
// Everything drawn is cut to the surface.
//
// Depends on: display.h (surfaces), windows.h (windows, Point, Rect).
#pragma once

#include <cstdint>

#include "platform/display/display.h"  // Surface, DisplayResult
#include "platform/windows/windows.h"  // WindowHandle, Point, Rect

namespace platform {

struct DeviceContext;

// A drawing object (pen or brush); 0 is none.
using GdiObject = intptr_t;
// A colour: red in the low byte, then green, then blue.
using ColourRef = uint32_t;
// What the colour calls answer on failure.
constexpr ColourRef CLR_INVALID = 0xFFFFFFFF;

struct Size {
    int32_t cx;
    int32_t cy;
};

// Stock objects.
constexpr int32_t WHITE_BRUSH = 0;
constexpr int32_t BLACK_BRUSH = 4;
constexpr int32_t NULL_BRUSH = 5;  // paints nothing
constexpr int32_t WHITE_PEN = 6;
constexpr int32_t BLACK_PEN = 7;

// Pen styles: solid only.
constexpr int32_t PS_SOLID = 0;

// Background modes.
constexpr int32_t TRANSPARENT = 1;  // text without its cell
constexpr int32_t OPAQUE = 2;       // the text cell in the background colour first

// Text alignment: with TA_UPDATECP text goes out at the current position,
// which then moves on by the text's width. Other bits are kept and read back
// but change nothing: text always hangs from its top-left corner.
constexpr uint32_t TA_UPDATECP = 1;
constexpr uint32_t GDI_ERROR = 0xFFFFFFFF;

// Raster operations of pens and brushes (lines, rectangles): the 16 ways of
// combining the pen's pixel P with the pixel D already there, numbered as
// usual. R2_COPYPEN writes P, R2_NOT writes NOT D whatever the colour.
constexpr int32_t R2_BLACK = 1;
constexpr int32_t R2_NOT = 6;
constexpr int32_t R2_XORPEN = 7;
constexpr int32_t R2_NOP = 11;
constexpr int32_t R2_COPYPEN = 13;
constexpr int32_t R2_WHITE = 16;

// GetDeviceCaps questions.
constexpr int32_t HORZRES = 8;
constexpr int32_t VERTRES = 10;
constexpr int32_t BITSPIXEL = 12;

// ---- Contexts ----

// The surface's device context: DDERR_SURFACEBUSY while it is locked or its
// context is out, DDERR_SURFACELOST while it is lost. It starts in the
// defaults: opaque background, white background colour, black text, alignment
// 0, position 0,0, R2_COPYPEN, the black stock pen and the white stock brush.
DisplayResult GetDC(Surface* surface, DeviceContext** context);
// Gives the context back; the surface's pixels count as changed. DDERR_NODC
// when it is not the context the surface handed out.
DisplayResult ReleaseDC(Surface* surface, DeviceContext* context);

// A context of a window (0: the desktop) that draws nothing; null for a
// window that does not exist. ReleaseDC answers 1 when it was one of these.
DeviceContext* GetDC(WindowHandle window);
int32_t ReleaseDC(WindowHandle window, DeviceContext* context);

// BITSPIXEL, HORZRES or VERTRES of the surface, or of the desktop for a
// window's context; 0 for other questions or no context.
int32_t GetDeviceCaps(DeviceContext* context, int32_t index);

// ---- Objects ----

// Stock objects by index; 0 for an unknown one.
GdiObject GetStockObject(int32_t index);
GdiObject CreateSolidBrush(ColourRef colour);
// A pen one pixel wide: style PS_SOLID and width 0 or 1; 0 for anything else.
GdiObject CreatePen(int32_t style, int32_t width, ColourRef colour);
// Selects the object into the context and returns the object of its kind
// (pen or brush) that was selected before; 0 when the context or the object
// is unknown.
GdiObject SelectObject(DeviceContext* context, GdiObject object);
// Frees a drawing object; false for an unknown one. A context that still has
// it selected then has no pen or brush of that kind and draws nothing with it.
bool DeleteObject(GdiObject object);

// ---- Settings ----
// Each returns the setting it replaced, or its failure value for an unknown
// context or a value out of range.

ColourRef SetTextColor(DeviceContext* context, ColourRef colour);  // CLR_INVALID
ColourRef SetBkColor(DeviceContext* context, ColourRef colour);    // CLR_INVALID
int32_t SetBkMode(DeviceContext* context, int32_t mode);           // 0
uint32_t SetTextAlign(DeviceContext* context, uint32_t align);     // GDI_ERROR
int32_t SetROP2(DeviceContext* context, int32_t rop);              // 0
// Sets the current position and stores the old one in `old` (may be null).
bool MoveToEx(DeviceContext* context, int32_t x, int32_t y, Point* old);

// ---- Shapes ----
// False for an unknown context, a window's context or a lost surface.

// One pixel in the colour; no raster operation. False outside the surface.
bool SetPixelV(DeviceContext* context, int32_t x, int32_t y, ColourRef colour);
// A line with the pen from the current position to (x, y), the end point
// itself not drawn (so lines can be chained); the position moves to (x, y).
bool LineTo(DeviceContext* context, int32_t x, int32_t y);
// The box [left, right) x [top, bottom) (sides swapped when given backwards):
// a one-pixel outline with the pen on columns left and right - 1 and rows top
// and bottom - 1, the inside with the brush (nothing with the null brush).
// Every pixel is touched once, so R2_NOT twice restores the box.
bool Rectangle(DeviceContext* context, int32_t left, int32_t top, int32_t right, int32_t bottom);
// Fills the rectangle with the brush, whatever the raster operation; non-zero
// on success, 0 for an unknown context or brush, a window's context or a lost
// surface.
int32_t FillRect(DeviceContext* context, const Rect* rect, GdiObject brush);

// ---- Text ----

// The text's bytes in the built-in font: in opaque mode the text cell (its
// width by the line height) in the background colour first, then the glyph
// pixels in the text colour. At (x, y), its top-left corner, or with
// TA_UPDATECP at the current position, which then moves on by its width.
// Bytes without a glyph are drawn as a box. False for an unknown context, a
// window's context, a lost surface, a null text or a negative length.
bool TextOut(DeviceContext* context, int32_t x, int32_t y, const char* text, int32_t length);
// The width and line height of the text's first `length` bytes.
bool GetTextExtentPoint32(DeviceContext* context, const char* text, int32_t length, Size* size);

}  // namespace platform
