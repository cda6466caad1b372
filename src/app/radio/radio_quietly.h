#pragma once

#include <QCoro/QCoroTask>

namespace tarvio::radio {

// A screen's step run without waiting for it: what it throws is dropped, since the screen
// shows the state the step leaves (the player's error, the browse state's error line).
QCoro::Task<void> radioQuietly(QCoro::Task<void> task);

}  // namespace tarvio::radio
