/// \file
/// bmp: reading BMP pictures held in memory.
///
/// The sprite loader reads BMP pictures itself: it takes the header apart with
/// ReadBmpHeader and has pictures of 8 bits per pixel or fewer, and those with
/// channel masks, expanded into 24-bit rows a row at a time (BmpRowReader). Every field is checked
/// against the bytes the caller says it has, and nothing is read or written outside the picture or
/// the caller's buffer. Depends on nothing.
#pragma once

#include <cstddef>  // size_t
#include <cstdint>

/// What the sprite loader needs of a BMP header. Rows are stored bottom row
/// first, `rowLength` bytes each (padded to a multiple of 4).
struct BmpInfo {
    int32_t width;         ///< 1 to kMaxBmpSide
    int32_t height;        ///< 1 to kMaxBmpSide
    int32_t bitsPerPixel;  ///< 1, 4, 8, 16, 24 or 32
    /// 0: plain rows; 1 at 8 bits and 2 at 4 bits: run-length; 3 (or 6, which
    /// adds an alpha mask) at 16 and 32 bits: plain rows with channel masks.
    int32_t compression;
    /// Pixels whose channels the masks below pick out (compression 3 or 6).
    /// Each mask is contiguous, of 8 bits at most, and none overlaps another.
    int32_t bitfields;
    uint32_t redMask;    ///< the red channel's bits in a pixel
    uint32_t greenMask;  ///< the green channel's bits
    uint32_t blueMask;   ///< the blue channel's bits
    size_t pixelOffset;  ///< first byte of the pixel data, from the first byte of the picture
    size_t rowLength;    ///< stored row length in bytes, padding included
    /// Non-zero when the pixels are stored as plain rows: height rows of
    /// rowLength bytes from pixelOffset, all inside the data. Run-length
    /// pictures have no plain rows.
    int32_t plainRows;
    /// The 24-bit rows ExpandPaletteBitmap writes: width * 3 + (width & 3)
    /// bytes each, and a buffer of height + 1 such rows (one spare row).
    size_t expandedRowLength;
    size_t expandedSize;  ///< bytes of that buffer
};

/// The largest width or height taken: a sprite keeps its sides in 16 bits.
inline constexpr int32_t kMaxBmpSide = 32767;

/// Non-zero when the picture starts with the letters B and M.
int32_t IsBmpPicture(const uint8_t* picture, size_t length);

/// Reads and checks the header of the BMP of `length` bytes at `picture`.
/// Non-zero with `info` filled when the picture is usable: the signature, a
/// header of at least 40 bytes, a positive width and height (a negative
/// height, top row first, is refused), a supported bit count, a compression
/// the reader expands (none, run-length at 8 and 4 bits, channel masks at 16
/// and 32 bits: never Huffman, JPEG or PNG data), usable channel masks, a
/// colour table that starts inside the data for 4 and 8 bits, and plain rows
/// that lie inside the data. 0 otherwise, with `info` cleared.
int32_t ReadBmpHeader(const uint8_t* picture, size_t length, BmpInfo* info);

/// The stored rows of a picture that is expanded (8 bits per pixel or fewer,
/// run-length or not, and 16 or 32 bits with channel masks), handed out one at
/// a time as 24-bit rows, bottom row first. The sprite loader converts each
/// row into its sprite as it comes, so that a picture costs its sprite and one
/// row, whatever size it declares. Filled by StartBmpRows; its fields are the
/// reader's own.
struct BmpRowReader {
    const uint8_t* picture;  ///< the picture's first byte
    size_t length;           ///< its length in bytes
    BmpInfo info;            ///< its header
    /// Blue, green, red of every index; black beyond the picture's table.
    uint8_t colours[256][4];
    uint32_t channelShift[3];  ///< blue, green, red: where a channel starts
    uint32_t channelUp[3];     ///< and how far up its byte its top bit goes
    int32_t nextRow;           ///< the stored row the next read hands out
    /// Run-length data: where the decoding stands, and whether it has stopped
    /// (1 at the end marker, -1 where the data ends or would leave the picture).
    size_t position;
    uint64_t x;       ///< the column of the run-length decoding
    uint64_t y;       ///< its row
    int32_t stopped;  ///< 1 at the end marker, -1 where the data ends, else 0
};

/// Non-zero when the picture's header is usable and its rows are expanded;
/// `reader` then stands before the bottom row.
int32_t StartBmpRows(const uint8_t* picture, size_t length, BmpRowReader* reader);

/// Writes the next stored row into `row`, width * 3 bytes of blue, green and
/// red, black where the picture has no pixels (skipped by a run-length delta,
/// or after damage). 1-bit pictures come out black and white; 4 and 8-bit ones
/// through their colour table (indices beyond its end give black); channel
/// masks put each channel's bits at the top of its byte. Nothing is written
/// once every row has been read.
void ReadBmpRow(BmpRowReader* reader, uint8_t* row);

/// After every row: 1 when the picture was whole, 0 when its run-length data
/// stopped before the end marker, or was damaged.
int32_t FinishBmpRows(BmpRowReader* reader);

/// Expands a BMP of 1, 4 or 8 bits per pixel into 24-bit rows (blue, green,
/// red) of `rowLength` bytes in `buffer`, output row y from stored row y (so
/// bottom row first), as ReadBmpRow gives them. The buffer's `bufferSize` bytes
/// are zeroed first, so what is not expanded stays transparent black.
/// Returns 1 when the whole picture was expanded, 0 when it was refused (bad
/// header, deeper picture, buffer too small for the rows) or its run-length
/// data stopped early.
int32_t ExpandPaletteBitmap(const uint8_t* picture, size_t length, uint8_t* buffer,
                            size_t rowLength, size_t bufferSize);

/// Expands a 16 or 32-bit BMP with channel masks into 24-bit rows as above. 1
/// when expanded, 0 when refused (bad header, no masks, buffer too small for
/// the rows).
int32_t ExpandBitfieldBitmap(const uint8_t* picture, size_t length, uint8_t* buffer,
                             size_t rowLength, size_t bufferSize);
