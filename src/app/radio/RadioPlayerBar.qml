import QtQuick 2.15
import QtQuick.Controls 2.15
import Tarvio.Frame 1.0
import Tarvio.Ui 1.0
import Tarvio.Radio 1.0

// The radio screen's strip for the station now playing: 64 high, the station and its labels,
// the live title and the error, the compact visualizer and five buttons. Without a station it
// only asks for one (and holds no button, so focus passes it by).
Item {
  id: bar
  // The program's services, for the view model made here.
  property ServiceScope services
  property RadioPlayerBarViewModel viewModel: RadioPlayerBarViewModel { services: bar.services }
  // Called with no station: the screen opens its full-screen view.
  property var onOpenFullscreen: null

  implicitHeight: 64
  height: 64

  Connections {
    target: bar.viewModel
    function onFullscreenRequested() {
      if (typeof bar.onOpenFullscreen === "function") bar.onOpenFullscreen.call(null)
    }
  }

  Rectangle {
    objectName: "radioBarIdle"
    anchors.fill: parent
    visible: !bar.viewModel.hasStation
    radius: 12
    color: "transparent"
    border.width: 1
    border.color: TvTheme.palette.divider
    Text {
      objectName: "radioBarIdleText"
      anchors.verticalCenter: parent.verticalCenter
      anchors.left: parent.left
      anchors.leftMargin: 16
      text: bar.viewModel.idleText
      color: TvTheme.palette.textSecondary
      font.pixelSize: 15
    }
  }

  Rectangle {
    objectName: "radioBarStation"
    anchors.fill: parent
    visible: bar.viewModel.hasStation
    radius: 12
    border.width: 1
    border.color: TvTheme.palette.divider
    gradient: Gradient {
      orientation: Gradient.Horizontal
      GradientStop { position: 0; color: TvTheme.palette.primaryRed }
      GradientStop { position: 1; color: TvTheme.palette.surfaceDark }
    }

    Row {
      id: row
      anchors.fill: parent
      anchors.leftMargin: 12
      anchors.rightMargin: 8
      spacing: 6

      BusyIndicator {
        objectName: "radioBarSpinner"
        anchors.verticalCenter: parent.verticalCenter
        width: 20
        height: 20
        padding: 0
        visible: bar.viewModel.connecting
        running: bar.viewModel.connecting
      }
      Item {
        anchors.verticalCenter: parent.verticalCenter
        width: 36
        height: 36
        Rectangle {
          anchors.fill: parent
          radius: 8
          color: FixedColors.shade(0.25)
        }
        Image {
          id: stationLogo
          anchors.fill: parent
          visible: bar.viewModel.logoUrl.length > 0 && status !== Image.Error
          source: bar.viewModel.logoUrl
          fillMode: Image.PreserveAspectCrop
          sourceSize.width: 36
          sourceSize.height: 36
        }
        RadioBarIcon {
          anchors.centerIn: parent
          readonly property real share: bar.viewModel.logoUrl.length > 0 ? 0.7 : 0.85
          width: 36 * share
          height: 36 * share
          visible: !stationLogo.visible
          kind: "radio"
          color: TvTheme.palette.textPrimary
        }
      }
      Column {
        id: texts
        anchors.verticalCenter: parent.verticalCenter
        width: Math.max(80, (row.width - buttons.width - 120) * 0.6)
        Text {
          objectName: "radioBarName"
          width: parent.width
          text: TvDisplayName.line(bar.viewModel.stationName)
          color: TvTheme.palette.textPrimary
          font.pixelSize: 15
          font.weight: Font.DemiBold
          elide: Text.ElideRight
        }
        Text {
          objectName: "radioBarStatus"
          width: parent.width
          text: bar.viewModel.statusLine
          color: TvTheme.palette.textSecondary
          font.pixelSize: 12
          elide: Text.ElideRight
        }
        Text {
          objectName: "radioBarTitle"
          width: parent.width
          visible: text.length > 0
          text: TvDisplayName.line(bar.viewModel.titleLine)
          color: TvTheme.palette.textSecondary
          font.pixelSize: 12
          font.italic: true
          elide: Text.ElideRight
        }
        Text {
          objectName: "radioBarError"
          width: parent.width
          visible: text.length > 0
          text: bar.viewModel.errorLine
          color: FixedColors.errorText
          font.pixelSize: 12
          elide: Text.ElideRight
        }
      }
      RadioAudioVisualizer {
        objectName: "radioBarVisualizer"
        anchors.verticalCenter: parent.verticalCenter
        visible: bar.viewModel.visualizerShown
        width: Math.max(0, (row.width - buttons.width - 120) * 0.4)
        height: 36
        drawHeight: 36
        compact: true
        mode: bar.viewModel.visualizerMode
        variant: bar.viewModel.visualizerVariant
        levels: bar.viewModel.levels ? bar.viewModel.levels.levels : []
        isPlaying: bar.viewModel.visualizerPlaying
        logoUrl: bar.viewModel.logoUrl
      }
      Row {
        id: buttons
        anchors.verticalCenter: parent.verticalCenter
        spacing: 2
        RadioBarButton {
          objectName: "radioBarMode"
          visible: bar.viewModel.visualizerShown
          icon: bar.viewModel.modeIcon
          ringColor: bar.viewModel.ringColor
          action: () => bar.viewModel.cycleMode()
        }
        RadioBarButton {
          objectName: "radioBarStyle"
          visible: bar.viewModel.visualizerShown
          icon: "tune"
          iconSize: 18
          ringColor: bar.viewModel.ringColor
          action: () => bar.viewModel.cycleVariant()
        }
        RadioBarButton {
          objectName: "radioBarFullscreen"
          icon: "fullscreen"
          ringColor: bar.viewModel.ringColor
          action: () => bar.viewModel.openFullscreen()
        }
        RadioBarButton {
          objectName: "radioBarPlayPause"
          icon: bar.viewModel.playing ? "pause" : "play"
          ringColor: bar.viewModel.ringColor
          action: () => bar.viewModel.togglePlay()
        }
        RadioBarButton {
          objectName: "radioBarStop"
          icon: "stop"
          ringColor: bar.viewModel.ringColor
          action: () => bar.viewModel.stop()
        }
      }
    }
  }
}
