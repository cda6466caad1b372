#pragma once

#include <cstdint>
#include <functional>

#include <QByteArray>
#include <QByteArrayView>

namespace tarvio::radio {

// Cuts the metadata blocks out of an ICY body: `interval` audio bytes, one length byte L, L × 16
// bytes of metadata, again and again. Audio bytes are counted off, never kept; the only bytes
// held are those of the block being cut (at most kMaxBlockBytes), so any chunking of the body
// gives the same blocks.
class IcyMetadataReader {
 public:
  static constexpr std::int64_t kMaxBlockBytes = 255 * 16;

  // interval is above 0.
  explicit IcyMetadataReader(std::int64_t interval);

  // Hands every block the chunk completes to onBlock, in order (blocks of length 0 are skipped).
  void feed(QByteArrayView chunk, const std::function<void(QByteArrayView block)>& onBlock);
  // The most bytes held at any moment.
  std::int64_t peakBufferBytes() const { return m_peak; }

 private:
  std::int64_t m_interval;
  std::int64_t m_audioLeft;
  bool m_inBlock = false;
  std::int64_t m_blockSize = 0;
  QByteArray m_block;
  std::int64_t m_peak = 0;
};

}  // namespace tarvio::radio
