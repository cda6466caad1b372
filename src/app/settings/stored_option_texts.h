#pragma once

#include <cstddef>
#include <string_view>

#include <QString>
#include <QStringList>

#include "data/options/stored_text.h"

namespace tarvio::settings {

// An option's stored text as QML reads it, and a list of options as their stored texts in the
// list's order: the settings rows cycle through these.
template <class E>
QString storedOptionText(E value) {
  const std::string_view text = data::toStored(value);
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

template <class E, std::size_t N>
QStringList storedOptionTexts(const E (&values)[N]) {
  QStringList all;
  for (const E v : values) all.append(storedOptionText(v));
  return all;
}

}  // namespace tarvio::settings
