#pragma once

#include <cstdint>

#include <QColor>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace tarvio::home {

// The tint of a live channel card, picked from six hues by a hash of the channel name that is
// the same in every run (FNV-1a over its UTF-8, unlike the seeded qHash), so neighbouring cards
// differ and a channel keeps its colour.
class CosmicChannelAccent : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_SINGLETON

 public:
  static constexpr int kHues[6] = {210, 12, 145, 32, 265, 185};

  using QObject::QObject;

  static std::uint32_t fnv1a(const QString& text);
  static int hueOf(const QString& name);
  // HSL: the hue, saturation 0.42, lightness 0.28, opaque.
  Q_INVOKABLE static QColor of(const QString& name);
};

}  // namespace tarvio::home
