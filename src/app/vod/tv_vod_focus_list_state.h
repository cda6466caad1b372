#pragma once

#include <optional>

#include <QtQml/qqmlregistration.h>

#include "vod/tv_vod_focus_view_state.h"

namespace tarvio::vod {

// The title list's state: rows of one fixed height, the ring over the focused row, and the least
// scroll that shows it with the padding beside it.
class TvVodFocusListState : public tarvio::vod::TvVodFocusViewState {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(double rowHeight READ rowHeight NOTIFY inputsChanged)

 public:
  explicit TvVodFocusListState(QObject* parent = nullptr);

  double rowHeight() const { return tvLayout() ? 88 : 76; }
  double rowStride() const { return rowHeight() + spacing(); }
  double padding() const override;
  double spacing() const override { return tvLayout() ? 10 : 8; }
  std::optional<double> scrollTarget() const override;

 protected:
  std::optional<QRectF> ringFor() const override;
};

}  // namespace tarvio::vod
