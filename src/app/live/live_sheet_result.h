#pragma once

#include <optional>

#include <QCoro/QCoroFwd>

#include <QObject>
#include <QUrl>
#include <QVariant>

#include "ui/controls/tv_sheet_host.h"

namespace tarvio::live {

// Opens `content` (the host takes it) from `source` on `host` and ends once the sheet has
// closed, with its result; none when it was dismissed or the host went. `source` is read only
// before the first wait.
QCoro::Task<std::optional<QVariant>> awaitSheetResult(ui::TvSheetHost& host, const QUrl& source,
                                                      QObject* content);

}  // namespace tarvio::live
