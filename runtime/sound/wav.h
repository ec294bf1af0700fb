/// \file
/// wav: reading RIFF WAV data in place.
///
/// The reader finds the format body and the PCM bytes inside the caller's data
/// without copying anything. It never reads past the end of the RIFF (its size
/// field, counted from byte 8) nor past a known length, and it refuses a format
/// body that no buffer could play sensibly. Depends on nothing.
#pragma once

#include <cstddef>  // size_t
#include <cstdint>  // uint8_t, uint16_t, uint32_t

/// The fields of a PCM format body that the sound library hands on.
struct WavFormat {
    uint16_t formatTag;              ///< 1: PCM
    uint16_t channels;               ///< 1 mono, 2 stereo
    uint32_t samplesPerSecond;       ///< frames a second
    uint32_t averageBytesPerSecond;  ///< as the file says
    uint16_t blockAlign;             ///< bytes a frame
    uint16_t bitsPerSample;          ///< 8 or 16
};

/// A WAV read in place.
struct WavData {
    WavFormat format;        ///< the format body's fields
    const uint8_t* samples;  ///< the "data" chunk's body, inside the caller's bytes
    uint32_t byteCount;      ///< its size field
};

/// What ReadWav made of the data.
enum class WavResult {
    NotRiff,  ///< does not start with "RIFF": for the sound decoders
    Refused,  ///< RIFF data that cannot be read as a sound
    Read,     ///< read: the WavData is filled
};

/// The smallest format body: the PCM fields without the extension size.
constexpr uint32_t kWavFormatBodyMinimum = 16;

/// Reads `data`; `length` is its true length in bytes, or 0 when it is not
/// known (then only the RIFF size bounds the walk, and the caller vouches for
/// the first 20 bytes and for as many bytes as the RIFF size claims).
WavResult ReadWav(const uint8_t* data, size_t length, WavData* wav);
