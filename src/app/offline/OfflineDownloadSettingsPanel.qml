import QtQuick 2.15
import Tarvio.Frame 1.0
import Tarvio.Ui 1.0
import Tarvio.Offline 1.0

// The card "Setări descărcări" at the top of the downloads page; nothing until the settings
// have loaded.
Item {
  id: panel
  property ServiceScope services
  property OfflineDownloadSettingsPanelViewModel model: OfflineDownloadSettingsPanelViewModel {
    services: panel.services
  }
  implicitHeight: panel.model.shown ? card.height + 16 : 0
  visible: panel.model.shown

  Rectangle {
    id: card
    objectName: "offlineSettingsCard"
    width: parent.width
    height: content.height + 32
    radius: 12
    color: TvTheme.palette.surfaceCard
    border.width: 1
    border.color: TvTheme.palette.divider

    Column {
      id: content
      x: 16; y: 16
      width: parent.width - 32
      Text {
        text: "Setări descărcări"
        textFormat: Text.PlainText
        color: TvTheme.palette.textPrimary
        font.pixelSize: 18; font.bold: true
      }
      Item { width: 1; height: 4 }
      Text {
        objectName: "offlineUsedLine"
        text: panel.model.usedLine
        textFormat: Text.PlainText
        color: TvTheme.palette.textSecondary
        font.pixelSize: 12
      }
      TvSwitchTile {
        objectName: "offlineWifiOnly"
        width: parent.width
        autofocus: true
        ensureVisibleOnFocus: true
        title: "Doar Wi\u2011Fi"
        subtitle: "Nu descărca pe date mobile"
        value: panel.model.wifiOnly
        changeCallback: (on) => panel.model.setWifiOnly(on)
      }
      TvSwitchTile {
        objectName: "offlineNotify"
        width: parent.width
        ensureVisibleOnFocus: true
        title: "Notificare la final"
        value: panel.model.notifyOnComplete
        changeCallback: (on) => panel.model.setNotifyOnComplete(on)
      }
      Item { width: 1; height: 4 }
      Label { text: "Spațiu maxim" }
      Item { width: 1; height: 6 }
      Flow {
        width: parent.width
        spacing: 8
        Repeater {
          model: panel.model.storageChips
          OfflineChoiceChip {
            required property int index
            required label
            required selected
            objectName: "storageChip" + index
            tapCallback: () => panel.model.chooseStorage(index)
          }
        }
      }
      Item { width: 1; height: 8; visible: panel.model.capNoteShown }
      Text {
        visible: panel.model.capNoteShown
        width: parent.width
        text: "La limită, cel mai vechi titlu salvat este șters automat."
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        lineHeight: 1.3
        color: TvTheme.palette.textSecondary
        font.pixelSize: 11
      }
      Item { width: 1; height: 12 }
      Label { text: "Limită descărcări active (per client)" }
      Item { width: 1; height: 6 }
      Flow {
        width: parent.width
        spacing: 8
        Repeater {
          model: panel.model.queueChips
          OfflineChoiceChip {
            required property int index
            required label
            required selected
            objectName: "queueChip" + index
            tapCallback: () => panel.model.chooseQueueLimit(index)
          }
        }
      }
    }
  }

  component Label: Text {
    textFormat: Text.PlainText
    color: TvTheme.palette.textPrimary
    font.pixelSize: 14
  }
}
