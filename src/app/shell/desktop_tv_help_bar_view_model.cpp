/*
 * Supplies the help bar's fixed texts. The hint rows are built once, in the constructor, and
 * nothing here changes them later, which fits the constant properties QML reads.
 */
#include "shell/desktop_tv_help_bar_view_model.h"

#include "data/app_version.h"

namespace tarvio::shell {

DesktopTvHelpBarViewModel::DesktopTvHelpBarViewModel(QObject* parent) : QObject(parent) {
  m_chips.setRows(chips());
}

std::vector<DesktopTvHelpChip> DesktopTvHelpBarViewModel::chips() {
  // Pairs of key and meaning, shown in this order. The texts hold non-ASCII letters and arrows, so
  // they must be decoded as UTF-8 below.
  static const char* const kChips[][2] = {
      {"Esc", "Înapoi"},
      {"F1", "Meniu"},
      {"F", "Fullscreen"},
      {"Ctrl+F", "Listă canale"},
      {"Home", "Acasă"},
      {"↑↓←→", "Navigare"},
      {"Enter", "OK"},
      {"PgUp/Dn", "Canale Live"},
      {"Click toolbar", "Opțiuni player"},
  };
  std::vector<DesktopTvHelpChip> out;
  for (const auto& chip : kChips) {
    out.push_back({.key = QString::fromUtf8(chip[0]), .meaning = QString::fromUtf8(chip[1])});
  }
  return out;
}

QString DesktopTvHelpBarViewModel::menuTooltip() {
  return QStringLiteral("Meniu — se ascunde după selectarea unui item (sau F1)");
}

QString DesktopTvHelpBarViewModel::version() {
  // Passing the length means the version text needs no terminating zero.
  return QStringLiteral("v") + QString::fromUtf8(data::kAppVersion.data(),
                                                 static_cast<qsizetype>(data::kAppVersion.size()));
}

}  // namespace tarvio::shell
