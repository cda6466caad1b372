import QtQuick 2.15
import Tarvio.Frame 1.0
import Tarvio.Ui 1.0
import Tarvio.Offline 1.0

// The save-offline control of a movie's detail page: "Salvează offline", the progress controls
// (and a failure's text), or "Salvat offline" with "Redă offline"; then "Descărcările mele" and
// the notice. Nothing while the feature flag or the title's download loads.
Column {
  id: action
  property ServiceScope services
  property var stream: ({})
  // Called by "Redă offline".
  property var playOfflineCallback: null
  property OfflineTitleDownloadViewModel model: OfflineTitleDownloadViewModel {
    services: action.services
    contentId: action.stream.streamId !== undefined ? action.stream.streamId : 0
    name: action.stream.name !== undefined ? action.stream.name : ""
    extension: action.stream.containerExtension !== undefined ? action.stream.containerExtension : ""
    poster: action.stream.streamIcon !== undefined ? action.stream.streamIcon : ""
    adult: action.stream.isAdult === true
    categoryName: action.stream.categoryName !== undefined ? action.stream.categoryName : ""
  }
  visible: model.mode !== OfflineTitleDownloadViewModel.Hidden
  spacing: 0
  Component.onDestruction: model.close()

  TvPrimaryButton {
    objectName: "offlineSave"
    visible: action.model.mode === OfflineTitleDownloadViewModel.Start
    label: "Salvează offline"
    loading: action.model.busy
    action: () => action.model.start()
  }
  OfflineDownloadProgressControls {
    visible: action.model.mode === OfflineTitleDownloadViewModel.Progress
    width: action.width
    model: action.model
  }
  Text {
    objectName: "offlineError"
    visible: action.model.errorText.length > 0
    topPadding: 4
    text: action.model.errorText
    textFormat: Text.PlainText
    color: TvTheme.palette.textSecondary
    font.pixelSize: 12
  }
  Row {
    visible: action.model.mode === OfflineTitleDownloadViewModel.Saved
    spacing: 8
    TvPrimaryButton {
      objectName: "offlineSaved"
      label: "Salvat offline"
    }
    TvPrimaryButton {
      objectName: "offlinePlay"
      label: "Redă offline"
      action: () => { if (typeof action.playOfflineCallback === "function") action.playOfflineCallback.call(null) }
    }
  }
  Item { width: 1; height: 8 }
  TvPrimaryButton {
    objectName: "offlineMyDownloads"
    label: "Descărcările mele"
    action: () => action.model.openDownloads()
  }
  Text {
    width: action.width
    text: "Conținut descărcat — doar pentru uz personal."
    textFormat: Text.PlainText
    wrapMode: Text.Wrap
    lineHeight: 1.3
    color: TvTheme.palette.textSecondary
    font.pixelSize: 11
  }
}
