import QtQuick 2.15
import Tarvio.Frame 1.0
import Tarvio.Settings 1.0

// Shows its children; after its window's next frame, once, decides about a crash recovery.
Item {
  id: host
  objectName: "otaRecoveryHost"
  property ServiceScope services
  property OtaRecoveryHostViewModel model: OtaRecoveryHostViewModel {
    services: host.services
    window: host.Window.window
  }
}
