import QtQuick
import Tarvio.Frame
import Tarvio.Vod

// An offline downloads piece loaded by address (a higher subsystem than this one): nothing
// without services, or while the downloads module or the piece is absent.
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
    Component.onCompleted: {
        if (present)
            setSource("qrc:/Tarvio/Offline/" + piece + ".qml",
                      Object.assign({ services: slot.services }, slot.properties))
    }
}
