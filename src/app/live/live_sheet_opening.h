#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <utility>

#include <QUrl>
#include <QVariant>

#include "ui/controls/tv_sheet_host.h"

namespace tarvio::live {

// Opens `sheet` (the host takes it) from `source` on `host` and gives it its own close: the
// sheet's close button, Back and its rows close that sheet by its handle, whichever lies on top.
// `closed` runs once it has closed, however that happened.
template <typename Sheet>
ui::TvSheetHandle openLiveSheet(ui::TvSheetHost& host, const QUrl& source, Sheet* sheet,
                                std::function<void()> closed) {
  auto handle = std::make_shared<std::optional<ui::TvSheetHandle>>();
  sheet->setOnClose([handle] {
    if (*handle) (*handle)->close();
  });
  *handle = host.open(source, sheet, [closed = std::move(closed)](std::optional<QVariant>) {
    if (closed) closed();
  });
  return **handle;
}

}  // namespace tarvio::live
