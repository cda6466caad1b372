/*
 * Shows the stored interface language as rows and a heading, and writes a new choice back. Either
 * constructor path ends with a container in attach(), which listens to the preferences, and each
 * change then runs rebuild(), which replaces the rows and emits changed(). choose() leaves the
 * shown state alone: it only starts the write, and the mark moves when the preferences change.
 */
#include "settings/ui_language_picker_view_model.h"

#include <exception>
#include <string_view>
#include <vector>

#include <QCoro/QCoroTask>

#include "frame/common/frame_log.h"
#include "frame/settings/app_preferences_provider.h"
#include "support/state/provider_container.h"
#include "ui/strings/app_strings.h"
#include "ui/strings/app_ui_language_names.h"

namespace tarvio::settings {

namespace {

QString codeOf(data::AppUiLanguage language) {
  const std::string_view code = data::toStored(language);
  return QString::fromUtf8(code.data(), static_cast<qsizetype>(code.size()));
}

}  // namespace

UiLanguagePickerViewModel::UiLanguagePickerViewModel(QObject* parent) : ScopedViewModel(parent) {
  // With no container yet, the rows are built for the default language, so the grid is complete
  // before the services arrive; m_loading is still true.
  rebuild();
}

UiLanguagePickerViewModel::UiLanguagePickerViewModel(support::state::ProviderContainer& container,
                                                     QObject* parent)
    : ScopedViewModel(container, parent), m_container(&container) {
  attach();
}

UiLanguagePickerViewModel::~UiLanguagePickerViewModel() = default;

void UiLanguagePickerViewModel::servicesArrived(support::state::ProviderContainer& container) {
  m_container = &container;
  attach();
}

void UiLanguagePickerViewModel::attach() {
  m_preferences = m_container->listen(frame::appPreferencesProvider,
                                      [this](const auto&, const auto&) { rebuild(); });
  rebuild();
}

void UiLanguagePickerViewModel::rebuild() {
  if (m_container) {
    const auto& state = m_container->read(frame::appPreferencesProvider);
    m_current = state.preferences.uiLanguage;
    m_loading = state.isLoading;
  }
  // The heading is worded in the current language, so it is made after m_current has been read.
  m_heading = ui::AppStrings(m_current).appLanguage();
  std::vector<UiLanguageCell> cells;
  for (const auto language : data::kAppUiLanguages) {
    cells.push_back({codeOf(language), ui::nativeName(language), language == m_current});
  }
  m_cells.setRows(std::move(cells));
  emit changed();
}

QString UiLanguagePickerViewModel::currentCode() const { return codeOf(m_current); }

// With 12 cells in 3 columns the last row is 3. Index 5 is row 1, column 2: Right stays, Down
// gives 8 and Up gives 2. Index 10 is row 3, column 1: Right gives 11 and Down is ignored.
int UiLanguagePickerViewModel::gridKey(int index, int key) {
  const int row = index / kColumns;
  const int column = index % kColumns;
  const int lastRow = (kCells - 1) / kColumns;
  switch (key) {
    case Qt::Key_Right:
      return column < kColumns - 1 && index + 1 < kCells ? index + 1 : Stay;
    case Qt::Key_Left:
      return column > 0 ? index - 1 : Stay;
    case Qt::Key_Down:
      return row < lastRow && index + kColumns < kCells ? index + kColumns : Ignored;
    case Qt::Key_Up:
      return row > 0 ? index - kColumns : Ignored;
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Select:
    case Qt::Key_Space:
      return Choose;
    default:
      return Ignored;
  }
}

void UiLanguagePickerViewModel::choose(const QString& code) {
  const auto language = data::parseStored<data::AppUiLanguage>(code.toStdString());
  // An unknown code gives no language, so that test must come before the dereference. While
  // loading, m_current may still be the default, and comparing with it would prove nothing.
  if (!m_container || !language || m_loading || *language == m_current) return;
  store(m_container, *language);
}

// Static, with the container passed in, so nothing after the wait touches a view model that may
// have gone. choose() drops the task, so a failure is caught and logged here.
QCoro::Task<void> UiLanguagePickerViewModel::store(support::state::ProviderContainer* container,
                                                   data::AppUiLanguage language) {
  try {
    co_await container->notifier(frame::appPreferencesProvider).setUiLanguage(language);
  } catch (const std::exception& e) {
    qCWarning(lcFrameSettings) << "Interface language not stored:" << e.what();
  }
}

}  // namespace tarvio::settings
