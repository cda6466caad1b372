/*
 * Consumes each chunk from the front in one of three states: counting off audio, reading a length
 * byte, or filling a block. The state stays in the members between calls, so a chunk may end at
 * any byte.
 */
#include "radio/playback/icy_metadata_reader.h"

#include <algorithm>

namespace tarvio::radio {

IcyMetadataReader::IcyMetadataReader(std::int64_t interval)
    : m_interval(interval), m_audioLeft(interval) {
  m_block.reserve(static_cast<qsizetype>(kMaxBlockBytes));
}

void IcyMetadataReader::feed(QByteArrayView chunk,
                             const std::function<void(QByteArrayView block)>& onBlock) {
  while (!chunk.isEmpty()) {
    if (m_audioLeft > 0) {
      const auto skipped = std::min<std::int64_t>(m_audioLeft, chunk.size());
      m_audioLeft -= skipped;
      chunk = chunk.sliced(static_cast<qsizetype>(skipped));
      continue;
    }
    if (!m_inBlock) {
      const auto units = static_cast<unsigned char>(chunk.front());
      chunk = chunk.sliced(1);
      // An empty block: the next stretch of audio follows directly.
      if (units == 0) {
        m_audioLeft = m_interval;
        continue;
      }
      m_inBlock = true;
      // A length byte of 3 announces 48 bytes; the largest, 255, gives 4080, the size reserved in
      // the constructor.
      m_blockSize = units * 16;
      m_block.clear();
      continue;
    }
    const auto taken = std::min<std::int64_t>(m_blockSize - m_block.size(), chunk.size());
    m_block.append(chunk.first(static_cast<qsizetype>(taken)));
    chunk = chunk.sliced(static_cast<qsizetype>(taken));
    m_peak = std::max<std::int64_t>(m_peak, m_block.size());
    if (m_block.size() == m_blockSize) {
      m_inBlock = false;
      m_audioLeft = m_interval;
      // The view is good only during the call, because the next block reuses the same buffer.
      onBlock(m_block);
    }
  }
}

}  // namespace tarvio::radio
