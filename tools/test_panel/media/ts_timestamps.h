#pragma once

#include <cstdint>
#include <string>

namespace tarvio::test_panel {

// MPEG-TS packets with every PCR, PTS and DTS moved on by `ticks` of the 90 kHz clock (modulo
// 2^33, as the stream's clock wraps): a looped live segment served in its n-th loop carries the
// times it would have in a stream that never looped, so players see one timeline. Packets that
// are not 188 bytes from a sync byte are left as they are.
std::string shiftTsTimestamps(std::string ts, std::int64_t ticks);

}  // namespace tarvio::test_panel
