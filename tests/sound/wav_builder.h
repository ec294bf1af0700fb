// Builds RIFF WAV bytes chunk by chunk, with sizes that may lie.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace wavtest {

struct Chunk {
    std::string id;
    std::vector<uint8_t> body;
    std::optional<uint32_t> size;  // the size field, when it is not the body's
};

inline void Put16(std::vector<uint8_t>& out, uint32_t v) {
    out.push_back(static_cast<uint8_t>(v));
    out.push_back(static_cast<uint8_t>(v >> 8));
}

inline void PutBytes(std::vector<uint8_t>& out, const std::string& bytes) {
    for (char c : bytes) out.push_back(static_cast<uint8_t>(c));
}

inline void Put32(std::vector<uint8_t>& out, uint32_t v) {
    Put16(out, v & 0xFFFF);
    Put16(out, v >> 16);
}

// A PCM format chunk; the block alignment is channels x bits / 8 unless given.
inline Chunk FmtChunk(uint16_t channels = 1, uint32_t rate = 22050, uint16_t bits = 16,
                      int32_t blockAlign = -1) {
    uint16_t align = blockAlign >= 0 ? static_cast<uint16_t>(blockAlign)
                                     : static_cast<uint16_t>(channels * bits / 8);
    Chunk c{"fmt ", {}, std::nullopt};
    Put16(c.body, 1);
    Put16(c.body, channels);
    Put32(c.body, rate);
    Put32(c.body, rate * align);
    Put16(c.body, align);
    Put16(c.body, bits);
    return c;
}

// 16-bit little-endian samples as a "data" chunk.
inline Chunk DataChunk(const std::vector<int16_t>& samples) {
    Chunk c{"data", {}, std::nullopt};
    for (int16_t s : samples) Put16(c.body, static_cast<uint16_t>(s));
    return c;
}

// "RIFF", the size (the true one unless given), the form type, the chunks.
inline std::vector<uint8_t> Riff(const std::vector<Chunk>& chunks, std::string form = "WAVE",
                                 std::optional<uint32_t> riffSize = std::nullopt) {
    std::vector<uint8_t> out;
    PutBytes(out, "RIFF");
    Put32(out, 0);
    PutBytes(out, form);
    for (const Chunk& c : chunks) {
        PutBytes(out, c.id);
        Put32(out, c.size.value_or(static_cast<uint32_t>(c.body.size())));
        out.insert(out.end(), c.body.begin(), c.body.end());
    }
    uint32_t size = riffSize.value_or(static_cast<uint32_t>(out.size() - 8));
    for (int i = 0; i < 4; ++i) out[4 + i] = static_cast<uint8_t>(size >> (8 * i));
    return out;
}

// A 22050 Hz mono 16-bit sound of these samples.
inline std::vector<uint8_t> MonoWav(const std::vector<int16_t>& samples) {
    return Riff({FmtChunk(), DataChunk(samples)});
}

}  // namespace wavtest
