import QtQuick
import Tarvio.Frame
import Tarvio.Ui
import Tarvio.Home

// The classic home's six destination cards in two rows of three. Arrows move inside the grid,
// Left from the first column asks for the side rail, Down from the lower row enters the home's
// first lane; OK or a click opens the destination.
FocusScope {
    id: nav
    // The program's services, for the view models made here.
    property ServiceScope services
    property HomePremiumNavViewModel model: HomePremiumNavViewModel { services: nav.services }
    // The home's action that focuses its first content lane.
    property var focusFirstStrip: null
    readonly property real topInset: model.tvNav ? 4 : 8
    implicitHeight: column.implicitHeight + topInset + 16

    Binding { target: nav.model; property: "width"; value: nav.width }

    function card(index) { return cards.itemAt(index) }
    function focusCard(index) {
        const c = card(index)
        if (c) c.focusable.forceActiveFocus()
    }
    // The home's primary focus: Live TV.
    function focusPrimary() { focusCard(0) }
    // Up from above the topmost lane: Replay TV.
    function focusNavEntryFromContent() { focusCard(4) }

    function handleKey(index, event) {
        const target = nav.model.keyTarget(index, event.key, event.modifiers, event.isAutoRepeat)
        if (target === nav.model.ignoredMove) return false
        if (target >= 0) focusCard(target)
        else if (target === nav.model.railMove) nav.TvShellScope.requestMainNavigation()
        else if (target === nav.model.firstLaneMove && typeof nav.focusFirstStrip === "function") nav.focusFirstStrip()
        return true
    }

    Column {
        id: column
        y: nav.topInset
        x: 16
        width: nav.width - 32
        spacing: 0

        Item {
            objectName: "homeNavHeader"
            visible: nav.model.headerShown
            width: parent.width
            height: visible ? headerTitle.implicitHeight + 10 : 0
            Text {
                id: headerTitle
                text: nav.model.headerTitle
                textFormat: Text.PlainText
                color: FixedColors.amberAt(0.8)
                font.pixelSize: 11
                font.weight: Font.DemiBold
                font.letterSpacing: 2.4
            }
            Text {
                anchors.right: parent.right
                anchors.baseline: headerTitle.baseline
                text: "QOR CINEMA"
                textFormat: Text.PlainText
                color: FixedColors.cinemaMuted
                font.pixelSize: 9
                font.letterSpacing: 3.0
            }
        }

        Grid {
            columns: 3
            spacing: nav.model.gap
            Repeater {
                id: cards
                model: nav.model.cards
                delegate: HomePremiumNavCard {
                    required property int index
                    required kind
                    required title
                    required icon
                    required accent
                    required gradientStart
                    required gradientMiddle
                    required gradientEnd
                    required subtitle
                    cardIndex: index
                    width: (column.width - 2 * nav.model.gap) / 3
                    height: nav.model.cardHeight
                    iconSize: nav.model.iconSize
                    fontSize: nav.model.fontSize
                    tvNav: nav.model.tvNav
                    cinemaBackdrop: nav.model.cinemaBackdrop
                    autofocus: index === 0 && nav.model.tvNav
                    keyHandler: nav.handleKey
                    onTapped: nav.model.open(index)
                }
            }
        }
    }
}
