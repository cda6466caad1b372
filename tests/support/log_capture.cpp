/*
 * Diverts Qt's process-wide message handler into the LogCapture that is currently alive.
 * Constructors publish the object through current() and then install handle(), which stores
 * matching messages or passes them to the earlier handler. A single mutex guards the pointer and
 * the stored messages across threads.
 */
#include "support/log_capture.h"

#include <QLoggingCategory>
#include <QMutex>
#include <QMutexLocker>

namespace tarvio::test {

namespace {

// Guards the current capture and its messages: a worker thread may log while the test reads.
QMutex& captureMutex() {
  static QMutex mutex;
  return mutex;
}

LogCapture*& current() {
  static LogCapture* capture = nullptr;
  return capture;
}

}  // namespace

LogCapture::LogCapture() {
  QLoggingCategory::setFilterRules(QStringLiteral("*.debug=true"));
  {
    // Published before the handler goes in, since handle() drops messages while no capture is set.
    QMutexLocker lock(&captureMutex());
    current() = this;
  }
  m_previous = qInstallMessageHandler(&LogCapture::handle);
}

LogCapture::LogCapture(const char* category) : m_category(category) {
  {
    QMutexLocker lock(&captureMutex());
    current() = this;
  }
  m_previous = qInstallMessageHandler(&LogCapture::handle);
}

LogCapture::~LogCapture() {
  // The earlier handler returns first, so messages logged from here on reach it instead of being
  // dropped by handle().
  qInstallMessageHandler(m_previous);
  {
    QMutexLocker lock(&captureMutex());
    current() = nullptr;
  }
  if (m_category.empty()) QLoggingCategory::setFilterRules(QString());
}

std::vector<std::string> LogCapture::lines() const {
  QMutexLocker lock(&captureMutex());
  return m_lines;
}

QString LogCapture::text() const {
  QMutexLocker lock(&captureMutex());
  return m_text;
}

void LogCapture::clear() {
  QMutexLocker lock(&captureMutex());
  m_lines.clear();
  m_text.clear();
}

// Static, because Qt takes a plain function pointer; the object is found through current().
void LogCapture::handle(QtMsgType type, const QMessageLogContext& context, const QString& message) {
  const char* category = context.category ? context.category : "";
  QtMessageHandler previous = nullptr;
  {
    QMutexLocker lock(&captureMutex());
    LogCapture* self = current();
    if (!self) return;
    if (self->m_category.empty() || self->m_category == category) {
      self->m_lines.push_back(message.toStdString());
      self->m_text += QString::fromUtf8(category) + ": " + message + '\n';
      return;
    }
    previous = self->m_previous;
  }
  // Called after the lock is released, so a slow handler does not hold up other threads.
  if (previous) previous(type, context, message);
}

}  // namespace tarvio::test
