import QtQuick
import Tarvio.Frame
import Tarvio.Ui
import Tarvio.Home

// The home's word when its lists could not come from the panel, with a retry. Shown only while
// the view model says so; every arrow leaves it through `leave` (the home's content), and Back
// passes on to the shell, so the focus never stays caught here.
FocusScope {
    id: notice
    // The program's services, for the view model made here.
    property ServiceScope services
    property HomeCatalogueNoticeViewModel model: HomeCatalogueNoticeViewModel { services: notice.services }
    // Where the arrows take the focus (the home's own content).
    property var leave: null
    readonly property bool shown: notice.model.shown

    function focusRetry() { retry.forceActiveFocus() }

    visible: shown
    implicitWidth: Math.min(760, row.implicitWidth + 48)
    implicitHeight: row.implicitHeight + 32

    function goAway() { if (typeof notice.leave === "function") notice.leave.call(null) }
    // Whether the notice takes the focus when it appears (the home gives it while it has it).
    property bool takeFocus: false
    // The retry had the focus when the notice went: the home's content takes it. Appearing, it
    // takes the focus when asked to: the retry is one OK away.
    onShownChanged: {
        if (!shown && notice.activeFocus) notice.goAway()
        else if (shown && notice.takeFocus) notice.focusRetry()
    }

    Rectangle {
        objectName: "homeCatalogueNoticeBox"
        anchors.fill: parent
        radius: 14
        color: TvTheme.palette.surfaceCard
        border.width: 1
        border.color: TvTheme.palette.divider
    }

    Row {
        id: row
        anchors.centerIn: parent
        spacing: 24
        Column {
            width: Math.min(520, Math.max(messageText.implicitWidth, detailText.implicitWidth))
            anchors.verticalCenter: parent.verticalCenter
            spacing: 6
            Text {
                id: messageText
                objectName: "homeCatalogueMessage"
                width: parent.width
                text: notice.model.message
                textFormat: Text.PlainText
                wrapMode: Text.WordWrap
                font.pixelSize: 17; font.weight: Font.DemiBold
                color: TvTheme.palette.textPrimary
            }
            Text {
                id: detailText
                objectName: "homeCatalogueDetail"
                width: parent.width
                visible: text.length > 0
                text: notice.model.detail
                textFormat: Text.PlainText
                elide: Text.ElideRight
                font.pixelSize: 14
                color: TvTheme.palette.textSecondary
            }
        }
        TvPrimaryButton {
            id: retry
            objectName: "homeCatalogueRetry"
            anchors.verticalCenter: parent.verticalCenter
            focus: true
            label: notice.model.retryLabel
            loading: notice.model.retrying
            action: function() { notice.model.retry() }
            Keys.onUpPressed: notice.goAway()
            Keys.onDownPressed: notice.goAway()
            Keys.onLeftPressed: notice.goAway()
            Keys.onRightPressed: notice.goAway()
        }
    }
}
