import QtQuick 2.15
import QtQuick.Controls 2.15
import Tarvio.Ui 1.0
import Tarvio.Offline 1.0

// The state of one unfinished download: the status (full form), the bar (running without a
// value at 0 %), the sizes and the pause, resume and cancel buttons.
Column {
  id: controls
  property OfflineTitleDownloadViewModel model
  property bool compact: false
  readonly property int iconSize: compact ? 18 : 22

  Text {
    visible: !controls.compact
    text: controls.model ? controls.model.progressStatus : ""
    textFormat: Text.PlainText
    color: TvTheme.palette.textSecondary
    font.pixelSize: 12
  }
  Item { visible: !controls.compact; width: 1; height: 6 }
  ProgressBar {
    objectName: "offlineProgressBar"
    width: controls.width
    height: controls.compact ? 3 : 4
    indeterminate: !controls.model || controls.model.progress < 0
    value: controls.model ? Math.max(0, controls.model.progress) : 0
  }
  Item { visible: sizes.visible || compactSpeed.visible; width: 1; height: 4 }
  Row {
    id: sizes
    visible: controls.model !== null && controls.model.sizeRow.length > 0
    spacing: 8
    Text {
      text: controls.model ? controls.model.sizeRow : ""
      textFormat: Text.PlainText
      color: TvTheme.palette.textSecondary
      font.pixelSize: 11
    }
    Text {
      visible: controls.compact && text.length > 0
      text: controls.model ? controls.model.speed : ""
      textFormat: Text.PlainText
      color: TvTheme.palette.textPrimary
      font.pixelSize: 11; font.weight: Font.DemiBold
    }
  }
  Text {
    id: compactSpeed
    visible: !sizes.visible && controls.compact && text.length > 0
    width: controls.width
    horizontalAlignment: Text.AlignRight
    text: controls.model ? controls.model.speed : ""
    textFormat: Text.PlainText
    color: TvTheme.palette.textPrimary
    font.pixelSize: 11; font.weight: Font.DemiBold
  }
  Item { width: 1; height: 6 }
  Row {
    spacing: 4
    IconButton { id: pauseButton; name: "pause"; icon: "pause"; tip: "Pauză"; shown: controls.model !== null && controls.model.canPause }
    IconButton { id: resumeButton; name: "resume"; icon: "play"; tip: "Reia"; shown: controls.model !== null && controls.model.canResume }
    IconButton { id: cancelButton; name: "cancel"; icon: "close"; tip: "Renunță"; shown: controls.model !== null }
    Item { visible: controls.compact; width: 8; height: 1 }
    Text {
      visible: controls.compact && text.length > 0
      anchors.verticalCenter: parent.verticalCenter
      width: Math.max(0, controls.width - x)
      text: controls.model ? controls.model.progressStatus : ""
      textFormat: Text.PlainText
      elide: Text.ElideRight
      maximumLineCount: 1
      color: TvTheme.palette.textSecondary
      font.pixelSize: 11
    }
  }

  // Focuses the first button shown; false when none is.
  function focusFirst() {
    for (const button of [pauseButton, resumeButton, cancelButton]) {
      if (button.visible) { button.forceActiveFocus(); return true }
    }
    return false
  }

  component IconButton: TvFocusable {
    id: button
    required property string name
    required property string icon
    required property string tip
    required property bool shown
    objectName: "progressButton_" + name
    visible: shown
    width: controls.iconSize + 14; height: controls.iconSize + 14
    playNavSound: false
    playSpatialSound: false
    subtleRing: true
    subtleRadius: width / 2
    onPressed: {
      if (name === "pause") controls.model.pause()
      else if (name === "resume") controls.model.resume()
      else controls.model.cancel()
    }
    TvLineIcon { anchors.centerIn: parent; kind: button.icon; size: controls.iconSize; color: TvTheme.palette.textPrimary }
    ToolTip.visible: button.focused
    ToolTip.text: button.tip
    ToolTip.delay: 500
  }
}
