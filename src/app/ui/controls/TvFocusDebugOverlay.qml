import QtQuick 2.15

// Wrapped around the shell's stack: shows its content unchanged and adds nothing to the screen.
Item {
  id: overlay
  default property alias content: pane.data
  Item {
    id: pane
    objectName: "focusDebugPane"
    anchors.fill: parent
  }
}
