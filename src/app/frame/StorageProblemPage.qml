import QtQuick
import Tarvio.Frame
import Tarvio.Ui

// Shown instead of the program when the data folder cannot keep the database. Its one button
// closes the program; Back does the same.
FocusScope {
    id: page
    // Given by the app entry; none only while a tool loads the page alone.
    property StorageProblemViewModel model: null

    Keys.onEscapePressed: if (page.model) page.model.close()
    Keys.onBackPressed: if (page.model) page.model.close()

    Rectangle {
        anchors.fill: parent
        color: TvTheme.palette.backgroundDark
    }

    Column {
        id: column
        anchors.centerIn: parent
        width: Math.min(page.width - 96, 760)
        spacing: 18

        Text {
            objectName: "storageTitle"
            width: column.width
            text: page.model ? page.model.title : ""
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            color: TvTheme.palette.textPrimary
            font.pixelSize: 34
            font.bold: true
        }
        Text {
            objectName: "storageCause"
            width: column.width
            text: page.model ? page.model.cause : ""
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            color: TvTheme.palette.textPrimary
            font.pixelSize: 22
        }
        Text {
            objectName: "storageFolder"
            width: column.width
            text: page.model ? page.model.folderLine : ""
            textFormat: Text.PlainText
            wrapMode: Text.WrapAnywhere
            color: TvTheme.palette.accentGold
            font.pixelSize: 18
        }
        Text {
            objectName: "storageHint"
            width: column.width
            text: page.model ? page.model.hint : ""
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            color: TvTheme.palette.textSecondary
            font.pixelSize: 18
        }
        Item { width: 1; height: 12 }
        TvPrimaryButton {
            id: closeButton
            objectName: "storageClose"
            focus: true
            label: page.model ? page.model.closeText : ""
            action: () => { if (page.model) page.model.close() }
        }
    }

    Component.onCompleted: closeButton.forceActiveFocus()
}
