// Registers the static QML plug-in of Tarvio.Playback.Surfaces with the binary that links it.
#include <QtQml/qqmlextensionplugin.h>

Q_IMPORT_QML_PLUGIN(Tarvio_Playback_SurfacesPlugin)
