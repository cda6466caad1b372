/*
 * Hashes the name's UTF-8 bytes, picks a hue by the remainder and scales it to the 0 to 1 range
 * fromHslF takes.
 */
#include "home/cosmic_channel_accent.h"

namespace tarvio::home {

std::uint32_t CosmicChannelAccent::fnv1a(const QString& text) {
  std::uint32_t hash = 2166136261u;
  for (const char byte : text.toUtf8()) {
    // Without the cast, a signed char above 0x7F would also flip the upper 24 bits.
    hash ^= static_cast<unsigned char>(byte);
    hash *= 16777619u;
  }
  return hash;
}

int CosmicChannelAccent::hueOf(const QString& name) { return kHues[fnv1a(name) % 6]; }

QColor CosmicChannelAccent::of(const QString& name) {
  return QColor::fromHslF(static_cast<float>(hueOf(name)) / 360.0f, 0.42f, 0.28f, 1.0f);
}

}  // namespace tarvio::home
