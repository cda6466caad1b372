import QtQuick
import Tarvio.Frame

// A piece of the downloads module loaded by address, for the pages and tiles below it: nothing
// without services, or while the module or the piece is absent. `properties` are the piece's
// own (set again whenever they change).
Loader {
    id: slot
    property ServiceScope services
    property string piece
    property var properties: ({})
    readonly property bool present: piece.length > 0 && OptionalQmlPiece.present("Tarvio/Offline/" + piece + ".qml")
    active: services !== null && present
    // Later values reach the loaded piece too.
    onPropertiesChanged: {
        if (!item) return
        for (const name in properties) item[name] = properties[name]
    }
    // Made once it is active, with the services it then has (they may come after the slot).
    property bool completed: false
    property bool requested: false
    function load() {
        if (!completed || !active || requested) return
        requested = true
        setSource("qrc:/Tarvio/Offline/" + piece + ".qml",
                  Object.assign({ services: slot.services }, slot.properties))
    }
    onActiveChanged: load()
    Component.onCompleted: {
        completed = true
        load()
    }
}
