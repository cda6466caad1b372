import QtQuick 2.15
import Tarvio.Ui 1.0

// A settings row that leads somewhere: icon, title, subtitle and a chevron; OK and clicks run
// `tapCallback`. With `leftBoundary` Left hands the focus to the side rail.
Item {
  id: tile
  property string title
  property string subtitle
  property string icon
  property color iconColor: TvTheme.palette.textPrimary
  property var tapCallback: null
  property bool leftBoundary: false
  property bool autofocus: false
  readonly property Item focusItem: loader.item as Item

  implicitWidth: 480
  implicitHeight: 64

  function _tap() { if (enabled && typeof tapCallback === "function") tapCallback.call(null) }

  Loader {
    id: loader
    anchors.fill: parent
    sourceComponent: tile.leftBoundary ? boundaryRow : plainRow
  }
  Component {
    id: plainRow
    TvFocusable {
      objectName: "navRow"
      autofocus: tile.autofocus
      enabled: tile.enabled
      playNavSound: false; playSpatialSound: false
      onPressed: tile._tap()
      RowContent { icon: tile.icon; iconColor: tile.iconColor; title: tile.title; subtitle: tile.subtitle }
    }
  }
  Component {
    id: boundaryRow
    TvLeftBoundary {
      objectName: "navRow"
      autofocus: tile.autofocus
      enabled: tile.enabled
      playNavSound: false; playSpatialSound: false
      onPressed: tile._tap()
      RowContent { icon: tile.icon; iconColor: tile.iconColor; title: tile.title; subtitle: tile.subtitle }
    }
  }

  // Ids of the file are out of an inline component's reach: the row gets the tile's texts.
  component RowContent: Item {
    id: content
    required property string icon
    required property color iconColor
    required property string title
    required property string subtitle
    anchors.fill: parent
    Text {
      id: iconText
      anchors.left: parent.left; anchors.leftMargin: 16
      anchors.verticalCenter: parent.verticalCenter
      text: content.icon
      color: content.iconColor
      font.pixelSize: 20
    }
    SettingsRowText {
      title: content.title; subtitle: content.subtitle
      anchors.left: iconText.right
      anchors.right: chevron.left
    }
    Text {
      id: chevron
      anchors.right: parent.right; anchors.rightMargin: 16
      anchors.verticalCenter: parent.verticalCenter
      text: "›"
      font.pixelSize: 22
      color: TvTheme.palette.textSecondary
    }
  }
}
