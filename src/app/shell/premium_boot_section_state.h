#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace tarvio::shell {

// Where a section badge of the boot progress panel stands (QML: `BootSectionState.Done`).
namespace PremiumBootSectionStates {
Q_NAMESPACE
QML_NAMED_ELEMENT(BootSectionState)

enum class PremiumBootSectionState { Waiting, Loading, Done };
Q_ENUM_NS(PremiumBootSectionState)

}  // namespace PremiumBootSectionStates

using PremiumBootSectionStates::PremiumBootSectionState;

}  // namespace tarvio::shell
