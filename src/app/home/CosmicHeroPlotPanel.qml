import QtQuick
import Tarvio.Ui
import Tarvio.Home

// The hero's subtitle line (rating, release date, genre) and its overview. A short overview sits
// at the bottom of its area; one taller than the area by more than 8 px scrolls slowly by
// itself, rests at the end and starts over. Nothing shows without either text.
Item {
    id: panel
    property string subtitle: ""
    property string overview: ""
    readonly property string shownOverview: overview.trim()
    readonly property alias autoScroll: scroller
    visible: subtitle.length > 0 || shownOverview.length > 0

    function checkScroll() {
        scroller.restart(Math.max(0, overviewText.height - area.height))
    }
    onShownOverviewChanged: Qt.callLater.call(null, checkScroll)
    Component.onCompleted: Qt.callLater.call(null, checkScroll)

    CosmicPlotAutoScroll { id: scroller }
    Timer {
        interval: 50  // the scroll's tick
        repeat: true
        running: scroller.active && panel.visible
        onTriggered: scroller.tick()
    }

    Column {
        anchors.fill: parent
        spacing: 0
        Text {
            id: subtitleText
            objectName: "plotSubtitle"
            visible: panel.subtitle.length > 0
            width: parent.width
            text: panel.subtitle
            textFormat: Text.PlainText
            color: FixedColors.amberAt(0.85)
            font.pixelSize: 14  // 13.2 × 1.08, whole pixels
            font.weight: Font.DemiBold
            font.letterSpacing: 2.4
            elide: Text.ElideRight
        }
        Item {
            width: 1
            height: subtitleText.visible && panel.shownOverview.length > 0 ? 10 : 0
        }
        Flickable {
            id: area
            objectName: "plotArea"
            visible: panel.shownOverview.length > 0
            width: parent.width
            height: Math.max(0, panel.height - subtitleText.height * (subtitleText.visible ? 1 : 0)
                             - (subtitleText.visible ? 10 : 0))
            interactive: false
            clip: true
            contentWidth: width
            contentHeight: Math.max(height, overviewText.height)
            contentY: scroller.offset
            onHeightChanged: Qt.callLater.call(null, panel.checkScroll)
            Text {
                id: overviewText
                objectName: "plotOverview"
                y: Math.max(0, area.height - height)  // a short overview sits at the bottom
                width: area.width
                text: panel.shownOverview
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                color: FixedColors.heroPlotText
                font.pixelSize: 17  // 15.6 × 1.08, whole pixels
                font.weight: Font.DemiBold
                lineHeight: 1.35
            }
        }
    }
}
