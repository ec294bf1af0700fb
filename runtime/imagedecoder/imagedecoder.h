/// \file
/// imagedecoder: the image decoders, through which pictures that are not BMP
/// become rows of pixels.
///
/// A decoder is a record of four operations. Decoders are added to a list at
/// start-up; a picture is offered to each in turn until one accepts it, which
/// then becomes the current decoder: the caller asks it for the size and has
/// it decode into a buffer of its own. One picture at a time: FindImageDecoder,
/// then (only if it answered non-zero) the width and height, then one
/// DecodeImage. The program has one decoder, for PNG. Depends on: libpng (the
/// PNG decoder).
#pragma once

#include <cstddef>  // size_t
#include <cstdint>
#include <cstdio>  // FILE

/// The length a caller gives for picture data whose true length it does not
/// know. Well-formed pictures still decode; damaged ones may be read up to
/// this many bytes, so callers that know the length pass it.
inline constexpr size_t kUnknownImageLength = 10000000;

/// A picture decoder: the four operations the decoder list calls.
struct ImageDecoder {
    /// Decides whether the picture is this decoder's and, if so, reads its
    /// header and keeps the decoding state for `decode`. The picture comes from
    /// an open file (`file` and its `name`; data null) or from memory (`data`
    /// and its `length`; file null). 0: not accepted (nothing stays open);
    /// 1: delivered with 3 bytes a pixel; 2: with 4 (alpha last).
    int32_t (*check)(std::FILE* file, const char* name, const uint8_t* data, size_t length);
    /// Writes the whole picture into `buffer`, rows top to bottom, row y at
    /// buffer + y * pitch, pixels blue, green, red (and alpha for a check of
    /// 2), and ends the decoding state. Flags is 0. 1 when every row was
    /// written, 0 when the data was damaged (rows not reached keep what the
    /// buffer held) or the pitch is shorter than a row. A null buffer only
    /// ends the decoding state.
    int32_t (*decode)(uint8_t* buffer, int32_t pitch, int32_t flags);
    int32_t (*getWidth)();   ///< of the picture accepted by the last check
    int32_t (*getHeight)();  ///< of that picture
};

/// Empties the decoder list, ending a picture found and never decoded (its
/// decoding state and its file). Start-up calls it.
void ResetImageDecoders();
/// Appends a decoder; 0 for none or when the list holds its 100 decoders already.
int32_t AddImageDecoder(const ImageDecoder* decoder);
/// Non-zero when the decoder is in the list.
int32_t IsImageDecoderAdded(const ImageDecoder* decoder);

/// Offers the `length` bytes at `data` to each decoder in the order of
/// addition; the first that accepts becomes current and its answer (1 or 2) is
/// returned. 0 when none accepts. A picture found before and never decoded is
/// ended first.
int32_t FindImageDecoder(const uint8_t* data, size_t length);
/// The same for the file `name`, opened for reading and rewound for each
/// decoder; it stays open until DecodeImage. 0 when it cannot be opened or no
/// decoder accepts (the file is then closed).
int32_t FindImageDecoder(const char* name);

/// The current decoder's picture width; 0 with none.
int32_t GetDecodedImageWidth();
/// The current decoder's picture height; 0 with none.
int32_t GetDecodedImageHeight();
/// Has the current decoder decode into `buffer` (see ImageDecoder::decode),
/// then closes the image file if one is open and forgets the current decoder.
/// Returns what the decoder returned; 0 with none.
int32_t DecodeImage(uint8_t* buffer, int32_t pitch, int32_t flags);

/// Adds the PNG decoder to the list once; further calls do nothing while it is
/// there. Non-zero when it is in the list.
int32_t RegisterPngDecoder();
