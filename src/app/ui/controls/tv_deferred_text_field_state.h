#pragma once

#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include "ui/controls/tv_text_controller.h"
#include "ui/focus/tv_focus_node.h"

namespace tarvio::ui {

// The rules of a text field a remote crosses without opening a keyboard: at rest a focusable
// line shows the value or a hint; OK opens the editor, focuses it on the next frame and asks
// for the on-screen keyboard on the frame after. Escape, Back and Exit leave at once; Backspace
// edits and leaves only on an empty text. The value stays in the caller's controller.
class TvDeferredTextFieldState : public QObject {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(tarvio::ui::TvTextController* controller READ controller WRITE setController NOTIFY
                 controllerChanged)
  // The caller's node for the resting control; none: the state's own ("tvTextShell").
  Q_PROPERTY(
      tarvio::ui::TvFocusNode* focusNode READ focusNode WRITE setFocusNode NOTIFY focusNodeChanged)
  Q_PROPERTY(tarvio::ui::TvFocusNode* shellFocus READ shellFocus NOTIFY focusNodeChanged)
  Q_PROPERTY(tarvio::ui::TvFocusNode* fieldFocus READ fieldFocus CONSTANT)
  // The field's root item: a field no longer in a window is gone.
  Q_PROPERTY(QQuickItem* field MEMBER m_field NOTIFY fieldChanged)
  Q_PROPERTY(QString hintText MEMBER m_hintText NOTIFY restingChanged)
  Q_PROPERTY(QString decorationHint MEMBER m_decorationHint NOTIFY restingChanged)
  Q_PROPERTY(QString label MEMBER m_label NOTIFY restingChanged)
  Q_PROPERTY(bool editing READ editing NOTIFY editingChanged)
  Q_PROPERTY(bool showsValue READ showsValue NOTIFY restingChanged)
  Q_PROPERTY(QString restingText READ restingText NOTIFY restingChanged)

 public:
  explicit TvDeferredTextFieldState(QObject* parent = nullptr);
  ~TvDeferredTextFieldState() override;

  TvTextController* controller() const { return m_controller; }
  void setController(TvTextController* controller);
  TvFocusNode* focusNode() const { return m_focusNode; }
  void setFocusNode(TvFocusNode* node);
  TvFocusNode* shellFocus() const;
  TvFocusNode* fieldFocus() const { return m_fieldFocus; }
  bool editing() const { return m_editing; }
  // A value of spaces is a value.
  bool showsValue() const;
  QString restingText() const;

  // The resting hint without a value: the hint text, else the decoration's hint, else the label
  // with the "OK to edit" tail, else that tail alone.
  static QString hintFor(const QString& hintText, const QString& decorationHint,
                         const QString& label);

  // Key-downs only (a repeat is not one); true when the key was used.
  Q_INVOKABLE bool shellKey(int key, int modifiers, bool autoRepeat);
  Q_INVOKABLE bool fieldKey(int key, int modifiers, bool autoRepeat);
  Q_INVOKABLE void enterEdit();
  Q_INVOKABLE void leaveEdit();
  // The editor's done action: back to rest first, then the caller's submitted(text).
  Q_INVOKABLE void submit();

  static bool isActivateKey(int key, int modifiers);

 signals:
  void controllerChanged();
  void focusNodeChanged();
  void fieldChanged();
  void restingChanged();
  void editingChanged();
  void submitted(const QString& text);

 private:
  bool mounted() const;
  void showKeyboard();

  QPointer<TvTextController> m_controller;
  QPointer<TvFocusNode> m_focusNode;
  TvFocusNode* m_ownShellFocus;
  TvFocusNode* m_fieldFocus;
  QPointer<QQuickItem> m_field;
  QString m_hintText;
  QString m_decorationHint;
  QString m_label;
  bool m_editing = false;
};

}  // namespace tarvio::ui
