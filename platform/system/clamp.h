// clamp: 64-bit coordinates and sizes held within 32-bit ranges. Sums of
// 32-bit coordinates are made in 64 bits, so that none wraps; these bring
// them back, held at the edge of the range rather than wrapped.
#pragma once

#include <algorithm>  // std::clamp, std::max
#include <cstdint>    // int32_t, int64_t, INT32_MIN, INT32_MAX

namespace platform {

// value held within the 32-bit range.
inline int32_t ClampTo32(int64_t value) {
    return static_cast<int32_t>(std::clamp<int64_t>(value, INT32_MIN, INT32_MAX));
}

// value held within low to end - 1; low when the range is empty.
inline int32_t ClampWithin(int64_t value, int32_t low, int32_t end) {
    return static_cast<int32_t>(
        std::clamp<int64_t>(value, low, std::max<int64_t>(low, int64_t{end} - 1)));
}

}  // namespace platform
