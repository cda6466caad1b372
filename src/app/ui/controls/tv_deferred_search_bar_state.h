#pragma once

#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include "ui/controls/tv_text_controller.h"
#include "ui/focus/tv_focus_node.h"

namespace tarvio::ui {

// The rules of a browse screen's search bar. Collapsed it is a launcher (and, compact, a reload
// button); OK opens a text field that reports every edit at once. Down and Left hand the focus
// back to the screen; Escape, Back, Exit, Backspace on an empty text, Up on an empty text and a
// submit collapse it and keep the text; only the clear and close buttons clear it.
class TvDeferredSearchBarState : public QObject {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(tarvio::ui::TvTextController* controller READ controller WRITE setController NOTIFY
                 controllerChanged)
  Q_PROPERTY(QString hintText MEMBER m_hintText NOTIFY labelChanged)
  Q_PROPERTY(bool compact MEMBER m_compact NOTIFY labelChanged)
  Q_PROPERTY(bool hasReload MEMBER m_hasReload NOTIFY reloadChanged)
  // The bar's root item: a bar no longer in a window is gone.
  Q_PROPERTY(QQuickItem* bar MEMBER m_bar NOTIFY barChanged)
  Q_PROPERTY(tarvio::ui::TvFocusNode* launchFocusNode READ launchFocusNode WRITE setLaunchFocusNode
                 NOTIFY nodesChanged)
  Q_PROPERTY(tarvio::ui::TvFocusNode* reloadFocusNode READ reloadFocusNode WRITE setReloadFocusNode
                 NOTIFY nodesChanged)
  Q_PROPERTY(tarvio::ui::TvFocusNode* launchFocus READ launchFocus NOTIFY nodesChanged)
  Q_PROPERTY(tarvio::ui::TvFocusNode* reloadFocus READ reloadFocus NOTIFY nodesChanged)
  Q_PROPERTY(tarvio::ui::TvFocusNode* fieldFocus READ fieldFocus CONSTANT)
  Q_PROPERTY(bool isOpen READ isOpen NOTIFY openChanged)
  Q_PROPERTY(bool reloading READ reloading NOTIFY reloadChanged)
  Q_PROPERTY(QString chipLabel READ chipLabel NOTIFY labelChanged)
  Q_PROPERTY(bool chipHasValue READ chipHasValue NOTIFY labelChanged)
  Q_PROPERTY(bool hasText READ hasText NOTIFY labelChanged)
  // The collapsed row's place in a screen's numeric focus order.
  Q_PROPERTY(int traversalOrder READ traversalOrder CONSTANT)

 public:
  static constexpr int kTraversalOrder = 1000;

  explicit TvDeferredSearchBarState(QObject* parent = nullptr);
  ~TvDeferredSearchBarState() override;

  TvTextController* controller() const { return m_controller; }
  void setController(TvTextController* controller);
  TvFocusNode* launchFocusNode() const { return m_launchFocusNode; }
  void setLaunchFocusNode(TvFocusNode* node);
  TvFocusNode* reloadFocusNode() const { return m_reloadFocusNode; }
  void setReloadFocusNode(TvFocusNode* node);
  TvFocusNode* launchFocus() const;
  TvFocusNode* reloadFocus() const;
  TvFocusNode* fieldFocus() const { return m_fieldFocus; }
  bool isOpen() const { return m_open; }
  bool reloading() const { return m_reloading; }
  QString chipLabel() const;
  bool chipHasValue() const;
  bool hasText() const;
  int traversalOrder() const { return kTraversalOrder; }

  // The launcher's words: the trimmed text, else the hint (with the OK tail unless compact).
  static QString chipLabelFor(const QString& text, const QString& hint, bool compact);

  Q_INVOKABLE void openSearch();
  Q_INVOKABLE void closeSearch();
  // The clear button: empties the text, reports it and keeps the field open and focused.
  Q_INVOKABLE void clearText();
  // The field's submit: collapses, keeping the text.
  Q_INVOKABLE void collapseSearch();

  // Key-downs only; true when the key was used.
  Q_INVOKABLE bool fieldKey(int key, int modifiers, bool autoRepeat);
  Q_INVOKABLE bool launchKey(int key, int modifiers, bool autoRepeat);
  Q_INVOKABLE bool reloadKey(int key, int modifiers, bool autoRepeat);

  // The reload button's run: beginReload() false means start nothing; each start ends once,
  // with endReload() or reloadFailed(), which logs the failure and leaves the button usable.
  Q_INVOKABLE bool beginReload();
  Q_INVOKABLE void endReload();
  Q_INVOKABLE void reloadFailed(const QString& message);

 signals:
  void controllerChanged();
  void labelChanged();
  void reloadChanged();
  void barChanged();
  void nodesChanged();
  void openChanged();
  // The text after every edit, and "" when the bar cleared it.
  void changed(const QString& text);
  void moveDown();
  void moveLeft();

 private:
  void onFieldFocusChange();
  bool focusInBarOrNowhere() const;
  bool mounted() const;
  void reportCleared();

  QPointer<TvTextController> m_controller;
  QString m_hintText;
  bool m_compact = false;
  bool m_hasReload = false;
  QPointer<QQuickItem> m_bar;
  QPointer<TvFocusNode> m_launchFocusNode;
  QPointer<TvFocusNode> m_reloadFocusNode;
  TvFocusNode* m_ownedLaunchFocus;
  TvFocusNode* m_ownedReloadFocus;
  TvFocusNode* m_fieldFocus;
  bool m_open = false;
  bool m_reloading = false;
};

}  // namespace tarvio::ui
