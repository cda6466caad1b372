import QtQuick 2.15
import QtQuick.Controls 2.15
import Tarvio.Frame 1.0
import Tarvio.Ui 1.0
import Tarvio.Offline 1.0

// The save-offline control of an episode: compact on the series page's rows (an icon button,
// the progress controls or the green saved mark), full in the episode browser. Nothing while the
// feature flag or the episode's download loads.
Item {
  id: action
  property ServiceScope services
  property var episode: ({})
  // The series' adult flag, as its record holds it.
  property bool adult: false
  property bool compact: true
  property OfflineTitleDownloadViewModel model: OfflineTitleDownloadViewModel {
    services: action.services
    episode: true
    contentId: action.episode.id !== undefined ? action.episode.id : 0
    name: action.episode.title !== undefined ? action.episode.title : ""
    extension: action.episode.containerExtension !== undefined ? action.episode.containerExtension : ""
    poster: action.episode.movieImage !== undefined ? action.episode.movieImage : ""
    seriesId: action.episode.seriesId !== undefined ? action.episode.seriesId : 0
    seriesName: action.episode.seriesName !== undefined ? action.episode.seriesName : ""
    seasonNumber: action.episode.seasonNumber !== undefined ? action.episode.seasonNumber : 0
    episodeNumber: action.episode.episodeNumber !== undefined ? action.episode.episodeNumber : 0
    adult: action.adult
  }
  visible: model.mode !== OfflineTitleDownloadViewModel.Hidden
  implicitWidth: content.implicitWidth
  implicitHeight: content.implicitHeight
  Component.onDestruction: model.close()

  Column {
    id: content
    width: action.width
    TvFocusable {
      objectName: "episodeSave"
      visible: action.model.mode === OfflineTitleDownloadViewModel.Start
      enabled: !action.model.busy
      width: action.compact ? 40 : saveLabel.implicitWidth + 48
      height: 40
      playNavSound: false
      playSpatialSound: false
      subtleRing: true
      subtleRadius: action.compact ? 20 : 8
      onPressed: action.model.start()
      Rectangle {
        anchors.fill: parent
        visible: !action.compact
        radius: 8
        color: "transparent"
        border.width: 1
        border.color: TvTheme.palette.divider
      }
      Row {
        anchors.centerIn: parent
        spacing: 6
        BusyIndicator {
          visible: action.model.busy
          running: action.model.busy
          width: action.compact ? 18 : 16; height: width
        }
        TvLineIcon { visible: !action.model.busy; kind: "download_for_offline"; size: 18; color: TvTheme.palette.textPrimary }
        Text {
          id: saveLabel
          visible: !action.compact
          anchors.verticalCenter: parent.verticalCenter
          text: "Salvează offline"
          textFormat: Text.PlainText
          color: TvTheme.palette.textPrimary
          font.pixelSize: 12
        }
      }
      ToolTip.visible: action.compact && focused
      ToolTip.text: "Salvează offline"
    }
    OfflineDownloadProgressControls {
      visible: action.model.mode === OfflineTitleDownloadViewModel.Progress
      width: action.width
      compact: action.compact
      model: action.model
    }
    Row {
      objectName: "episodeSaved"
      visible: action.model.mode === OfflineTitleDownloadViewModel.Saved
      spacing: 6
      Accessible.name: "Salvat offline"
      Rectangle {
        width: 18; height: 18; radius: 9
        color: action.model.savedColor
        TvLineIcon { anchors.centerIn: parent; kind: "download_for_offline"; size: 14; color: TvTheme.palette.backgroundDark }
      }
      Text {
        visible: !action.compact
        anchors.verticalCenter: parent.verticalCenter
        text: "Salvat offline"
        textFormat: Text.PlainText
        color: TvTheme.palette.textPrimary
        font.pixelSize: 12
      }
    }
  }
}
