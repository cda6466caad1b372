/*
 * Replaces all levels at once and signals every time, even when the new values equal the old.
 */
#include "radio/playback/radio_levels_notifier.h"

#include <utility>

namespace tarvio::radio {

RadioLevelsNotifier::RadioLevelsNotifier(QList<qreal> levels, QObject* parent)
    : QObject(parent), m_levels(std::move(levels)) {}

void RadioLevelsNotifier::setLevels(QList<qreal> levels) {
  m_levels = std::move(levels);
  emit levelsChanged();
}

}  // namespace tarvio::radio
