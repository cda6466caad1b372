#pragma once

#include <optional>

#include <QColor>
#include <QtQml/qqmlregistration.h>

#include "vod/tv_vod_focus_view_state.h"

namespace tarvio::vod {

// The poster grid's state: cells of the columns and aspect ratio the screen chose, the ring over
// the focused cell, and scrolling by whole pairs of rows (the screens size cells so that two rows
// fill the view).
class TvVodFocusGridState : public tarvio::vod::TvVodFocusViewState {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(int columns READ columns WRITE setColumns NOTIFY inputsChanged)
  Q_PROPERTY(
      double childAspectRatio READ childAspectRatio WRITE setChildAspectRatio NOTIFY inputsChanged)
  Q_PROPERTY(double cellWidth READ cellWidth NOTIFY cellsChanged)
  Q_PROPERTY(double cellHeight READ cellHeight NOTIFY cellsChanged)
  // The grid's ring is the cool one in every theme.
  Q_PROPERTY(QColor ringColor READ ringColor CONSTANT)
  Q_PROPERTY(QColor ringGlowColor READ ringGlowColor CONSTANT)

 public:
  struct CellMetrics {
    double width = 0;
    double height = 0;
  };

  explicit TvVodFocusGridState(QObject* parent = nullptr);

  int columns() const { return m_columns; }
  void setColumns(int columns);
  double childAspectRatio() const { return m_childAspectRatio; }
  void setChildAspectRatio(double ratio);
  // 0 while there are no metrics.
  double cellWidth() const;
  double cellHeight() const;
  static QColor ringColor();
  static QColor ringGlowColor();

  double padding() const override;
  double spacing() const override;
  // None for a width or column count that is not positive, or cells of no width.
  std::optional<CellMetrics> cellMetrics(double width) const;
  std::optional<double> scrollTarget() const override;

 signals:
  void cellsChanged();

 protected:
  std::optional<QRectF> ringFor() const override;

 private:
  int m_columns = 1;
  double m_shownCellWidth = 0;
  double m_shownCellHeight = 0;
  double m_childAspectRatio = 0.58;
};

}  // namespace tarvio::vod
