/*
 * Defines the logging categories under which the operator panel code writes its messages.
 */
#include "panel/operator/operator_panel_log.h"

namespace tarvio::panel {

Q_LOGGING_CATEGORY(lcPanelSync, "PanelSync")
Q_LOGGING_CATEGORY(lcPanelContent, "PanelContent")
Q_LOGGING_CATEGORY(lcDeviceIdentity, "DeviceIdentity")

}  // namespace tarvio::panel
