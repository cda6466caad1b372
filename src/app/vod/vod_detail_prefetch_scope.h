#pragma once

#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

namespace tarvio::vod {

// Wraps a detail page's content and ties the prepared movie start to it: made, it installs the
// prefetch's cancel as the playback gate's stop of that kind; removed, it cancels the prefetch.
// Its content shows unchanged.
class VodDetailPrefetchScope : public QQuickItem {
  Q_OBJECT
  QML_ELEMENT

 public:
  explicit VodDetailPrefetchScope(QQuickItem* parent = nullptr);
  ~VodDetailPrefetchScope() override;
};

}  // namespace tarvio::vod
