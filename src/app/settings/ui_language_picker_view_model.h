#pragma once

#include <QCoro/QCoroFwd>

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include "data/options/app_ui_language.h"
#include "frame/common/scoped_view_model.h"
#include "settings/ui_language_cell.h"
#include "support/state/subscription.h"
#include "ui/models/record_list_model.h"

namespace tarvio::settings {

// The interface language picker: the twelve languages in grid order (3 columns, 4 rows) with the
// current one marked, and the grid's arrow rules. A choice is stored once the preferences have
// loaded and only when it differs from the stored language; the interface follows the stored
// preference. UI thread only.
class UiLanguagePickerViewModel : public tarvio::frame::ScopedViewModel {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(tarvio::ui::RecordListModelBase* languages READ languages CONSTANT)
  Q_PROPERTY(bool loading READ loading NOTIFY changed)
  Q_PROPERTY(QString currentCode READ currentCode NOTIFY changed)
  Q_PROPERTY(QString heading READ heading NOTIFY changed)

 public:
  static constexpr int kColumns = 3;
  static constexpr int kCells = 12;
  // The grid layout from this width on, the chips below it.
  static constexpr double kGridFrom = 900;
  // What a key does on a grid cell, besides moving to a cell (0 to 11).
  enum KeyResult { Stay = -1, Ignored = -2, Choose = -3 };
  Q_ENUM(KeyResult)

  explicit UiLanguagePickerViewModel(QObject* parent = nullptr);
  explicit UiLanguagePickerViewModel(support::state::ProviderContainer& container,
                                     QObject* parent = nullptr);
  ~UiLanguagePickerViewModel() override;

  ui::RecordListModelBase* languages() { return &m_cells; }
  bool loading() const { return m_loading; }
  QString currentCode() const;
  QString heading() const { return m_heading; }

  // The key on the cell at `index`: the cell to focus, Stay (consumed, the focus stays: Left and
  // Right at the grid's edges), Choose (the OK keys) or Ignored (Down from the last row, Up from
  // the first, any other key: the page's traversal moves on).
  Q_INVOKABLE static int gridKey(int index, int key);
  // Stores the language of the code, once loaded and when it is another one.
  Q_INVOKABLE void choose(const QString& code);

 signals:
  void changed();

 private:
  void servicesArrived(support::state::ProviderContainer& container) override;
  void attach();
  void rebuild();
  static QCoro::Task<void> store(support::state::ProviderContainer* container,
                                 data::AppUiLanguage language);

  support::state::ProviderContainer* m_container = nullptr;
  support::state::Subscription m_preferences;
  ui::RecordListModel<UiLanguageCell> m_cells;
  data::AppUiLanguage m_current = data::AppUiLanguage::romanian;
  QString m_heading;
  bool m_loading = true;
};

}  // namespace tarvio::settings
