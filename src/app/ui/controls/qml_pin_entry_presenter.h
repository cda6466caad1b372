#pragma once

#include <optional>

#include <QCoro/QCoroFwd>

#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QString>
#include <QVariant>

#include "ui/controls/pin_entry_dialogs.h"

namespace tarvio::ui {

// Shows PinEntryDialog on the window of `host` for every PinEntryDialogs request while it lives
// (it installs itself, and removes itself when it goes). One dialog at a time: a request while
// one is open answers none. The host's or the presenter's end answers an open dialog with none.
class QmlPinEntryPresenter : public QObject {
  Q_OBJECT

 public:
  static constexpr const char* kDialog = "qrc:/Tarvio/Ui/controls/PinEntryDialog.qml";

  explicit QmlPinEntryPresenter(QQuickItem* host, QObject* parent = nullptr);
  ~QmlPinEntryPresenter() override;

  QCoro::Task<std::optional<QString>> ask(PinEntryDialogs::Request request);
  bool isOpen() const { return m_open; }
  // The open dialog (its title, prompt and steps), null when none is open.
  QObject* openDialog() const { return m_open ? m_dialog.data() : nullptr; }

 signals:
  void answered(const QVariant& pin);

 private slots:
  void onFinished(const QVariant& pin);

 private:
  void hostGone();

  QPointer<QQuickItem> m_host;
  QPointer<QObject> m_dialog;
  bool m_open = false;
  bool m_ending = false;
};

}  // namespace tarvio::ui
