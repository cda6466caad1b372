import QtQuick 2.15
import QtQuick.Controls 2.15
import Tarvio.Frame 1.0
import Tarvio.Ui 1.0
import Tarvio.Settings 1.0

// The backup page: the sync switch, the last sync's time and "sync now", then the export of
// backup.json with the path it wrote, the path field and the import, and the last failure in the
// error colour. While either runs both buttons stay in the
// traversal but do nothing, so the focus never drops. Back (or the arrow) pops the page.
TvTraversalRoot {
  id: screen
  property ServiceScope services
  property BackupScreenViewModel model: BackupScreenViewModel { services: screen.services }

  Keys.onPressed: (event) => {
    if (event.key === Qt.Key_Escape || event.key === Qt.Key_Back || event.key === Qt.Key_Backspace) {
      event.accepted = true
      screen.model.back()
    }
  }

  Rectangle {
    anchors.fill: parent
    color: TvTheme.palette.backgroundDark
  }
  LegalAppBar {
    id: appBar
    objectName: "backupAppBar"
    width: parent.width
    title: "Backup & Restore"
    backCallback: () => screen.model.back()
  }
  Flickable {
    anchors { top: appBar.bottom; left: parent.left; right: parent.right; bottom: parent.bottom }
    contentHeight: column.height + 32
    clip: true
    Column {
      id: column
      x: 32
      width: Math.min(parent.width - 64, 720)
      spacing: 12
      Text {
        objectName: "syncIntro"
        width: parent.width
        text: "Sincronizare între dispozitive (Continue Watching, Favorite, Recente, Setări). Pe Android TV și Fire TV este dezactivată implicit — poate bloca telecomanda la pornire. Memoria de navigare rămâne locală pe fiecare device."
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        color: TvTheme.palette.textSecondary
        font.pixelSize: 15
      }
      TvSwitchTile {
        objectName: "syncSwitch"
        width: parent.width
        autofocus: true
        title: "Sincronizare automată"
        subtitle: screen.model.autoSyncSubtitle
        value: screen.model.autoSync
        changeCallback: (on) => screen.model.setAutoSync(on)
      }
      Text {
        objectName: "syncLastLine"
        width: parent.width
        text: screen.model.lastSyncLine
        textFormat: Text.PlainText
        color: TvTheme.palette.textPrimary
        font.pixelSize: 14
      }
      BackupButton {
        objectName: "syncNow"
        label: "Sincronizează acum"
        glyph: "\u21bb"
        busy: screen.model.syncing
        available: !screen.model.syncing
        onPressed: if (available) screen.model.syncNow()
      }
      Text {
        objectName: "backupIntro"
        width: parent.width
        text: "Exportă/importă backup.json v2 (Favorite, Continue Watching, Setări, Descărcări offline — metadata). Fișierele media rămân locale."
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        color: TvTheme.palette.textSecondary
        font.pixelSize: 15
      }
      BackupButton {
        objectName: "backupExport"
        label: "Export backup.json"
        glyph: "\u2193"
        available: !screen.model.busy
        onPressed: if (available) screen.model.exportBackup()
      }
      TextEdit {
        objectName: "backupExportPath"
        visible: screen.model.exportPath.length > 0
        width: parent.width
        readOnly: true
        selectByMouse: true
        activeFocusOnPress: false
        textFormat: TextEdit.PlainText
        wrapMode: TextEdit.WrapAnywhere
        text: "Exportat la:\n" + screen.model.exportPath
        color: TvTheme.palette.textPrimary
        selectionColor: TvTheme.palette.primaryRed
        font.pixelSize: 14
      }
      Rectangle { width: parent.width; height: 1; color: TvTheme.palette.divider }
      TvDeferredTextField {
        objectName: "backupPathField"
        width: parent.width
        controller: screen.model.pathField
        label: "Cale fișier backup.json"
        hintText: "/storage/emulated/0/Download/backup.json"
      }
      BackupButton {
        objectName: "backupImport"
        label: "Import backup.json"
        glyph: "\u2191"
        available: !screen.model.busy
        onPressed: if (available) screen.model.importBackup()
      }
      Text {
        objectName: "backupError"
        visible: screen.model.error.length > 0
        width: parent.width
        text: screen.model.error
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        color: FixedColors.errorText
        font.pixelSize: 14
      }
    }
  }

  // A filled button with a glyph; `available` false greys it and OK does nothing.
  component BackupButton: TvFocusable {
    id: button
    property string label
    property string glyph
    property bool available: true
    // A small progress circle in place of the glyph.
    property bool busy: false
    width: content.implicitWidth + 40
    height: 48
    playNavSound: false
    playSpatialSound: false
    Rectangle {
      anchors.fill: parent
      radius: 10
      color: button.available ? TvTheme.palette.primaryRed : TvTheme.palette.surfaceCard
    }
    Row {
      id: content
      anchors.centerIn: parent
      spacing: 10
      BusyIndicator {
        anchors.verticalCenter: parent.verticalCenter
        visible: button.busy
        running: button.busy
        width: 20; height: 20
        padding: 0
      }
      Text {
        anchors.verticalCenter: parent.verticalCenter
        visible: !button.busy
        text: button.glyph
        textFormat: Text.PlainText
        color: button.available ? FixedColors.coolWhite : TvTheme.palette.textSecondary
        font.pixelSize: 18; font.bold: true
      }
      Text {
        anchors.verticalCenter: parent.verticalCenter
        text: button.label
        textFormat: Text.PlainText
        color: button.available ? FixedColors.coolWhite : TvTheme.palette.textSecondary
        font.pixelSize: 16; font.weight: Font.DemiBold
      }
    }
  }
}
