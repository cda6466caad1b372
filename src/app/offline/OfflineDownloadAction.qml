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

  // Focuses the first control the current mode shows.
  function focusFirst() {
    if (save.visible) save.forceActiveFocus()
    else if (progressControls.visible && progressControls.focusFirst()) return
    else if (savedRow.visible) playOffline.forceActiveFocus()
    else myDownloads.forceActiveFocus()
  }
  // A remote's focus on a control the new mode hides (the save button once the download
  // starts) goes to the new mode's first control, a turn later when the controls have shown.
  readonly property int shownMode: model.mode
  onShownModeChanged: refocus.restart()
  Timer {
    id: refocus
    interval: 0
    onTriggered: {
      const focused = action.Window.activeFocusItem
      if (focused === null) return
      let inside = focused === action.parent
      for (let at = focused; at !== null && !inside; at = at.parent) inside = at === action
      if (inside && (!focused.visible || focused === action.parent)) action.focusFirst()
    }
  }

  TvPrimaryButton {
    id: save
    objectName: "offlineSave"
    visible: action.model.mode === OfflineTitleDownloadViewModel.Start
    label: "Salvează offline"
    loading: action.model.busy
    action: () => action.model.start()
  }
  OfflineDownloadProgressControls {
    id: progressControls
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
    id: savedRow
    visible: action.model.mode === OfflineTitleDownloadViewModel.Saved
    spacing: 8
    TvPrimaryButton {
      objectName: "offlineSaved"
      label: "Salvat offline"
    }
    TvPrimaryButton {
      id: playOffline
      objectName: "offlinePlay"
      label: "Redă offline"
      action: () => { if (typeof action.playOfflineCallback === "function") action.playOfflineCallback.call(null) }
    }
  }
  Item { width: 1; height: 8 }
  TvPrimaryButton {
    id: myDownloads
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
