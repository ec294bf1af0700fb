/// \file
/// rockhail/runtime.h: the whole public interface of the Rockhail runtime.
///
/// A program includes this one header and links Rockhail::Runtime (CMake) or
/// rockhail-runtime (pkg-config). The runtime is a set of libraries of
/// numbered objects, each with plain functions named verb-first; see the
/// "Using the runtime" page of the reference for a first program.
#pragma once

#include "library/version.h"                    // ROCKHAIL_VERSION
#include "runtime/core/date.h"                  // dates and their text
#include "runtime/core/lifecycle.h"             // StartProgram, EndProgram, the heaps
#include "runtime/core/list.h"                  // linked lists
#include "runtime/core/objects.h"               // AutoNumber, object tables
#include "runtime/core/random.h"                // RandomUpTo, MakeColour, SleepMilliseconds
#include "runtime/core/text.h"                  // string values, the temporary buffer
#include "runtime/drawing/drawing.h"            // text, points, lines, boxes
#include "runtime/drawing/drawing_output.h"     // DrawingOutput
#include "runtime/imagedecoder/imagedecoder.h"  // image decoders, RegisterPngDecoder
#include "runtime/input/input.h"                // keyboard, mouse, pads
#include "runtime/screen/bmp.h"                 // the BMP reader
#include "runtime/screen/screen.h"              // screens, PresentFrame
#include "runtime/screen/sprite.h"              // sprites, drawing, collision
#include "runtime/sound/sound.h"                // sounds and voices
#include "runtime/sound/wav.h"                  // the WAV reader
#include "runtime/window/window.h"              // windows, events, message boxes
