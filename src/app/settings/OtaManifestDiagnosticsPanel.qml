import QtQuick 2.15
import Tarvio.Ui 1.0

// The update panel: "Actualizări" and its four rows of a label and a selectable value.
Column {
  id: panel
  // DiagnosticsRow items (label, value).
  property var rows: null
  spacing: 6
  Text {
    bottomPadding: 4
    text: "Actualizări"
    textFormat: Text.PlainText
    color: TvTheme.palette.primaryRed
    font.pixelSize: 16; font.bold: true
  }
  Repeater {
    model: panel.rows
    Row {
      id: row
      required property string label
      required property string value
      objectName: "updateRow_" + label
      width: panel.width
      spacing: 8
      Text {
        width: 140
        elide: Text.ElideRight
        text: row.label
        textFormat: Text.PlainText
        color: TvTheme.palette.textSecondary
        font.pointSize: 13
      }
      TextEdit {
        objectName: "updateValue"
        width: row.width - 148
        readOnly: true
        selectByMouse: true
        activeFocusOnPress: false
        text: row.value
        textFormat: TextEdit.PlainText
        wrapMode: TextEdit.Wrap
        color: TvTheme.palette.textPrimary
        font.pointSize: 13
      }
    }
  }
}
