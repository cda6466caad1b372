import QtQuick 2.15
import Tarvio.Frame 1.0
import Tarvio.Settings 1.0

// The update hosts of the shell, stacked above its layout and below the quick settings: the
// recovery host (outermost) and in it the prompt host. Neither shows anything: found updates
// reach the user through the settings section. They take neither the pointer nor the keys.
Item {
  id: hosts
  objectName: "otaUpdateHosts"
  property ServiceScope services
  enabled: false

  OtaRecoveryHost {
    anchors.fill: parent
    services: hosts.services
    TvOtaPromptHost { anchors.fill: parent }
  }
}
