/*
 * Moves the clock of an MPEG transport stream by a number of ticks, editing the bytes in place.
 * The walk goes packet by packet, shifting the PCR in the adaptation field and the PTS and DTS in
 * a PES header by the same amount, so they stay aligned with each other. The data must begin on a
 * packet boundary, because the walk steps by 188 bytes and never searches for the sync byte.
 */
#include "test_panel/media/ts_timestamps.h"

#include <cstddef>

namespace tarvio::test_panel {

namespace {

constexpr std::size_t kPacket = 188;
constexpr std::int64_t kWrap = std::int64_t{1} << 33;

using Byte = unsigned char;

Byte* bytes(std::string& ts, std::size_t at) { return reinterpret_cast<Byte*>(ts.data() + at); }

// The remainder of a negative number is negative in C++, hence the second step: 100 moved by -300
// gives -200, then 8589934392.
std::int64_t moved(std::int64_t value, std::int64_t ticks) {
  return ((value + ticks) % kWrap + kWrap) % kWrap;
}

// A PTS or DTS field: 4 prefix bits, then 33 bits in pieces of 3, 15 and 15 with marker bits.
void shiftStamp(Byte* p, std::int64_t ticks) {
  const std::int64_t value = (std::int64_t{(p[0] >> 1) & 0x07} << 30) | (std::int64_t{p[1]} << 22) |
                             (std::int64_t{p[2] >> 1} << 15) | (std::int64_t{p[3]} << 7) |
                             (p[4] >> 1);
  const std::int64_t v = moved(value, ticks);
  // 0xF1 keeps the prefix and the marker bit; the top three bits of the stamp go between them.
  p[0] = static_cast<Byte>((p[0] & 0xF1) | ((v >> 29) & 0x0E));
  p[1] = static_cast<Byte>((v >> 22) & 0xFF);
  p[2] = static_cast<Byte>(((v >> 14) & 0xFE) | 0x01);
  p[3] = static_cast<Byte>((v >> 7) & 0xFF);
  p[4] = static_cast<Byte>(((v << 1) & 0xFE) | 0x01);
}

// A PCR: a 33-bit base, 6 reserved bits and a 9-bit extension.
void shiftPcr(Byte* p, std::int64_t ticks) {
  const std::int64_t base = (std::int64_t{p[0]} << 25) | (std::int64_t{p[1]} << 17) |
                            (std::int64_t{p[2]} << 9) | (std::int64_t{p[3]} << 1) | (p[4] >> 7);
  const std::int64_t b = moved(base, ticks);
  p[0] = static_cast<Byte>((b >> 25) & 0xFF);
  p[1] = static_cast<Byte>((b >> 17) & 0xFF);
  p[2] = static_cast<Byte>((b >> 9) & 0xFF);
  p[3] = static_cast<Byte>((b >> 1) & 0xFF);
  // Only the base moves, as it counts in the same 90 kHz ticks as the stamps; the low seven bits
  // here belong to the reserved bits and the extension.
  p[4] = static_cast<Byte>(((b & 0x01) << 7) | (p[4] & 0x7F));
}

// A PES header at `p` with `size` bytes after it in the packet.
void shiftPes(Byte* p, std::size_t size, std::int64_t ticks) {
  // The fixed part of the header takes 9 bytes, so p[7] is readable after this test.
  if (size < 9 || p[0] != 0 || p[1] != 0 || p[2] != 1) return;
  const Byte stream = p[3];
  // Streams without the optional header: padding, private 2, and the system ones.
  if (stream == 0xBC || stream == 0xBE || stream == 0xBF || stream == 0xF0 || stream == 0xF1 ||
      stream == 0xF2 || stream == 0xF8 || stream == 0xFF) {
    return;
  }
  // 2 means a PTS alone, 3 a PTS followed by a DTS. Each takes 5 bytes, so they end at 14 and 19.
  const int flags = p[7] >> 6;
  if ((flags & 0x02) && size >= 14) shiftStamp(p + 9, ticks);
  if (flags == 0x03 && size >= 19) shiftStamp(p + 14, ticks);
}

}  // namespace

std::string shiftTsTimestamps(std::string ts, std::int64_t ticks) {
  if (ticks == 0) return ts;
  for (std::size_t at = 0; at + kPacket <= ts.size(); at += kPacket) {
    Byte* packet = bytes(ts, at);
    if (packet[0] != 0x47) continue;
    const bool payloadStart = (packet[1] & 0x40) != 0;
    const int pid = ((packet[1] & 0x1F) << 8) | packet[2];
    if (pid == 0x1FFF) continue;
    const int control = (packet[3] >> 4) & 0x03;
    std::size_t payload = 4;
    if (control & 0x02) {
      const std::size_t length = packet[4];
      // A PCR needs length 7: one flags byte and six for the clock.
      if (length > 0 && 5 + length <= kPacket && (packet[5] & 0x10) && length >= 7) {
        shiftPcr(packet + 6, ticks);
      }
      // The length byte doesn't count itself: length 7 puts the payload at 12, and 183 leaves
      // none.
      payload = 5 + length;
    }
    if ((control & 0x01) && payloadStart && payload < kPacket) {
      shiftPes(packet + payload, kPacket - payload, ticks);
    }
  }
  return ts;
}

}  // namespace tarvio::test_panel
