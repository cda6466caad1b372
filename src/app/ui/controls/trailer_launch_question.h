#pragma once

#include <QCoro/QCoroTask>

#include <QPointer>

class QQuickItem;

namespace tarvio::ui {

// The trailer launch question in a TrailerLaunchDialog on the window of `near`: true only for
// "Da"; false when the item has gone or the dialog cannot be made.
QCoro::Task<bool> askTrailerLaunch(QPointer<QQuickItem> near);

}  // namespace tarvio::ui
