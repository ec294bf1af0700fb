// bmp: reading BMP pictures held in memory.
//
// The sprite loader reads BMP pictures itself: it takes the header apart with
// ReadBmpHeader and has pictures of 8 bits per pixel or fewer expanded into
// 24-bit rows with ExpandPaletteBitmap. Every field is checked against the
// bytes the caller says it has, and nothing is read or written outside the
// picture or the caller's buffer. Depends on nothing.
#pragma once

#include <cstddef>  // size_t
#include <cstdint>

// What the sprite loader needs of a BMP header. Rows are stored bottom row
// first, `rowLength` bytes each (padded to a multiple of 4).
struct BmpInfo {
    int32_t width;         // 1 to kMaxBmpSide
    int32_t height;        // 1 to kMaxBmpSide
    int32_t bitsPerPixel;  // 1, 4, 8, 16, 24 or 32
    int32_t compression;   // 1: run-length 8-bit; 2 at 4 bits: run-length 4-bit, left unexpanded
    size_t pixelOffset;    // first byte of the pixel data, from the first byte of the picture
    size_t rowLength;      // stored row length in bytes, padding included
    // Non-zero when the pixels are stored as plain rows: height rows of
    // rowLength bytes from pixelOffset, all inside the data. Run-length
    // pictures have no plain rows.
    int32_t plainRows;
    // The 24-bit rows ExpandPaletteBitmap writes: width * 3 + (width & 3)
    // bytes each, and a buffer of height + 1 such rows (one spare row).
    size_t expandedRowLength;
    size_t expandedSize;
};

// The largest width or height taken: a sprite keeps its sides in 16 bits.
inline constexpr int32_t kMaxBmpSide = 32767;

// Non-zero when the picture starts with the letters B and M.
int32_t IsBmpPicture(const uint8_t* picture, size_t length);

// Reads and checks the header of the BMP of `length` bytes at `picture`.
// Non-zero with `info` filled when the picture is usable: the signature, a
// header of at least 40 bytes, a positive width and height (a negative
// height, top row first, is refused), a supported bit count, a colour table
// that starts inside the data for 4 and 8 bits, and plain rows that lie inside
// the data. 0 otherwise, with `info` cleared.
int32_t ReadBmpHeader(const uint8_t* picture, size_t length, BmpInfo* info);

// Expands a BMP of 1, 4 or 8 bits per pixel into 24-bit rows (blue, green,
// red) of `rowLength` bytes in `buffer`, output row y from stored row y (so
// bottom row first). The buffer's `bufferSize` bytes are zeroed first, so what
// is not expanded stays transparent black. 1-bit pictures come out black and
// white; 4 and 8-bit ones through their colour table (indices beyond the
// table's end give black); run-length 8-bit pictures are decoded with their
// escapes, and the decoding stops where it would leave the data, a row, the
// picture or the buffer.
// Returns 1 when the whole picture was expanded, 0 when it was refused (bad
// header, deeper or run-length 4-bit picture, buffer too small for the rows)
// or its run-length data stopped early.
int32_t ExpandPaletteBitmap(const uint8_t* picture, size_t length, uint8_t* buffer,
                            size_t rowLength, size_t bufferSize);
