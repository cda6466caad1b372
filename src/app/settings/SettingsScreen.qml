import QtQuick 2.15
import Tarvio.Frame 1.0
import Tarvio.Ui 1.0
import Tarvio.Shell 1.0
import Tarvio.Settings 1.0

// "/settings": one scrolling column of blocks under the section chips. "?section=<id>" scrolls
// to the section's block and focuses its first control; Back and the left edge are a tab
// screen's. Below 720 px the narrow layout: the page title, the "mobile" block, the streaming
// backend block, no exit row.
TvTraversalRoot {
  id: screen
  // The program's services, for the view models made here.
  property ServiceScope services
  property SettingsViewModel model: SettingsViewModel {
    services: screen.services
    narrow: screen.Window.window ? screen.Window.window.width < 720 : false
  }
  property SettingsPlaybackViewModel playback: SettingsPlaybackViewModel { services: screen.services }
  property SettingsNetworkViewModel network: SettingsNetworkViewModel { services: screen.services }
  property SettingsGuideSourceViewModel guideSource: SettingsGuideSourceViewModel { services: screen.services }
  readonly property bool narrow: model.narrow
  readonly property real rowWidth: Math.min(list.width - 48, 960)

  TvShellBackRegistration {
    back: function() { return screen.model.shellBack() }
    leftEdge: function() { return screen.model.shellLeftEdge() }
  }

  TvFocusNode { id: updatesNode; label: "settings_updates" }
  TvFocusNode { id: playbackNode; label: "settings_playback"; item: recoverySwitch }
  TvFocusNode { id: languageNode; label: "settings_language" }
  TvFocusNode { id: appearanceNode; label: "settings_appearance"; item: themeModeRow.focusItem }
  TvFocusNode { id: epgNode; label: "settings_epg" }
  TvFocusNode { id: epgDownloadNode; label: "settings_epg_download"; item: downloadRow.focusItem }
  TvFocusNode { id: networkNode; label: "settings_network"; item: userAgentRows.count > 0 ? userAgentRows.itemAt(0) : null }
  TvFocusNode { id: cacheNode; label: "settings_cache"; item: dropCacheRow.focusItem }
  TvFocusNode { id: parentalNode; label: "settings_parental"; item: parentalRow.focusItem }

  SettingsSectionScroller {
    id: scroller
    flickable: list
    narrow: screen.narrow
    nodes: [updatesNode, playbackNode, languageNode, appearanceNode, epgNode, epgDownloadNode,
            networkNode, cacheNode, parentalNode]
  }
  Connections {
    target: screen.model
    function onSectionChanged() { scroller.scrollToSection(screen.model.section) }
    function onParentalPageRequested() { parentalLayer.active = true }
  }
  Component.onCompleted: scroller.scrollToSection(screen.model.section)

  Rectangle {
    anchors.fill: parent
    color: AppPaletteScope.isCosmicScaffold ? "transparent" : TvTheme.palette.backgroundDark
  }

  Flickable {
    id: list
    objectName: "settingsList"
    anchors.fill: parent
    contentWidth: width
    contentHeight: blocks.height + 48
    clip: true
    boundsBehavior: Flickable.StopAtBounds

    Column {
      id: blocks
      x: 24
      y: 16
      width: screen.rowWidth
      spacing: 4

      SettingsSectionTitle {
        visible: screen.narrow
        text: AppStrings.settingsTitle
        font.pixelSize: 24
      }
      // 1: the chips.
      SettingsChipBar {
        id: chipBar
        width: blocks.width
        model: screen.model
        guideLoading: screen.model.guideLoading
        onDownloadGuide: downloadQuestion.open()
        focusFirst: screen.model.attached && screen.model.section.length === 0
        onChosen: (sectionId) => {
          const here = screen.model.locationHasSection(sectionId)
          scroller.navigate(sectionId, here)
          if (!here) screen.model.requestSection(sectionId)
        }
      }
      Divider {}
      // 2: updates (the narrow layout's with its history and closing divider).
      Column {
        objectName: "settings_anchor_updates"
        width: blocks.width
        spacing: 4
        SettingsSectionTitle { text: AppStrings.updates }
        SettingsUpdateSection {
          width: parent.width
          services: screen.services
          focusNode: updatesNode
          wide: !screen.narrow
        }
      }
      Divider {}
      MobileExitAppTile {
        visible: screen.narrow
        width: blocks.width
        onExitRequested: screen.model.exitApp(screen)
      }
      Divider { visible: screen.narrow }
      Column {
        objectName: screen.narrow ? "settings_anchor_mobile" : "settings_mobile_block"
        visible: screen.narrow
        width: blocks.width
        spacing: 4
        SettingsSectionTitle { text: AppStrings.mobile }
        LiveListModeRow { visible: screen.narrow }
        SettingsChoiceTile {
          objectName: "settings_quickListOkMode"
          width: parent.width
          title: AppStrings.playerChannelList
          value: screen.model.playerQuickListOkMode
          values: screen.model.valuesOf("playerQuickListOkMode")
          labelOf: (v) => screen.model.labelOf("playerQuickListOkMode", v)
          changeCallback: screen.model.loading ? null : (v) => screen.model.change("playerQuickListOkMode", v)
        }
        SettingsChoiceTile {
          objectName: "settings_vodBrowseLayout"
          width: parent.width
          title: AppStrings.moviesAndSeries
          value: screen.model.mobileVodBrowseLayout
          values: screen.model.valuesOf("mobileVodBrowseLayout")
          labelOf: (v) => screen.model.labelOf("mobileVodBrowseLayout", v)
          changeCallback: screen.model.loading ? null : (v) => screen.model.change("mobileVodBrowseLayout", v)
        }
        Divider {}
      }
      // 3: the live channel list.
      LiveListModeRow { visible: !screen.narrow }
      Divider { visible: !screen.narrow }
      // 4: the account.
      TvNavTile {
        objectName: "settings_account"
        width: blocks.width
        icon: "\u263a"
        title: AppStrings.account
        subtitle: AppStrings.accountSubtitle
        tapCallback: () => screen.model.open("/profile")
      }
      // 5: the interface language.
      Column {
        objectName: "settings_anchor_language"
        width: blocks.width
        spacing: 4
        SettingsSectionTitle { text: AppStrings.sectionLanguage }
        UiLanguagePickerSection { width: parent.width; services: screen.services }
      }
      // 6: exit confirmation, metadata language, overlay time-out.
      TvSwitchTile {
        objectName: "settings_confirmExit"
        width: blocks.width
        title: AppStrings.confirmExit
        subtitle: AppStrings.confirmExitSubtitle
        value: screen.model.confirmExit
        enabled: !screen.model.loading
        changeCallback: (on) => screen.model.setSwitch("confirmExit", on)
      }
      TvNavTile {
        objectName: "settings_resetSkipExit"
        visible: screen.model.skipExitConfirm
        width: blocks.width
        icon: "\u21ba"
        title: AppStrings.dontAskAgainReset
        subtitle: AppStrings.reenableExitConfirm + " · " + AppStrings.reset
        tapCallback: screen.model.loading ? null : () => screen.model.resetSkipExitConfirm()
      }
      PreferenceChoice { field: "metadataLanguage"; title: AppStrings.metadataLanguage }
      PreferenceChoice { field: "overlayTimeout"; title: AppStrings.overlayTimeout }
      Divider {}
      // 7: appearance.
      SettingsSectionTitle { objectName: "settings_anchor_appearance"; text: AppStrings.sectionAppearance }
      PreferenceChoice {
        id: themeModeRow
        field: "themeMode"
        title: AppStrings.theme
        subtitle: screen.model.themeSubtitle
      }
      PreferenceChoice { field: "appTheme"; title: AppStrings.themeStyle; subtitle: AppStrings.themeStyleSubtitle }
      PreferenceChoice { field: "focusHighlight"; title: AppStrings.focusHighlight }
      Divider {}
      // 8: navigation.
      SettingsSectionTitle { text: AppStrings.sectionNavigation }
      PreferenceChoice { field: "dpadChannelMode"; title: AppStrings.dpadChannelChange }
      TvSwitchTile {
        objectName: "settings_touchGestures"
        width: blocks.width
        title: AppStrings.touchGestures
        subtitle: AppStrings.touchGesturesSubtitle
        value: screen.model.touchGestures
        enabled: !screen.model.loading
        changeCallback: (on) => screen.model.setSwitch("touchGestures", on)
      }
      TvSwitchTile {
        objectName: "settings_fastScroll"
        width: blocks.width
        title: AppStrings.fastScroll
        subtitle: AppStrings.fastScrollSubtitle
        value: screen.model.fastScroll
        enabled: !screen.model.loading
        changeCallback: (on) => screen.model.setSwitch("fastScroll", on)
      }
      Divider {}
      // 9: the TV experience.
      SettingsSectionTitle { text: AppStrings.sectionTvExperience }
      PlaybackSwitch { field: "channelPreview"; title: AppStrings.channelPreview; subtitle: AppStrings.channelPreviewSubtitle }
      PlaybackSwitch { field: "homeLastActivity"; title: AppStrings.homeLastActivity; subtitle: screen.playback.homeLastActivitySubtitle }
      PlaybackCycle { field: "lastChannelTrigger"; title: AppStrings.lastChannelTrigger }
      PlaybackSwitch { field: "preferHls"; title: AppStrings.preferHls; subtitle: AppStrings.preferHlsSubtitle }
      PlaybackCycle { field: "channelZapMapping"; title: AppStrings.channelUpDownMapping }
      Divider {}
      // 10: the video pipeline.
      SettingsVideoSection {
        objectName: "settings_anchor_video"
        width: blocks.width
        services: screen.services
      }
      // 11: the picture format.
      SettingsSectionTitle { objectName: "settings_anchor_aspect"; text: AppStrings.sectionFormatImage }
      PlaybackCycle { field: "aspectRatio"; title: AppStrings.aspectRatio }
      Text {
        width: blocks.width
        leftPadding: 16
        text: AppStrings.aspectRatioHelp
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        color: TvTheme.palette.textSecondary
        font.pixelSize: 12
      }
      Divider {}
      // 12: playback.
      SettingsSectionTitle { objectName: "settings_anchor_playback"; text: AppStrings.sectionPlayback }
      PlaybackSwitch {
        id: recoverySwitch
        field: "autoStreamRecovery"
        title: AppStrings.autoStreamRecovery
        subtitle: AppStrings.autoStreamRecoverySubtitle
      }
      PlaybackCycle { field: "recoveryTimeout"; title: AppStrings.recoveryTimeout; needsRecovery: true }
      PlaybackCycle { field: "recoveryMode"; title: AppStrings.recoveryMode; needsRecovery: true }
      PlaybackCycle { field: "decoder"; title: AppStrings.decoder }
      PlaybackCycle { field: "renderer"; title: AppStrings.renderer }
      PlaybackCycle { field: "streamPreference"; title: AppStrings.streamPreference }
      PlaybackCycle { field: "bufferProfile"; title: AppStrings.bufferProfile }
      PlaybackCycle { field: "audioOutput"; title: AppStrings.audioOutput }
      PlaybackCycle { field: "playbackSpeed"; title: AppStrings.playbackSpeed }
      Divider {}
      Item {
        objectName: "settings_livePlayback"
        width: blocks.width
        height: 64
        SettingsRowText {
          anchors.right: parent.right
          title: AppStrings.livePlayback
          subtitle: AppStrings.livePlaybackSubtitle
        }
      }
      TvSwitchTile {
        objectName: "settings_alphaSort"
        width: blocks.width
        title: AppStrings.alphaSort
        subtitle: AppStrings.alphaSortSubtitle
        value: screen.playback.alphaSort
        enabled: screen.playback.alphaSortLoaded
        changeCallback: (on) => screen.playback.setAlphaSort(on)
      }
      Divider {}
      // 13: the network.
      SettingsSectionTitle { objectName: "settings_anchor_network"; text: AppStrings.sectionNetwork }
      // The backend and route controls live behind the shell's route selector entry.
      Item {
        objectName: "settings_routeHint"
        visible: !screen.narrow
        width: blocks.width
        height: visible ? 64 : 0
        TvLineIcon {
          id: routeIcon
          anchors.left: parent.left; anchors.leftMargin: 16
          anchors.verticalCenter: parent.verticalCenter
          kind: "alt_route"
          size: 22
          color: TvTheme.palette.textSecondary
        }
        SettingsRowText {
          anchors.left: routeIcon.right
          anchors.right: parent.right
          title: AppStrings.routeSelector
          subtitle: AppStrings.routeSelectorTvSettingsHint
        }
      }
      SettingsSectionTitle { text: AppStrings.userAgentMode; font.pixelSize: 14 }
      Text {
        objectName: "settings_userAgentAuto"
        width: blocks.width
        leftPadding: 16
        text: screen.network.autoLine
        textFormat: Text.PlainText
        elide: Text.ElideRight
        color: TvTheme.palette.textSecondary
        font.pixelSize: 12
      }
      Repeater {
        id: userAgentRows
        model: screen.network.modes
        TvRadioTile {
          required property string modelData
          objectName: "settings_userAgent_" + modelData
          width: blocks.width
          opacity: screen.network.saving ? 0.5 : 1
          title: screen.network.modeTitle(modelData)
          subtitle: screen.network.modeSubtitle(modelData)
          value: modelData
          groupValue: screen.network.mode
          // Rows stay focusable while a save runs; only their choice waits.
          changeCallback: screen.network.saving ? null : (v) => screen.network.choose(v)
        }
      }
      Loader {
        active: screen.network.custom
        visible: active
        width: blocks.width
        sourceComponent: Column {
          width: blocks.width
          spacing: 8
          TvDeferredTextField {
            objectName: "settings_customUserAgent"
            width: blocks.width
            controller: screen.network.customField
            label: AppStrings.customUserAgent
            hintText: "Ex: IPTV Smarters Pro"
            onSubmitted: screen.network.saveCustom()
          }
          TvPrimaryButton {
            objectName: "settings_saveCustomUserAgent"
            label: AppStrings.saveCustomUserAgent
            loading: screen.network.saving
            action: () => screen.network.saveCustom()
          }
        }
      }
      Divider {}
      // 14: the cache.
      SettingsSectionTitle { objectName: "settings_anchor_cache"; text: AppStrings.sectionCache }
      TvNavTile {
        id: dropCacheRow
        objectName: "settings_dropCache"
        width: blocks.width
        icon: "\u2728"
        iconColor: FixedColors.orangeAccent
        title: AppStrings.dropCache
        subtitle: AppStrings.dropCacheListSubtitle
        tapCallback: () => dropQuestion.open()
      }
      TvNavTile {
        objectName: "settings_reloadLists"
        width: blocks.width
        icon: "\u21bb"
        iconColor: FixedColors.info
        title: AppStrings.reloadLists
        subtitle: AppStrings.reloadListsFromServerSubtitle
        tapCallback: () => screen.model.reloadLists()
      }
      TvNavTile {
        objectName: "settings_epgCache"
        width: blocks.width
        icon: "\u2716"
        title: AppStrings.epgCache
        subtitle: AppStrings.epgCacheSubtitle
        tapCallback: () => screen.model.clearGuideCache()
      }
      // 15: the programme guide.
      SettingsSectionTitle { objectName: "settings_anchor_epg"; text: AppStrings.sectionEpg }
      TvNavTile {
        id: downloadRow
        objectName: "settings_downloadEpg"
        width: blocks.width
        icon: screen.model.guideLoading ? "\u231b" : "\u2601"
        title: AppStrings.downloadEpgOnDevice
        subtitle: AppStrings.downloadEpgForceSubtitle
        tapCallback: () => downloadQuestion.open()
      }
      TvDeferredTextField {
        objectName: "settings_xmltvUrl"
        width: blocks.width
        controller: screen.guideSource.address
        focusNode: epgNode
        label: AppStrings.xmltvUrl
        hintText: screen.guideSource.addressHint
      }
      TvDeferredTextField {
        objectName: "settings_xmltvLocalPath"
        width: blocks.width
        controller: screen.guideSource.localPath
        label: AppStrings.xmltvLocalPath
        hintText: screen.guideSource.localPathHint
      }
      Row {
        width: blocks.width
        spacing: 12
        SettingsOutlinedButton {
          objectName: "settings_testXmltv"
          width: (blocks.width - 12) / 2
          height: 52
          iconKind: "refresh"
          text: AppStrings.testUrl
          onPressed: screen.guideSource.testAddress()
        }
        TvPrimaryButton {
          objectName: "settings_saveXmltv"
          width: (blocks.width - 12) / 2
          height: 52
          label: AppStrings.sportsHubRefresh
          action: () => screen.guideSource.save()
        }
      }
      TvSwitchTile {
        objectName: "settings_internetEpg"
        width: blocks.width
        title: AppStrings.internetEpgFallback
        subtitle: AppStrings.internetEpgFallbackSubtitle
        value: screen.guideSource.internetFallback
        changeCallback: (on) => screen.guideSource.setInternetFallback(on)
      }
      InfoRow {
        objectName: "settings_xmltvStatus"
        visible: screen.guideSource.status.length > 0
        title: AppStrings.xmltvStatus
        subtitle: screen.guideSource.status
      }
      InfoRow {
        objectName: "settings_xmltvError"
        visible: screen.guideSource.error.length > 0
        title: AppStrings.xmltvError
        subtitle: screen.guideSource.error
        subtitleColor: FixedColors.errorText
      }
      InfoRow { objectName: "settings_catchupInfo"; title: AppStrings.catchupPlayback; subtitle: "v1.3 — redare arhivă" }
      InfoRow { objectName: "settings_vodInfo"; title: AppStrings.vodMovies; subtitle: "v1.4 — categorii, detalii, continue watching" }
      // 16: parental control and the pages behind it.
      SettingsSectionTitle { objectName: "settings_anchor_parental"; text: AppStrings.parentalLock }
      TvNavTile {
        id: parentalRow
        objectName: "settings_parentalRow"
        width: blocks.width
        icon: "\u26bf"
        title: AppStrings.parentalLock
        subtitle: screen.model.parentalActive ? AppStrings.parentalActive : AppStrings.parentalConfigure
        tapCallback: () => screen.model.openParental()
      }
      PageRow { objectName: "settings_offline"; icon: "\u2b07"; title: AppStrings.offlineDownloads; subtitle: AppStrings.offlineDownloadsSubtitle; location: "/offline-downloads" }
      PageRow { objectName: "settings_backup"; icon: "\u29c9"; title: AppStrings.backupRestore; subtitle: AppStrings.backupRestoreSubtitle; location: "/backup" }
      PageRow { objectName: "settings_legal"; icon: "\u2696"; title: AppStrings.legal; subtitle: AppStrings.legalSubtitle; location: "/settings/legal" }
      PageRow { objectName: "settings_appInfo"; icon: "\u24d8"; title: AppStrings.appInfo; subtitle: AppStrings.appInfoSubtitle; location: "/diagnostics" }
      Divider {}
      SettingsSectionTitle { visible: screen.narrow; text: AppStrings.routeSelector }
      Loader {
        active: screen.narrow
        width: blocks.width
        sourceComponent: BackendSelectionSection { width: blocks.width; services: screen.services }
      }
      // 17: exit and about.
      Rectangle {
        visible: !screen.narrow
        width: blocks.width
        height: exitRow.height
        radius: 12
        color: AppTheme.withAlpha(FixedColors.redAccent, 0.12)
        TvNavTile {
          id: exitRow
          objectName: "settings_exit"
          width: parent.width
          icon: "\u23fb"
          iconColor: FixedColors.redAccent
          title: AppStrings.exitApp
          subtitle: AppStrings.exitAppSubtitle
          tapCallback: () => screen.model.exitApp(screen)
        }
      }
      Item {
        objectName: "settings_about"
        width: blocks.width
        height: 64
        SettingsRowText {
          objectName: "settings_aboutText"
          anchors.right: parent.right
          title: AppStrings.about
          subtitle: screen.model.aboutSubtitle
        }
      }
    }
  }

  SettingsConfirmDialog {
    id: dropQuestion
    name: "dropCache"
    titleText: AppStrings.dropCache
    questionText: AppStrings.dropCacheDialogConfirm
    noText: AppStrings.cancel
    yesText: AppStrings.dropCache
    onFinished: (yes) => { if (yes) screen.model.dropCache(); dropCacheRow.focusItem.forceActiveFocus() }
  }
  SettingsConfirmDialog {
    id: downloadQuestion
    name: "downloadEpg"
    titleText: AppStrings.downloadEpgShort
    questionText: AppStrings.downloadEpgConfirm
    noText: AppStrings.cancel
    yesText: AppStrings.download
    onFinished: (yes) => { if (yes) screen.model.downloadGuide(); downloadRow.focusItem.forceActiveFocus() }
  }

  // The parental settings page, opened over this one without a route; its Back closes it.
  Loader {
    id: parentalLayer
    anchors.fill: parent
    z: 10
    active: false
    focus: active
    sourceComponent: ParentalSettingsScreen {
      services: screen.services
      focus: true
      onClosed: {
        parentalLayer.active = false
        screen.model.parentalClosed()
        if (parentalRow.focusItem) parentalRow.focusItem.forceActiveFocus()
      }
    }
    onLoaded: parentalLayer.forceActiveFocus()
  }

  component Divider: Rectangle {
    width: blocks.width
    height: 1
    color: TvTheme.palette.divider
  }
  component PreferenceChoice: SettingsChoiceTile {
    required property string field
    objectName: "settings_" + field
    width: blocks.width
    value: screen.model[field]
    values: screen.model.valuesOf(field)
    labelOf: (v) => screen.model.labelOf(field, v)
    changeCallback: screen.model.loading ? null : (v) => screen.model.change(field, v)
  }
  component LiveListModeRow: TvSettingsEnumTile {
    objectName: "settings_liveListMode"
    width: blocks.width
    title: AppStrings.liveListMode
    subtitle: screen.model.labelOf("liveListMode", screen.model.liveListMode)
    value: screen.model.liveListMode
    values: screen.model.valuesOf("liveListMode")
    labelOf: (v) => screen.model.labelOf("liveListMode", v)
    changeCallback: screen.model.loading ? null : (v) => screen.model.change("liveListMode", v)
  }
  component PlaybackSwitch: TvSwitchTile {
    required property string field
    objectName: "settings_" + field
    width: blocks.width
    value: screen.playback[field]
    enabled: !screen.playback.loading
    changeCallback: (on) => screen.playback.setSwitch(field, on)
  }
  component PlaybackCycle: TvSettingsEnumTile {
    required property string field
    property bool needsRecovery: false
    objectName: "settings_" + field
    width: blocks.width
    enabled: !screen.playback.loading && (!needsRecovery || screen.playback.autoStreamRecovery)
    value: screen.playback.revision >= 0 ? screen.playback.valueOf(field) : ""
    values: screen.playback.valuesOf(field)
    labelOf: (v) => screen.playback.labelOf(field, v)
    changeCallback: enabled ? (v) => screen.playback.change(field, v) : null
  }
  component InfoRow: Item {
    property alias title: infoText.title
    property alias subtitle: infoText.subtitle
    property alias subtitleColor: infoText.subtitleColor
    width: blocks.width
    height: visible ? 64 : 0
    SettingsRowText { id: infoText; anchors.right: parent.right }
  }
  component PageRow: TvNavTile {
    required property string location
    width: blocks.width
    tapCallback: () => screen.model.open(location)
  }
}
