#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include "shell/desktop_tv_help_chip.h"
#include "ui/models/record_list_model.h"

namespace tarvio::shell {

// The strip of key hints at the top of every shell page: the menu button, nine chips (the same
// texts in every language) and the version chip.
class DesktopTvHelpBarViewModel : public QObject {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(tarvio::ui::RecordListModelBase* chips READ chipsModel CONSTANT)
  Q_PROPERTY(QString menuLabel READ menuLabel CONSTANT)
  Q_PROPERTY(QString menuTooltip READ menuTooltip CONSTANT)
  Q_PROPERTY(QString version READ version CONSTANT)

 public:
  explicit DesktopTvHelpBarViewModel(QObject* parent = nullptr);

  static std::vector<DesktopTvHelpChip> chips();
  ui::RecordListModelBase* chipsModel() { return &m_chips; }
  static QString menuLabel() { return QStringLiteral("Meniu"); }
  static QString menuTooltip();
  // "v", the release name, "+" and the build number, without spaces.
  static QString version();

 private:
  ui::RecordListModel<DesktopTvHelpChip> m_chips;
};

}  // namespace tarvio::shell
