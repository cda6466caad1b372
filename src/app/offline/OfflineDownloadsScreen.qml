import QtQuick 2.15
import QtQuick.Controls 2.15
import Tarvio.Frame 1.0
import Tarvio.Ui 1.0
import Tarvio.Offline 1.0

// "/offline-downloads": the settings card, then the account's jobs in the sections "În curs",
// "Salvate" and "Eșuate". The arrows move between the card's rows, the tiles and their buttons;
// Left with nothing to the left goes to the side rail; Back stays the shell's.
FocusScope {
  id: root
  objectName: "offlineDownloadsScreen"
  property ServiceScope services
  property alias screenState: vm
  OfflineDownloadsScreenViewModel { id: vm; services: root.services }
  Component.onDestruction: vm.close()

  Keys.onPressed: (event) => {
    if (event.key === Qt.Key_Left) event.accepted = root.TvShellScope.requestMainNavigation()
  }

  Rectangle { anchors.fill: parent; color: TvTheme.palette.backgroundDark }
  Text {
    id: heading
    objectName: "offlineTitle"
    x: 16
    height: 52
    verticalAlignment: Text.AlignVCenter
    text: "Descărcări offline"
    textFormat: Text.PlainText
    color: TvTheme.palette.textPrimary
    font.pixelSize: 20; font.bold: true
  }
  BusyIndicator {
    objectName: "offlineLoading"
    anchors.centerIn: parent
    running: vm.loading
    visible: vm.loading
  }
  Text {
    objectName: "offlineError"
    visible: vm.error.length > 0
    anchors.centerIn: parent
    width: parent.width - 64
    horizontalAlignment: Text.AlignHCenter
    wrapMode: Text.Wrap
    text: vm.error
    textFormat: Text.PlainText
    color: TvTheme.palette.textSecondary
    font.pixelSize: 15
  }
  TvTraversalRoot {
    anchors { left: parent.left; right: parent.right; top: heading.bottom; bottom: parent.bottom }
    focus: true
    visible: !vm.loading && vm.error.length === 0
    Flickable {
      id: flick
      anchors.fill: parent
      contentHeight: column.height + 32
      clip: true
      Column {
        id: column
        x: 16; y: 16
        width: flick.width - 32
        OfflineDownloadSettingsPanel {
          objectName: "offlineSettingsPanel"
          width: parent.width
          services: root.services
        }
        Text {
          objectName: "offlineEmpty"
          visible: vm.empty
          width: parent.width
          topPadding: 32; bottomPadding: 32
          horizontalAlignment: Text.AlignHCenter
          text: "Nicio descărcare încă.\nFolosește „Salvează offline” pe filme sau episoade."
          textFormat: Text.PlainText
          lineHeight: 1.4
          color: TvTheme.palette.textSecondary
          font.pixelSize: 15
        }
        Repeater {
          model: vm.tiles
          Column {
            id: entry
            required property int index
            required property string section
            required property string title
            required property string statusLine
            required property string poster
            required property string kindIcon
            required property double progress
            required property bool canPlay
            required property bool canPause
            required property bool canResume
            required property bool canCancel
            required property bool canDelete
            width: column.width
            // The gap after a section, before the next one's title.
            Item { width: 1; height: 16; visible: entry.section.length > 0 && entry.index > 0 }
            Text {
              visible: entry.section.length > 0
              bottomPadding: 8
              text: entry.section
              textFormat: Text.PlainText
              color: TvTheme.palette.textPrimary
              font.pixelSize: 18; font.bold: true
            }
            OfflineDownloadTile {
              objectName: "offlineTile" + entry.index
              width: parent.width
              index: entry.index
              title: entry.title
              statusLine: entry.statusLine
              poster: entry.poster
              kindIcon: entry.kindIcon
              progress: entry.progress
              canPlay: entry.canPlay
              canPause: entry.canPause
              canResume: entry.canResume
              canCancel: entry.canCancel
              canDelete: entry.canDelete
              actionCallback: (action, row) => root.run(action, row)
            }
            Item { width: 1; height: 8 }
          }
        }
      }
    }
  }

  function run(action, row) {
    if (action === "tap") vm.activate(row)
    else if (action === "play") vm.play(row)
    else if (action === "pause") vm.pause(row)
    else if (action === "resume") vm.resume(row)
    else vm.remove(row)
  }
}
