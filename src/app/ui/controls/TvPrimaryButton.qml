import QtQuick 2.15
import QtQuick.Controls 2.15
import Tarvio.Ui 1.0

// The one main action of a sheet or dialog. It always takes the focus; OK and clicks act only
// while `action` is given and it is not loading.
TvFocusable {
  id: button
  property string label
  property var action: null
  property bool loading: false
  readonly property bool actionEnabled: typeof action === "function" && !loading

  objectName: "tvPrimary:" + label
  implicitWidth: content.implicitWidth + 48
  implicitHeight: content.implicitHeight + 28
  // The button draws its own white border instead of the standard ring.
  focusedOverride: false
  playNavSound: false
  playSpatialSound: false
  onPressed: if (actionEnabled) action.call(null)

  Rectangle {
    objectName: "primaryGlow"
    anchors.fill: parent
    anchors.margins: -8
    radius: 20
    visible: button.focused
    color: "transparent"
    border.width: 8
    border.color: AppTheme.withAlpha(TvTheme.palette.primaryRed, 0.45 * 0.5)
  }
  Rectangle {
    objectName: "primaryBox"
    anchors.fill: parent
    radius: 12
    color: !button.actionEnabled && !button.loading ? TvTheme.palette.surfaceCard
         : button.focused ? TvTheme.palette.primaryRed
         : AppTheme.withAlpha(TvTheme.palette.primaryRed, 0.88)
    border.width: button.focused ? 2.5 : 0
    border.color: "white"
    Behavior on color { ColorAnimation { duration: 120 } }
    Behavior on border.width { NumberAnimation { duration: 120 } }
  }
  Item {
    id: content
    anchors.centerIn: parent
    implicitWidth: button.loading ? 22 : labelText.implicitWidth
    implicitHeight: button.loading ? 22 : labelText.implicitHeight
    BusyIndicator {
      objectName: "primaryProgress"
      anchors.fill: parent
      padding: 0
      visible: button.loading
      running: button.loading
    }
    Text {
      id: labelText
      anchors.centerIn: parent
      visible: !button.loading
      text: button.label
      textFormat: Text.PlainText
      font.pixelSize: 16; font.weight: Font.Bold; font.letterSpacing: 0.3
      color: button.actionEnabled ? "white" : TvTheme.palette.textSecondary
    }
  }
}
