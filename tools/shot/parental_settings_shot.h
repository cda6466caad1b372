#pragma once

#include <memory>
#include <optional>
#include <string>

#include <QObject>
#include <QString>

class QQmlEngine;
class QQuickWindow;

namespace tarvio::support::state {
class ProviderContainer;
}

namespace tarvio::shot {

// The parental settings page pushed over the signed-in program's window, as the settings page
// opens it; with a PIN the account first gets that PIN and the lock on. Null with the reason
// when the page does not load or the settings do not settle.
std::unique_ptr<QObject> showParentalSettings(QQmlEngine& engine, QQuickWindow& window,
                                              support::state::ProviderContainer& container,
                                              const std::optional<std::string>& pin,
                                              QString* error);

}  // namespace tarvio::shot
