import QtQuick
import Tarvio.Ui

// A programme's description and facts (genre, year, rating, actors) under its title.
Column {
    id: details
    property string description
    property string facts
    property bool onDarkBackdrop: false
    property int maxDescriptionLines: 3
    visible: description.trim().length > 0 || facts.length > 0
    topPadding: 6
    spacing: 4
    Text {
        visible: details.description.trim().length > 0
        width: details.width
        text: details.description.trim()
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        maximumLineCount: details.maxDescriptionLines
        elide: Text.ElideRight
        lineHeight: 1.35
        font.pixelSize: 12
        color: details.onDarkBackdrop ? FixedColors.light(0.7) : AppTheme.palette.textSecondary
    }
    Text {
        visible: details.facts.length > 0
        width: details.width
        text: details.facts
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        maximumLineCount: 2
        elide: Text.ElideRight
        font.pixelSize: 11
        color: details.onDarkBackdrop ? FixedColors.light(0.6) : AppTheme.palette.textSecondary
    }
}
