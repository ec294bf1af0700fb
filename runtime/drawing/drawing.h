/// \file
/// drawing: text, points, lines and boxes on one output at a time.
///
/// An output is the screen's back buffer or a sprite, handed over as a
/// DrawingOutput by the screen library. BeginDrawing opens it and resets the
/// drawing (black front colour, white background, mode 0); EndDrawing gives it
/// back. Text is drawn in the platform's built-in font with its top-left corner
/// at the given point. On a direct-access output points are written straight
/// into the locked pixel memory; every other operation takes the device context
/// back first and puts the drawing's colours and mode into it again, so a run
/// of points costs one lock. Colours are red + green x 256 + blue x 65536.
/// Every operation does nothing and returns 0 while nothing is being drawn.
/// Depends on: drawing_output.h, platform/gdi/gdi.h.
#pragma once

#include <cstdint>

struct DrawingOutput;

/// Bits of SetDrawingMode.
constexpr int32_t DrawingTransparent = 1;  ///< texts without their background
constexpr int32_t DrawingInvert = 2;       ///< lines and boxes invert what is under them
constexpr int32_t DrawingOutline = 4;      ///< boxes are hollow

/// The library's start routine: makes the default pen and brush.
void InitDrawingLibrary();

/// Opens the output (null: only ends the drawing in progress). Returns its
/// device context, or 0 when there is nothing to draw on.
intptr_t BeginDrawing(const DrawingOutput* output);
/// Ends the drawing in progress and gives its output back; nothing when none is.
void EndDrawing();

/// Told by a provider that ended its own access to an output (the sprite was
/// released, the screen closed, the frame presented): a drawing in progress on
/// the output whose stop routine is `stop` ends without touching the output
/// again, and nothing is drawn until the next BeginDrawing. Returns 1 when such
/// a drawing was in progress, 0 otherwise.
int32_t DrawingOutputGone(void (*stop)());

/// The front colour: the colour of texts drawn in it, of lines and boxes, and
/// of the fill of boxes (unless the outline bit is set, which keeps the fill).
void SetDrawingColor(uint32_t colour);
/// The drawing's mode: DrawingTransparent, DrawingInvert and DrawingOutline
/// or-ed together; 0 draws texts on their background, lines and boxes in
/// their colour, boxes filled.
void SetDrawingMode(int32_t mode);

/// Draws the text with its top-left corner at (x, y) in `colour`, its cell in
/// `background` unless the mode is transparent. Returns where the text ended:
/// x plus its width.
int32_t DrawString(int32_t x, int32_t y, const char* text, uint32_t colour, uint32_t background);
/// The text's width in pixels; 0 for null or empty text.
int32_t MeasureString(const char* text);

/// One pixel. On a direct-access output of 8, 16 or 32 bits it is written into
/// the pixel memory, and a point outside the output is skipped.
void DrawPoint(int32_t x, int32_t y, uint32_t colour);
/// From (x, y) towards (x + width, y + height), the end point not drawn.
void DrawLine(int32_t x, int32_t y, int32_t width, int32_t height, uint32_t colour);
/// A box of width by height pixels from (x, y): outline and fill in `colour`.
void DrawRect(int32_t x, int32_t y, int32_t width, int32_t height, uint32_t colour);
