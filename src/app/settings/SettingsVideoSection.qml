import QtQuick 2.15
import Tarvio.Frame 1.0
import Tarvio.Ui 1.0
import Tarvio.Settings 1.0

// The video pipeline block: the title and its note, five cycling rows over the account's TV
// settings, then the pipeline information and its refresh. Its texts read the same in every
// interface language.
Column {
  id: section
  // The program's services, for the view model made here.
  property ServiceScope services
  property SettingsVideoViewModel model: SettingsVideoViewModel { services: section.services }
  readonly property var rows: [
    { field: "decoder", title: "Decoder", subtitle: "" },
    { field: "renderer", title: "Renderer", subtitle: "SurfaceView / TextureView — preferință pentru sesiunea următoare" },
    { field: "hdr", title: "HDR", subtitle: "" },
    { field: "dolbyVision", title: "Dolby Vision", subtitle: "" },
    { field: "displayRefresh", title: "Display refresh", subtitle: "" }
  ]

  spacing: 4

  Text {
    objectName: "videoTitle"
    text: "Video"
    textFormat: Text.PlainText
    color: TvTheme.palette.textPrimary
    font.pixelSize: 18; font.bold: true
  }
  Text {
    width: section.width
    text: "Schimbările se aplică la următoarea redare. Testați pe NVIDIA Shield fără build nou."
    textFormat: Text.PlainText
    wrapMode: Text.Wrap
    color: TvTheme.palette.textSecondary
    font.pixelSize: 12
  }
  Repeater {
    model: section.rows
    TvSettingsEnumTile {
      required property var modelData
      objectName: "video_" + modelData.field
      width: section.width
      enabled: !section.model.loading
      title: modelData.title
      subtitle: modelData.subtitle
      value: section.model[modelData.field]
      values: section.model.valuesOf(modelData.field)
      labelOf: (v) => section.model.labelOf(modelData.field, v)
      changeCallback: (v) => section.model.change(modelData.field, v)
    }
  }
  Rectangle { width: section.width; height: 1; color: TvTheme.palette.divider }
  Text {
    topPadding: 8
    text: "Pipeline info"
    textFormat: Text.PlainText
    color: TvTheme.palette.textPrimary
    font.pixelSize: 15; font.bold: true
  }
  Item {
    objectName: "videoPipelineInfo"
    width: section.width
    height: 48
    SettingsRowText {
      objectName: "videoPipelineText"
      anchors.right: parent.right
      title: section.model.pipelineTitle
      subtitle: section.model.pipelineSubtitle
    }
  }
  TvNavTile {
    objectName: "videoRefreshInfo"
    width: section.width
    icon: "\u21bb"
    title: "Refresh decoder info"
    enabled: !section.model.loading
    tapCallback: () => section.model.refreshDiagnostics()
  }
}
