#pragma once

#include <QString>

class QQuickWindow;

namespace tarvio::support::state {
class ProviderContainer;
}

namespace tarvio::shot {

// The guide grid sheet ("guide-grid") or the archive sheet ("archive-sheet") of the first
// archive channel, opened over "/replay" of the signed-in program with the panel's guide, as
// the live player opens them. False with the reason when the screen or the guide is not there.
bool isGuideSheetScene(const QString& scene);
bool openGuideSheet(QQuickWindow& window, support::state::ProviderContainer& container,
                    const QString& scene, QString* error);

}  // namespace tarvio::shot
