import QtQuick
import Tarvio.Ui

// Now and next of one channel: labels, titles ("—" without one), time ranges, details, and the
// progress of the programme on air once it is past 2 %.
Column {
    id: nowNext
    // Each: exists, title, timeRange, description, facts, showProgress, progress, percentText.
    property var now: ({})
    property var next: ({})
    property bool onDarkBackdrop: false
    spacing: 0

    component Label: Text {
        textFormat: Text.PlainText
        font.pixelSize: 11
        font.bold: true
        font.letterSpacing: 1.2
        color: nowNext.onDarkBackdrop ? FixedColors.light(0.6) : AppTheme.palette.textSecondary
    }
    component Title: Text {
        width: nowNext.width
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        maximumLineCount: 2
        elide: Text.ElideRight
        font.pixelSize: 15
        color: nowNext.onDarkBackdrop ? FixedColors.onPicture : AppTheme.palette.textPrimary
    }
    component TimeRange: Text {
        textFormat: Text.PlainText
        font.pixelSize: 12
        color: nowNext.onDarkBackdrop ? FixedColors.light(0.7) : AppTheme.palette.textSecondary
    }

    Label { text: "ACUM" }
    Item { width: 1; height: 4 }
    Title { objectName: "nowTitle"; text: nowNext.now.title || "\u2014"; font.weight: Font.DemiBold }
    Item { width: 1; height: 2; visible: nowTime.visible }
    TimeRange { id: nowTime; visible: !!nowNext.now.exists && (nowNext.now.timeRange || "").length > 0; text: nowNext.now.timeRange || "" }
    EpgExtendedDetails {
        width: nowNext.width
        visible: !!nowNext.now.exists && (description.trim().length > 0 || facts.length > 0)
        description: nowNext.now.description || ""
        facts: nowNext.now.facts || ""
        onDarkBackdrop: nowNext.onDarkBackdrop
        maxDescriptionLines: 3
    }
    Column {
        visible: !!nowNext.now.exists && !!nowNext.now.showProgress
        width: nowNext.width
        topPadding: 6
        spacing: 2
        Rectangle {
            width: parent.width
            height: 4
            radius: 2
            color: nowNext.onDarkBackdrop ? FixedColors.light(0.24) : AppTheme.palette.divider
            Rectangle {
                width: parent.width * Math.max(0, Math.min(1, nowNext.now.progress || 0))
                height: parent.height
                radius: 2
                color: FixedColors.amber
            }
        }
        Text {
            objectName: "nowPercent"
            text: nowNext.now.percentText || ""
            textFormat: Text.PlainText
            font.pixelSize: 10
            color: nowNext.onDarkBackdrop ? FixedColors.light(0.7) : AppTheme.palette.textSecondary
        }
    }
    Item { width: 1; height: 12 }
    Label { text: "URMEAZĂ" }
    Item { width: 1; height: 4 }
    Title { objectName: "nextTitle"; text: nowNext.next.title || "\u2014"; font.weight: Font.Medium }
    Item { width: 1; height: 2; visible: nextTime.visible }
    TimeRange { id: nextTime; visible: !!nowNext.next.exists && (nowNext.next.timeRange || "").length > 0; text: nowNext.next.timeRange || "" }
    EpgExtendedDetails {
        width: nowNext.width
        visible: !!nowNext.next.exists && (description.trim().length > 0 || facts.length > 0)
        description: nowNext.next.description || ""
        facts: nowNext.next.facts || ""
        onDarkBackdrop: nowNext.onDarkBackdrop
        maxDescriptionLines: 3
    }
}
