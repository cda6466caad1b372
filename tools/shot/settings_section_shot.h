#pragma once

#include <memory>

#include <QObject>
#include <QString>

class QQmlEngine;
class QQuickWindow;

namespace tarvio::support::state {
class ProviderContainer;
}

namespace tarvio::shot {

// The settings section block a scene names ("language-grid"), alone on a page over the
// signed-in program's window, until the settings page that holds it exists; its first cell or
// row has the focus; the login scene shows the sign-in page so, filling the window. Empty for a
// scene that is no settings section.
QString settingsSectionFile(const QString& scene);
// Null with the reason when the block does not load.
std::unique_ptr<QObject> showSettingsSection(QQmlEngine& engine, QQuickWindow& window,
                                             support::state::ProviderContainer& container,
                                             const QString& scene, QString* error);

}  // namespace tarvio::shot
