/// \file
/// sound: sound effects, each a buffer of PCM samples known by an object
/// number, played once, in a loop or as extra voices that overlap it.
///
/// The library opens the audio device at start-up, bound to the screen
/// library's window, and makes one buffer per sound from RIFF WAV data held in
/// memory (or, for other data, from a sound decoder the program added). A
/// sound keeps its own copy of the samples: the data needs to stay valid only
/// while it is being created. Depends on: core (object tables, node lists,
/// heaps), screen (its hidden window), platform/audio/audio.h.
#pragma once

#include <cstddef>  // size_t
#include <cstdint>
#include <cstdio>  // FILE

/// Bits of StartSound's flags.
constexpr int32_t kSoundLoop = 1;        ///< play in a loop instead of once
constexpr int32_t kSoundExtraVoice = 2;  ///< play a new voice instead of restarting the sound

/// The byte count of a decoded sound is cut to this.
constexpr size_t kMaxDecodedSoundBytes = 64000000;

/// A decoder of sound data other than RIFF WAV: the operations the sound
/// library calls.
struct SoundDecoder {
    /// Non-zero when the decoder accepts the data and is ready to decode it.
    /// The sound library passes no file and no name, the data and its length
    /// (0 when the caller does not know it).
    int32_t (*check)(std::FILE* file, const char* name, const uint8_t* data, size_t length);
    /// Writes signed 16-bit samples, channels interleaved, at most `byteCount`
    /// bytes. Flags is 0.
    int32_t (*decode)(uint8_t* buffer, size_t byteCount, int32_t flags);
    int32_t (*getChannels)();     ///< channels of the accepted sound
    int32_t (*getSampleCount)();  ///< samples per channel
    int32_t (*getFrequency)();    ///< samples per second
};

/// Opens the audio device once (a second call only checks the hidden window).
/// 0 when the device, its cooperative level or its primary buffer fails.
int32_t StartSoundSystem();
/// Releases every sound and the device. The sound library's step in EndProgram.
void StopSoundSystem();

/// Makes the sound `number` (or a new one for AutoNumber) from the bytes at
/// `data`: RIFF WAV PCM, or what a sound decoder accepts. `length` is the
/// data's true length, or 0 when the caller does not know it (the WAV reader
/// then trusts the RIFF size). 0 on failure, and the sound that held the
/// number before stays as it was; otherwise the new number for AutoNumber, or
/// a non-zero handle.
intptr_t CreateSound(intptr_t number, const void* data, size_t length);
/// CreateSound with a length that is not known.
intptr_t CreateSoundFromMemory(intptr_t number, const void* data);
/// CreateSound with the data's true length.
intptr_t CreateSoundFromMemory(intptr_t number, const void* data, size_t length);

/// Appends a decoder for data that is not RIFF; 0 for none or when the list
/// holds its 100 decoders already.
int32_t AddSoundDecoder(const SoundDecoder* decoder);
/// Offers the data to each decoder in the order of addition; the first that
/// accepts becomes the current decoder. 1 then, 0 when none accepts.
int32_t FindSoundDecoder(const void* data, size_t length);

/// Plays the sound: flags 0 restarts its own buffer from the first sample (1
/// when it plays); kSoundExtraVoice adds a voice that overlaps whatever plays
/// (non-zero when it was added); kSoundLoop loops either. 0 for a number that
/// names no sound.
int32_t StartSound(intptr_t number, int32_t flags);
/// StartSound with flags 0: the sound from its first sample, once.
int32_t StartSoundOnce(intptr_t number);
/// Releases the sound's voices, its buffer and its number; nothing for a
/// number that names no sound.
void ReleaseSound(intptr_t number);
