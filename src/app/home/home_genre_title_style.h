#pragma once

#include <vector>

#include <QColor>
#include <QObject>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

namespace tarvio::home {

// The text styles of genre headings: the section heading and the row titles of the classic
// home in the palette's gold, and the cinematic home's cyan gutter labels.
class HomeGenreTitleStyle : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_SINGLETON

 public:
  struct Shadow {
    QColor colour;
    double blur;
  };
  struct Style {
    QColor colour;
    int pixelSize;
    int weight;
    double letterSpacing;
    std::vector<Shadow> shadows;
  };

  using QObject::QObject;

  static Style mobileSectionHeader(bool tv, const QColor& gold);
  static Style mobileRowTitle(const QColor& gold);
  static Style tvGutterLabel();

  // For QML: colour, pixelSize, weight, letterSpacing, shadowColour (the first shadow's).
  Q_INVOKABLE static QVariantMap sectionHeader(bool tv, const QColor& gold);
  Q_INVOKABLE static QVariantMap rowTitle(const QColor& gold);
  Q_INVOKABLE static QVariantMap gutterLabel();
};

}  // namespace tarvio::home
