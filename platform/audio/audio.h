// audio: an audio device and its sound buffers, mixed by our own mixer.
//
// A device is made once, given a cooperative level with a window, and then
// makes buffers: one primary buffer (it stands for the output and holds no
// samples) and any number of secondary buffers holding PCM samples in the
// format a WAV format body describes (8-bit unsigned or 16-bit signed, mono
// or stereo, any rate). A secondary buffer is filled through lock and unlock,
// played once or looped, stopped, positioned, and has its own frequency,
// volume and pan. A duplicate shares its original's samples but plays on its
// own. The mixer resamples every playing buffer to the output rate, applies
// its gains and sums them, saturating; it runs on the backend's audio thread,
// and positions and status move on with what it mixed. Every buffer function
// is safe to call while the mixer runs. Results are the usual sound result
// codes: DS_OK or an error; a device or buffer that is not alive (null or
// released) and a value out of range are DSERR_INVALIDPARAM. Depends on: windows.h (the cooperative
// window), backend.h (the audio output).
#pragma once

#include <cstdint>

#include "platform/windows/windows.h"  // WindowHandle

namespace platform {

using AudioResult = int32_t;
constexpr AudioResult DS_OK = 0;
constexpr AudioResult DSERR_GENERIC = static_cast<int32_t>(0x80004005);
constexpr AudioResult DSERR_INVALIDPARAM = static_cast<int32_t>(0x80070057);
constexpr AudioResult DSERR_OUTOFMEMORY = static_cast<int32_t>(0x8007000E);
constexpr AudioResult DSERR_BADFORMAT = static_cast<int32_t>(0x88780064);
constexpr AudioResult DSERR_CONTROLUNAVAIL = static_cast<int32_t>(0x8878001E);
constexpr AudioResult DSERR_INVALIDCALL = static_cast<int32_t>(0x88780032);
constexpr AudioResult DSERR_PRIOLEVELNEEDED = static_cast<int32_t>(0x88780046);
constexpr AudioResult DSERR_NODRIVER = static_cast<int32_t>(0x88780078);

// Cooperative levels.
constexpr uint32_t DSSCL_NORMAL = 1;
constexpr uint32_t DSSCL_PRIORITY = 2;
constexpr uint32_t DSSCL_EXCLUSIVE = 3;
constexpr uint32_t DSSCL_WRITEPRIMARY = 4;

// Buffer capabilities (SoundBufferDescription::flags). A secondary buffer
// answers SetFrequency, SetVolume and SetPan (and their Get) only with the
// matching control flag; the others are accepted and change nothing here
// (every buffer is in memory and audible whatever window has the focus).
constexpr uint32_t DSBCAPS_PRIMARYBUFFER = 0x00000001;
constexpr uint32_t DSBCAPS_STATIC = 0x00000002;
constexpr uint32_t DSBCAPS_LOCHARDWARE = 0x00000004;
constexpr uint32_t DSBCAPS_LOCSOFTWARE = 0x00000008;
constexpr uint32_t DSBCAPS_CTRLFREQUENCY = 0x00000020;
constexpr uint32_t DSBCAPS_CTRLPAN = 0x00000040;
constexpr uint32_t DSBCAPS_CTRLVOLUME = 0x00000080;
constexpr uint32_t DSBCAPS_STICKYFOCUS = 0x00004000;
constexpr uint32_t DSBCAPS_GLOBALFOCUS = 0x00008000;
constexpr uint32_t DSBCAPS_GETCURRENTPOSITION2 = 0x00010000;

// Play flags, status bits, lock flags.
constexpr uint32_t DSBPLAY_LOOPING = 1;
constexpr uint32_t DSBSTATUS_PLAYING = 1;
constexpr uint32_t DSBSTATUS_BUFFERLOST = 2;
constexpr uint32_t DSBSTATUS_LOOPING = 4;
constexpr uint32_t DSBLOCK_FROMWRITECURSOR = 1;
constexpr uint32_t DSBLOCK_ENTIREBUFFER = 2;

// Volume and pan in hundredths of a decibel: volume 0 is the samples as they
// are, -10000 silence; pan -10000 is the left channel only, 10000 the right
// only, 0 both at the full volume.
constexpr int32_t DSBVOLUME_MIN = -10000;
constexpr int32_t DSBVOLUME_MAX = 0;
constexpr int32_t DSBPAN_LEFT = -10000;
constexpr int32_t DSBPAN_CENTER = 0;
constexpr int32_t DSBPAN_RIGHT = 10000;
// Frequency in samples per second; 0 in SetFrequency means the format's rate.
constexpr uint32_t DSBFREQUENCY_ORIGINAL = 0;
constexpr uint32_t DSBFREQUENCY_MIN = 100;
constexpr uint32_t DSBFREQUENCY_MAX = 200000;
// Secondary buffer sizes in bytes.
constexpr uint32_t DSBSIZE_MAX = 0x0FFFFFFF;

// The PCM format, as the 16 bytes of a WAV format body give it.
constexpr uint16_t WAVE_FORMAT_PCM = 1;
struct WaveFormat {
    uint16_t formatTag;  // WAVE_FORMAT_PCM
    uint16_t channels;   // 1 or 2, interleaved
    uint32_t samplesPerSecond;
    uint32_t averageBytesPerSecond;  // not checked
    uint16_t blockAlign;             // must be channels x bitsPerSample / 8
    uint16_t bitsPerSample;          // 8 (unsigned) or 16 (signed)
};

// Whether a PCM format's block is one sample of each channel, as the frames
// of a sound are stepped through. The sound library's WAV reader checks it
// too, before a format reaches a buffer.
constexpr bool IsOneFrameBlock(uint32_t blockAlign, uint32_t channels, uint32_t bitsPerSample) {
    return blockAlign == channels * bitsPerSample / 8;
}

struct SoundBufferDescription {
    uint32_t flags;            // DSBCAPS_
    uint32_t bufferBytes;      // 0 for the primary buffer
    const WaveFormat* format;  // null for the primary buffer
};

struct AudioDevice;
struct SoundBuffer;

// The default audio device; starts the audio output with the first device.
// DSERR_NODRIVER when there is no output at all.
AudioResult CreateAudioDevice(AudioDevice** device);
// Releases the device and every buffer it made that is still alive; the
// output stops with the last device.
void ReleaseAudioDevice(AudioDevice* device);
// DSSCL_ level bound to a window; a device makes no buffer before it has one
// (DSERR_PRIOLEVELNEEDED).
AudioResult SetAudioCooperativeLevel(AudioDevice* device, WindowHandle window, uint32_t level);

// A primary buffer (DSBCAPS_PRIMARYBUFFER, no bytes, no format) or a
// secondary one. A secondary buffer needs a PCM format of 1 or 2 channels, 8
// or 16 bits, a rate from DSBFREQUENCY_MIN to DSBFREQUENCY_MAX and a matching
// block alignment (else DSERR_BADFORMAT), and from one whole frame up to
// DSBSIZE_MAX bytes (else DSERR_INVALIDPARAM). It starts silent (samples of
// the format's zero level), stopped at position 0, at the format's rate,
// volume 0, pan 0. Only whole frames play: a trailing partial frame is kept
// but never heard.
AudioResult CreateSoundBuffer(AudioDevice* device, const SoundBufferDescription& description,
                              SoundBuffer** buffer);
// A new secondary buffer on the same samples, with the original's format,
// flags, frequency, volume and pan, stopped at position 0. Not for the
// primary buffer (DSERR_INVALIDCALL).
AudioResult DuplicateSoundBuffer(AudioDevice* device, SoundBuffer* original,
                                 SoundBuffer** duplicate);
// Stops the buffer and frees it; its samples go with the last buffer that
// shares them.
void ReleaseSoundBuffer(SoundBuffer* buffer);

// Access to the samples from a byte offset for a byte count: the region up to
// the end of the buffer, and the rest from its start when the range wraps
// (second region null with 0 bytes otherwise). DSBLOCK_ENTIREBUFFER locks all
// of it from offset 0; DSBLOCK_FROMWRITECURSOR starts at the current
// position. The samples of a locked buffer (and of its duplicates) are mixed
// as silence until Unlock, which takes the pointers Lock gave. A second lock
// before the unlock is DSERR_INVALIDCALL.
AudioResult LockSoundBuffer(SoundBuffer* buffer, uint32_t offset, uint32_t bytes, void** region1,
                            uint32_t* bytes1, void** region2, uint32_t* bytes2, uint32_t flags);
AudioResult UnlockSoundBuffer(SoundBuffer* buffer, void* region1, uint32_t bytes1, void* region2,
                              uint32_t bytes2);

// Plays from the current position, once (to the end, then stopped at 0) or
// looped (DSBPLAY_LOOPING); playing a playing buffer only changes the looping.
AudioResult PlaySoundBuffer(SoundBuffer* buffer, uint32_t flags);
// Stops where it is; the position stays.
AudioResult StopSoundBuffer(SoundBuffer* buffer);
// Byte positions (whole frames: an offset inside a frame goes back to the
// frame's start). The mixer moves a buffer's position on as it mixes, so the
// play and write positions are the same: the next frame it will read, before
// which nothing is read again in this pass.
AudioResult SetCurrentPosition(SoundBuffer* buffer, uint32_t position);
AudioResult GetCurrentPosition(SoundBuffer* buffer, uint32_t* play, uint32_t* write);
// DSBSTATUS_ bits: playing, and looping while playing.
AudioResult GetStatus(SoundBuffer* buffer, uint32_t* status);
// Frequency in samples per second from DSBFREQUENCY_MIN to DSBFREQUENCY_MAX,
// or DSBFREQUENCY_ORIGINAL.
AudioResult SetFrequency(SoundBuffer* buffer, uint32_t frequency);
AudioResult GetFrequency(SoundBuffer* buffer, uint32_t* frequency);
// From DSBVOLUME_MIN to DSBVOLUME_MAX.
AudioResult SetVolume(SoundBuffer* buffer, int32_t volume);
AudioResult GetVolume(SoundBuffer* buffer, int32_t* volume);
// From DSBPAN_LEFT to DSBPAN_RIGHT.
AudioResult SetPan(SoundBuffer* buffer, int32_t pan);
AudioResult GetPan(SoundBuffer* buffer, int32_t* pan);

}  // namespace platform
