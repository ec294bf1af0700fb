// fuzz_limits: the picture size the fuzz targets let the readers make.
//
// The program takes sprites of up to 256 MiB; under fuzzing that ceiling would
// have every input that declares a large picture really expanded, at a few
// hundred inputs a second. The targets set this smaller one through the same
// code path the program uses, and run with a malloc limit just above it
// (make fuzz: -malloc_limit_mb=64), so that any allocation far larger than a
// picture is reported.
#pragma once

#include <cstddef>

inline constexpr size_t kFuzzPictureBytes = size_t{4} << 20;
