/// \file
/// drawing_output: the record through which a screen or sprite surface is
/// handed to the drawing library.
///
/// The provider (the screen library for its back buffer and its sprites) fills
/// it; BeginDrawing reads it. A kind-7 output can be reached either through its
/// device context or through its locked pixel memory, never both at once; the
/// two routines switch between them and the stop routine ends whichever is
/// held. Depends on: platform/gdi/gdi.h (device contexts).
#pragma once

#include <cstdint>

#include "platform/windows/windows.h"  // WindowHandle

namespace platform {
struct DeviceContext;
}

/// Kinds of output.
constexpr int32_t OutputWindowClient = 1;  ///< a window's client area
constexpr int32_t OutputContext = 2;       ///< a context the provider releases
constexpr int32_t OutputContextAlias = 5;  ///< a second number for OutputContext
constexpr int32_t OutputDirectAccess = 7;  ///< a context or locked pixel memory

/// A surface handed to the drawing library by its provider.
struct DrawingOutput {
    int32_t kind;                      ///< OutputWindowClient, OutputContext, ...
    platform::WindowHandle window;     ///< kind 1
    platform::DeviceContext* context;  ///< the device context while it is held
    void (*stop)();       ///< releases the context or the pixel lock, whichever is held
    uint8_t* pixels;      ///< kind 7: the first pixel as seen at the last lock
    int32_t pitch;        ///< bytes from a row to the next
    int32_t width;        ///< in pixels
    int32_t height;       ///< in pixels
    int32_t depth;        ///< bits per pixel
    int32_t pixelFormat;  ///< the screen's pixel format code, 1 to 7
    platform::DeviceContext* (*getContext)();  ///< leaves pixel access; null on failure
    uint8_t* (*getPixels)();                   ///< leaves context access and locks; null on failure
};
