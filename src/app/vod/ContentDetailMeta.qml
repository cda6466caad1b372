import QtQuick
import Tarvio.Ui
import Tarvio.Vod

// "Detalii": rating, year, duration, genre, the metadata's source and language, each only with
// a value; nothing at all without one. Compact on the information sheet.
Column {
    id: meta
    objectName: "contentDetailMeta"
    property alias rating: rows.rating
    property alias year: rows.year
    property alias duration: rows.duration
    property alias genre: rows.genre
    property alias source: rows.source
    property alias languageLabel: rows.languageLabel
    property alias compact: rows.compact
    visible: !rows.empty
    spacing: meta.compact ? 5 : 6

    ContentDetailMetaState { id: rows }

    Text {
        text: AppStrings.detailsHeading
        textFormat: Text.PlainText
        font.pixelSize: meta.compact ? 15 : 18
        font.weight: meta.compact ? Font.DemiBold : Font.Medium
        color: AppTheme.palette.textPrimary
        bottomPadding: meta.compact ? 6 - meta.spacing : 8 - meta.spacing
    }
    Repeater {
        model: rows.rows
        Row {
            id: line
            required property string label
            required property string value
            spacing: 0
            Text {
                width: meta.compact ? 92 : 110
                text: line.label
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                rightPadding: 6
                font.pixelSize: 13
                color: AppTheme.palette.textSecondary
            }
            Text {
                text: line.value
                textFormat: Text.PlainText
                font.pixelSize: meta.compact ? 14 : 13
                lineHeight: 1.35
                color: AppTheme.palette.textPrimary
            }
        }
    }
}
