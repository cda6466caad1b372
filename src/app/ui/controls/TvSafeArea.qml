import QtQuick 2.15

// The television safe area: the content sits 5 % of the window's width in from the left and
// right and 5 % of its height in from the top and bottom.
Item {
  id: area
  default property alias content: pane.data
  readonly property real horizontalInset: (Window.window ? Window.window.width : width) * 0.05
  readonly property real verticalInset: (Window.window ? Window.window.height : height) * 0.05

  Item {
    id: pane
    objectName: "safePane"
    anchors.fill: parent
    anchors.leftMargin: area.horizontalInset
    anchors.rightMargin: area.horizontalInset
    anchors.topMargin: area.verticalInset
    anchors.bottomMargin: area.verticalInset
  }
}
