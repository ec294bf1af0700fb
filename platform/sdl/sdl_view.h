// sdl_view: a window's picture shown in an SDL window of another size.
//
// A fixed-size window whose SDL window the desktop made larger (or that opened
// at a scale), and the full screen, show their width x height picture scaled
// as large as the SDL window allows with its aspect kept, centred, with
// nearest pixels and black bars where the shapes differ. These are the
// sums that place the picture and carry the mouse back into it; plain
// integers, no SDL. Depends on: windows.h (Point, Rect).
#pragma once

#include <cstdint>

#include "platform/windows/windows.h"  // Point, Rect

namespace platform::sdl {

// Where a picture lands in its view: left, top, width, height.
struct ViewPlace {
    int32_t x, y, width, height;
};

// How a width x height picture shows in a viewWidth x viewHeight view: as
// large as fits with its aspect kept, in the middle.
ViewPlace Letterbox(int32_t viewWidth, int32_t viewHeight, int32_t width, int32_t height);

// A width x height picture and where it lands in its view.
struct View {
    int32_t width, height;
    ViewPlace place;
};

// A view that shows the picture as it is.
View OneToOne(int32_t width, int32_t height);

// The picture's pixel under a point of the view; a point on a bar gives the
// nearest pixel of the picture's edge.
Point ViewToPicture(const View& view, Point point);
// The view's point in the middle of a picture pixel: ViewToPicture gives that
// pixel back wherever the picture is shown at least at its own size.
Point PictureToView(const View& view, Point point);
// A rectangle of the picture as the view shows it: its edges scaled.
Rect PictureRectToView(const View& view, const Rect& rect);

// The scale that shows a width x height client area at the size it has on a
// standard display (96 dots an inch): 2 on a display of twice that density
// (from 168 on) where the doubled area fits the usable desktop, else 1. A
// density of 0 (unknown) is standard.
int32_t ScaleForDensity(float horizontalDpi, float verticalDpi, int32_t usableWidth,
                        int32_t usableHeight, int32_t width, int32_t height);

// Motion of the view in motion of the picture, with what is left of a pixel
// kept in `remainder` for the next call, so that slow motion adds up.
struct MotionScaler {
    int64_t remainderX = 0, remainderY = 0;
};
Point ScaleMotion(MotionScaler* scaler, const View& view, int32_t dx, int32_t dy);

}  // namespace platform::sdl
