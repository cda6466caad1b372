/*
 * Defines the genre heading styles once as typed values and flattens them into maps for QML. Each
 * invokable method wraps the matching typed one, so a change to a style reaches both C++ and QML
 * callers.
 */
#include "home/home_genre_title_style.h"

namespace tarvio::home {
namespace {

// QML finds the values under these exact keys, with the spellings color and shadowColor. Only the
// first shadow's colour goes through; blur radii and further shadows, such as the second one of
// the gutter label, stay in C++.
QVariantMap toMap(const HomeGenreTitleStyle::Style& style) {
  return {
      {"color", style.colour},
      {"pixelSize", style.pixelSize},
      {"weight", style.weight},
      {"letterSpacing", style.letterSpacing},
      {"shadowColor", style.shadows.empty() ? QColor(Qt::transparent) : style.shadows[0].colour}};
}

}  // namespace

HomeGenreTitleStyle::Style HomeGenreTitleStyle::mobileSectionHeader(bool tv, const QColor& gold) {
  return {gold, tv ? 18 : 16, 800, 0.3, {{QColor(0x99000000u), 6}}};
}

HomeGenreTitleStyle::Style HomeGenreTitleStyle::mobileRowTitle(const QColor& gold) {
  return {gold, 15, 700, 0.25, {{QColor(0x88000000u), 4}}};
}

HomeGenreTitleStyle::Style HomeGenreTitleStyle::tvGutterLabel() {
  return {QColor(0xFF7DD3FCu), 12, 800, 2.4, {{QColor(0xCC000000u), 10}, {QColor(0x66000000u), 4}}};
}

QVariantMap HomeGenreTitleStyle::sectionHeader(bool tv, const QColor& gold) {
  return toMap(mobileSectionHeader(tv, gold));
}

QVariantMap HomeGenreTitleStyle::rowTitle(const QColor& gold) {
  return toMap(mobileRowTitle(gold));
}

QVariantMap HomeGenreTitleStyle::gutterLabel() { return toMap(tvGutterLabel()); }

}  // namespace tarvio::home
