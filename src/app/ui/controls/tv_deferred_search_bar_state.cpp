/*
 * Drives a search bar that switches between a collapsed launcher row and an open text field. Key
 * handlers return whether they used the key, and either move focus between the bar's nodes or emit
 * moveDown and moveLeft for the screen to act on. Opening and collapsing centre on m_open, and the
 * field losing focus also collapses the bar. The text lives in the external controller, whose
 * edits refresh the labels.
 */
#include "ui/controls/tv_deferred_search_bar_state.h"

#include <QKeyEvent>
#include <QLoggingCategory>
#include <QQuickWindow>

#include "support/log/redact.h"
#include "ui/controls/tv_next_frame.h"
#include "ui/controls/tv_text_controller.h"
#include "ui/focus/tv_focus_node.h"
#include "ui/keys/fire_tv_keys.h"
#include "ui/keys/tv_key.h"
#include "ui/qml_app_strings.h"

namespace tarvio::ui {
namespace {

Q_LOGGING_CATEGORY(lcSearchBar, "tarvio.ui.search_bar")

}  // namespace

TvDeferredSearchBarState::TvDeferredSearchBarState(QObject* parent)
    : QObject(parent),
      m_ownedLaunchFocus(new TvFocusNode(QStringLiteral("searchLaunch"), this)),
      m_ownedReloadFocus(new TvFocusNode(QStringLiteral("browseReload"), this)),
      m_fieldFocus(new TvFocusNode(QStringLiteral("searchField"), this)) {
  connect(m_fieldFocus, &TvFocusNode::hasFocusChanged, this,
          &TvDeferredSearchBarState::onFieldFocusChange);
  connect(QmlAppStrings::instance(), &QmlAppStrings::languageChanged, this,
          &TvDeferredSearchBarState::labelChanged);
}

TvDeferredSearchBarState::~TvDeferredSearchBarState() {
  // The field node is a child, deleted by the QObject base after this class's members are gone; a
  // focus change at that point must not reach onFieldFocusChange().
  disconnect(m_fieldFocus, nullptr, this, nullptr);
}

void TvDeferredSearchBarState::setController(TvTextController* controller) {
  if (controller == m_controller) return;
  // Otherwise edits in the previous controller would go on refreshing this bar's labels.
  if (m_controller) disconnect(m_controller, nullptr, this, nullptr);
  m_controller = controller;
  if (controller != nullptr) {
    connect(controller, &TvTextController::textChanged, this,
            &TvDeferredSearchBarState::labelChanged);
  }
  emit controllerChanged();
  emit labelChanged();
}

void TvDeferredSearchBarState::setLaunchFocusNode(TvFocusNode* node) {
  if (node == m_launchFocusNode) return;
  m_launchFocusNode = node;
  emit nodesChanged();
}

void TvDeferredSearchBarState::setReloadFocusNode(TvFocusNode* node) {
  if (node == m_reloadFocusNode) return;
  m_reloadFocusNode = node;
  emit nodesChanged();
}

TvFocusNode* TvDeferredSearchBarState::launchFocus() const {
  // The node set from outside wins; when it is unset or destroyed the bar falls back to its own,
  // so the result is not null.
  return m_launchFocusNode ? m_launchFocusNode.data() : m_ownedLaunchFocus;
}

TvFocusNode* TvDeferredSearchBarState::reloadFocus() const {
  return m_reloadFocusNode ? m_reloadFocusNode.data() : m_ownedReloadFocus;
}

// With the hint "Search", the text "  news " gives "news"; a blank text gives "Search" when
// compact, else "Search — " and the OK tail.
QString TvDeferredSearchBarState::chipLabelFor(const QString& text, const QString& hint,
                                               bool compact) {
  const QString trimmed = text.trimmed();
  if (!trimmed.isEmpty()) return trimmed;
  if (compact) return hint;
  return hint + QStringLiteral(" — ") + QmlAppStrings::instance()->strings().searchOkHint();
}

QString TvDeferredSearchBarState::chipLabel() const {
  return chipLabelFor(m_controller ? m_controller->text() : QString(), m_hintText, m_compact);
}

bool TvDeferredSearchBarState::chipHasValue() const {
  return m_controller && !m_controller->text().trimmed().isEmpty();
}

// Untrimmed, unlike chipHasValue(): for a text of two spaces this is true, so Backspace still
// deletes them instead of collapsing the bar.
bool TvDeferredSearchBarState::hasText() const {
  return m_controller && !m_controller->text().isEmpty();
}

bool TvDeferredSearchBarState::mounted() const { return m_bar && m_bar->window() != nullptr; }

void TvDeferredSearchBarState::openSearch() {
  if (m_open) {
    m_fieldFocus->requestFocus();
    return;
  }
  m_open = true;
  emit openChanged();
  // The focus request waits until QML has had a chance to react to openChanged; the bar may have
  // collapsed by then, so m_open is checked again.
  TvNextFrame::after(m_bar, this, [this] {
    if (m_open) m_fieldFocus->requestFocus();
  });
}

// Emits changed even when the text was already empty or there is no controller, so listeners hear
// "" on each clear.
void TvDeferredSearchBarState::reportCleared() {
  if (m_controller) m_controller->clear();
  emit changed(QString());
}

void TvDeferredSearchBarState::closeSearch() {
  if (!m_open) return;
  reportCleared();
  collapseSearch();
}

void TvDeferredSearchBarState::clearText() {
  reportCleared();
  m_fieldFocus->requestFocus();
}

bool TvDeferredSearchBarState::focusInBarOrNowhere() const {
  // A bar outside a window must not pull the focus back to its launcher.
  if (!m_bar || m_bar->window() == nullptr) return false;
  QQuickItem* focused = m_bar->window()->activeFocusItem();
  // No focus item, or just the window's content item, counts as nowhere: the launcher may take the
  // focus.
  if (focused == nullptr || focused == m_bar->window()->contentItem()) return true;
  return focused == m_bar || m_bar->isAncestorOf(focused);
}

void TvDeferredSearchBarState::collapseSearch() {
  if (!m_open) return;
  // A Down or Left hand-over (or a click) already put the focus elsewhere: it stays there.
  const bool refocus = focusInBarOrNowhere();
  // Lowered before the field gives up its focus: that change calls onFieldFocusChange(), which
  // would otherwise collapse a second time. The refocus decision is made earlier still, while the
  // focus is where the user left it.
  m_open = false;
  if (QQuickItem* field = m_fieldFocus->item()) field->setFocus(false);
  emit openChanged();
  if (refocus) launchFocus()->requestFocus();
}

void TvDeferredSearchBarState::onFieldFocusChange() {
  // During teardown the field loses focus too; without the mounted() check that would count as the
  // user leaving.
  if (!m_fieldFocus->hasFocus() && m_open && mounted()) collapseSearch();
}

bool TvDeferredSearchBarState::fieldKey(int key, int modifiers, bool autoRepeat) {
  if (autoRepeat) return false;
  // isEditingBack() takes an event, so one is rebuilt from the values QML passed.
  const QKeyEvent event(QEvent::KeyPress, key, Qt::KeyboardModifiers(modifiers));
  const bool empty = !hasText();
  // Backspace deletes while there is text; the Back keys collapse at once.
  if (isEditingBack(event) || (key == Qt::Key_Backspace && empty) || (key == Qt::Key_Up && empty)) {
    collapseSearch();
    return true;
  }
  // The bar does not collapse here; it does so through onFieldFocusChange() once the screen moves
  // the focus away.
  if (key == Qt::Key_Down) {
    emit moveDown();
    return true;
  }
  // Left leaves only with the selection base at 0; at 3, say, the key is reported unused and stays
  // with the field.
  if (key == Qt::Key_Left && m_controller && m_controller->selectionBase() == 0) {
    emit moveLeft();
    return true;
  }
  return false;
}

bool TvDeferredSearchBarState::launchKey(int key, int /*modifiers*/, bool autoRepeat) {
  if (autoRepeat) return false;
  switch (key) {
    // Reported as used though nothing happens, so Up does not travel on from the launcher.
    case Qt::Key_Up:
      return true;
    case Qt::Key_Down:
      emit moveDown();
      return true;
    case Qt::Key_Left:
      emit moveLeft();
      return true;
    case Qt::Key_Right:
      if (!m_hasReload) return false;
      reloadFocus()->requestFocus();
      return true;
    default:
      return false;
  }
}

bool TvDeferredSearchBarState::reloadKey(int key, int /*modifiers*/, bool autoRepeat) {
  if (autoRepeat) return false;
  switch (key) {
    case Qt::Key_Up:
    case Qt::Key_Left:
      launchFocus()->requestFocus();
      return true;
    case Qt::Key_Down:
      emit moveDown();
      return true;
    case Qt::Key_Right:
      return true;
    default:
      return false;
  }
}

bool TvDeferredSearchBarState::beginReload() {
  // A second press during a run gets false, so runs do not overlap.
  if (m_reloading || !m_hasReload) return false;
  m_reloading = true;
  emit reloadChanged();
  return true;
}

void TvDeferredSearchBarState::endReload() {
  // An end without a run is ignored and emits nothing.
  if (!m_reloading) return;
  m_reloading = false;
  emit reloadChanged();
}

void TvDeferredSearchBarState::reloadFailed(const QString& message) {
  qCWarning(lcSearchBar).noquote() << "reload failed:" << support::log::redact(message);
  endReload();
}

}  // namespace tarvio::ui
