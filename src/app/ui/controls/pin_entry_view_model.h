#pragma once

#include <QObject>
#include <QString>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

namespace tarvio::ui {

// The rules of the four-digit PIN dialog: digits from the digit row, the keypad or the pad, an
// optional second entry that must match, and the close without a PIN. It only collects the digits;
// checking or storing them is the caller's business.
class PinEntryViewModel : public QObject {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(bool confirmPin READ confirmPin WRITE setConfirmPin NOTIFY changed)
  Q_PROPERTY(QString subtitle READ subtitle WRITE setSubtitle NOTIFY changed)
  Q_PROPERTY(int digitCount READ digitCount NOTIFY changed)
  Q_PROPERTY(QString instruction READ instruction NOTIFY changed)
  Q_PROPERTY(QString error READ error NOTIFY changed)

 public:
  static constexpr int kLength = 4;

  explicit PinEntryViewModel(QObject* parent = nullptr);

  bool confirmPin() const { return m_confirmPin; }
  void setConfirmPin(bool confirm);
  QString subtitle() const { return m_subtitle; }
  void setSubtitle(const QString& subtitle);
  int digitCount() const { return static_cast<int>(m_digits.size()); }
  QString instruction() const;
  QString error() const { return m_error; }

  // A key-down of the dialog: a digit, Backspace or Delete, Escape or Back; false for any other
  // key and for repeats, which go on to the focused pad key.
  Q_INVOKABLE bool handleKey(int key, int modifiers, bool autoRepeat);
  Q_INVOKABLE void addDigit(const QString& digit);
  Q_INVOKABLE void backspace();
  Q_INVOKABLE void close();
  // Back to an empty first entry, for a dialog opened again.
  Q_INVOKABLE void reset();

 signals:
  void changed();
  // The PIN (four characters 0-9), or undefined when the user closed the dialog.
  void finished(const QVariant& pin);

 private:
  void complete();

  bool m_confirmPin = false;
  QString m_subtitle;
  QString m_digits;
  QString m_firstPin;
  QString m_error;
  bool m_done = false;
};

}  // namespace tarvio::ui
