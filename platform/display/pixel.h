// pixel: the value of a pixel of 1 to 4 bytes as surfaces keep it, lowest
// byte first, read from any address.
#pragma once

#include <cstdint>  // uint8_t, uint16_t, uint32_t
#include <cstring>  // std::memcpy

namespace platform {

template <int Bytes>
inline uint32_t ReadPixel(const uint8_t* pixel) {
    static_assert(Bytes >= 1 && Bytes <= 4);
    if constexpr (Bytes == 1) {
        return pixel[0];
    } else if constexpr (Bytes == 2) {
        uint16_t value;
        std::memcpy(&value, pixel, sizeof value);
        return value;
    } else if constexpr (Bytes == 3) {
        return uint32_t{pixel[0]} | uint32_t{pixel[1]} << 8 | uint32_t{pixel[2]} << 16;
    } else {
        uint32_t value;
        std::memcpy(&value, pixel, sizeof value);
        return value;
    }
}

}  // namespace platform
