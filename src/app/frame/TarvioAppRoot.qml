import QtQuick
import Tarvio.Frame
import Tarvio.Ui

// The root of the window: the chrome, and in it the page of the router's current location.
// Pages other than the sign-in step are named placeholders until their screens exist.
Rectangle {
    id: root
    property TarvioApp app
    color: AppTheme.windowBackground(root.app ? root.app.themeId : "")
    Behavior on color { ColorAnimation { duration: root.app ? root.app.themeAnimationMs : 200 } }

    DesktopWindowChrome {
        anchors.fill: parent
        app: root.app
        title: root.app ? root.app.title : ""

        Loader {
            anchors.fill: parent
            focus: true
            sourceComponent: !root.app ? placeholder
                           : root.app.routeName === "login" ? loginPage
                           : root.app.routeName === "splash" ? splashPage
                           : root.app.routeName === "player" ? playerPage
                           : root.app.routeName === "vod-player" ? vodPlayerPage : placeholder
        }
    }

    Component {
        id: loginPage
        LoginPage { services: root.app.services }
    }
    // The shell's module stands above the frame: its pages load by address, each with the
    // program's services from its first binding on.
    Component {
        id: splashPage
        Loader {
            Component.onCompleted: setSource("qrc:/Tarvio/Shell/SplashScreen.qml", { services: root.app.services })
        }
    }
    // The live player covers the shell; its module stands above the frame.
    Component {
        id: playerPage
        Loader {
            focus: true
            Component.onCompleted: setSource("qrc:/Tarvio/Live/LivePlayerScreen.qml", { services: root.app.services })
        }
    }
    // The movie and episode player covers the shell too.
    Component {
        id: vodPlayerPage
        Loader {
            focus: true
            Component.onCompleted: setSource("qrc:/Tarvio/Vod/VodPlayerScreen.qml", { services: root.app.services })
        }
    }
    Component {
        id: placeholder
        FocusScope {
            // On the error page Enter (or OK) leads home; in the shell the keys go to its page.
            focus: true
            Keys.onReturnPressed: if (root.app && root.app.routeError.length > 0) root.app.goHome()
            Keys.onEnterPressed: if (root.app && root.app.routeError.length > 0) root.app.goHome()
            PlatformShell {
                anchors.fill: parent
                focus: true
                app: root.app
                services: root.app ? root.app.services : null
                visible: root.app && root.app.inShell
                // The shell's pages that exist, loaded by address.
                Loader {
                    id: shellPage
                    anchors.fill: parent
                    focus: true
                    readonly property string page: !root.app ? ""
                          : root.app.routeName === "search" ? "qrc:/Tarvio/Shell/GlobalSearchScreen.qml"
                          : root.app.routeName === "home" ? "qrc:/Tarvio/Home/HomeScreen.qml"
                          : root.app.routeName === "live" ? "qrc:/Tarvio/Live/LiveTvScreen.qml"
                          : root.app.routeName === "replay" ? "qrc:/Tarvio/Live/ReplayTvScreen.qml"
                          : root.app.routeName === "movies" ? "qrc:/Tarvio/Vod/MoviesScreen.qml"
                          : root.app.routeName === "series" ? "qrc:/Tarvio/Vod/SeriesScreen.qml"
                          : root.app.routeName === "series-detail" ? "qrc:/Tarvio/Vod/SeriesDetailScreen.qml"
                          : root.app.routeName === "movie-detail" ? "qrc:/Tarvio/Vod/MovieDetailScreen.qml"
                          : root.app.routeName === "radio" ? "qrc:/Tarvio/Radio/RadioScreen.qml"
                          : root.app.routeName === "sport" ? "qrc:/Tarvio/Sports/SportsHubShell.qml"
                          : root.app.routeName === "route" ? "qrc:/Tarvio/Settings/RouteSelectorScreen.qml"
                          : root.app.routeName === "settings" ? "qrc:/Tarvio/Settings/SettingsScreen.qml"
                          : root.app.routeName === "legal" ? "qrc:/Tarvio/Settings/LegalScreen.qml"
                          : root.app.routeName === "legal-document" ? "qrc:/Tarvio/Settings/LegalDocumentScreen.qml"
                          : root.app.routeName === "profile" ? "qrc:/Tarvio/Settings/ProfileScreen.qml"
                          : root.app.routeName === "diagnostics" ? "qrc:/Tarvio/Settings/DiagnosticsScreen.qml"
                          : root.app.routeName === "backup" ? "qrc:/Tarvio/Settings/BackupScreen.qml"
                          : root.app.routeName === "offline-downloads" ? "qrc:/Tarvio/Offline/OfflineDownloadsScreen.qml" : ""
                    // A movie page over another one ("/movies/<id>" from its similar movies) is a new page.
                    readonly property string pageKey: root.app && root.app.routeName === "movie-detail" ? root.app.location : page
                    function open() { setSource(page, page.length > 0 ? { services: root.app.services } : {}) }
                    onPageKeyChanged: open()
                    Component.onCompleted: open()
                }
            }
            Text {
                // Under the shell's own layers (the quick settings sheet).
                z: -1
                visible: shellPage.status !== Loader.Ready
                anchors.centerIn: parent
                text: root.app ? (root.app.routeError.length > 0 ? root.app.routeError : root.app.routeName) : ""
                textFormat: Text.PlainText
                color: FixedColors.quietText
                font.pixelSize: 20
            }
        }
    }
}
