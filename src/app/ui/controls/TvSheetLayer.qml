import QtQuick
import Tarvio.Ui

// Draws the sheets of a host, newest on top. Each sheet file takes `sheet` (its state) and
// `sheetId`, and closes through `host.finish(sheetId, result)` or `host.dismiss(sheetId)`; Back
// in its TvModalKeyShell closes the top one.
FocusScope {
    id: sheetLayer
    property TvSheetHost host
    visible: host ? host.hasSheet : false

    Repeater {
        model: sheetLayer.host ? sheetLayer.host.sheets : null
        Loader {
            id: loader
            required property int index
            required property int sheetId
            required property url sheetSource
            required property QtObject sheetContent
            anchors.fill: parent
            z: index
            focus: sheetLayer.host ? index === sheetLayer.host.sheets.count - 1 : false
            // The newest sheet takes the keys.
            onLoaded: {
                item.host = sheetLayer.host
                item.focus = true
                if (sheetLayer.host && index === sheetLayer.host.sheets.count - 1) item.forceActiveFocus()
            }
            Component.onCompleted: setSource(loader.sheetSource, { sheet: loader.sheetContent, sheetId: loader.sheetId })
        }
    }
}
