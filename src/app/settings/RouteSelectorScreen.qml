import QtQuick 2.15
import Tarvio.Frame 1.0
import Tarvio.Ui 1.0
import Tarvio.Settings 1.0

// The route selector page ("/route"): a title bar and the route controls in their full form.
// Back and the left edge are a tab screen's: on a wide layout they go to the side rail.
TvTraversalRoot {
  id: screen
  // The program's services, for the view models made here.
  property ServiceScope services

  TvShellBackRegistration {
    back: function() { return controls.model.shellBack() }
    leftEdge: function() { return controls.model.shellLeftEdge() }
  }
  Rectangle {
    anchors.fill: parent
    color: AppPaletteScope.isCosmicScaffold ? "transparent" : TvTheme.palette.backgroundDark
  }
  Text {
    id: heading
    objectName: "routeSelectorTitle"
    x: 24; y: 16
    height: 40
    verticalAlignment: Text.AlignVCenter
    text: controls.model.pageTitle
    textFormat: Text.PlainText
    color: TvTheme.palette.textPrimary
    font.pixelSize: 22; font.bold: true
  }
  Flickable {
    anchors { top: heading.bottom; topMargin: 8; left: parent.left; right: parent.right; bottom: parent.bottom }
    contentHeight: controls.height + 24
    clip: true
    RouteSelectorControls {
      id: controls
      objectName: "routeSelectorControls"
      x: 24
      width: Math.min(parent.width - 48, 760)
      services: screen.services
      compact: false
    }
  }
}
