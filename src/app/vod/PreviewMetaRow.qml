import QtQuick
import Tarvio.Ui

// A label in a 56-wide column and its value; nothing without a value.
Row {
    id: meta
    property string label
    property string value
    visible: value.length > 0
    spacing: 6
    Text {
        width: 56
        text: meta.label
        textFormat: Text.PlainText
        font.pixelSize: 11
        color: AppTheme.palette.textSecondary
    }
    Text {
        text: meta.value
        textFormat: Text.PlainText
        font.pixelSize: 11
        color: AppTheme.palette.textPrimary
    }
}
