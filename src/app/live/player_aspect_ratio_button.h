#pragma once

#include <functional>
#include <vector>

#include <QCoro/QCoroFwd>

#include <QObject>
#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include "data/options/playback_options.h"
#include "frame/common/scoped_view_model.h"
#include "live/aspect_ratio_row.h"
#include "support/state/subscription.h"
#include "ui/controls/tv_sheet_host.h"
#include "ui/models/record_list_model.h"

namespace tarvio::support::state {
class ProviderContainer;
}

namespace tarvio::live {

// The picture-format button of the players: its tooltip follows the stored format, and a press
// opens the "Format imagine" picker; a choice is stored with the account's TV settings and then
// `formatChanged` runs, also when the stored format was chosen again. UI thread only.
class PlayerAspectRatioButton : public tarvio::frame::ScopedViewModel {
  Q_OBJECT
  QML_NAMED_ELEMENT(PlayerAspectRatioButtonState)
  Q_PROPERTY(QString tooltip READ tooltip NOTIFY changed)
  Q_PROPERTY(tarvio::ui::TvSheetHost* host READ host WRITE setHost NOTIFY changed)

 public:
  static constexpr const char* kTitle = "Format imagine";
  static constexpr int kPickerWidth = 420;

  // QML: the frame's container.
  explicit PlayerAspectRatioButton(QObject* parent = nullptr);
  PlayerAspectRatioButton(support::state::ProviderContainer* container, QObject* parent);

  // The nine formats in the picker's order, and their labels.
  static const std::vector<data::AspectRatioMode>& formats();
  static QString label(data::AspectRatioMode mode);
  // The picker's rows with the check on `stored`.
  static std::vector<AspectRatioRow> rows(data::AspectRatioMode stored);

  // Opens the picker on `host`; a choice is stored, then `onChanged` runs. A dismissed picker
  // stores nothing. The returned task ends once the picker has closed and any choice is stored.
  static QCoro::Task<void> showPicker(support::state::ProviderContainer& container,
                                      ui::TvSheetHost& host, std::function<void()> onChanged);

  QString tooltip() const;
  ui::TvSheetHost* host() const { return m_host; }
  void setHost(ui::TvSheetHost* host);
  Q_INVOKABLE void press();

 signals:
  void changed();
  void formatChanged();

 private:
  void servicesArrived(support::state::ProviderContainer& container) override;
  void follow();

  support::state::ProviderContainer* m_container;
  QPointer<ui::TvSheetHost> m_host;
  support::state::Subscription m_settings;
};

}  // namespace tarvio::live
