#include "support/log_capture.h"

#include <QLoggingCategory>

namespace tarvio::test {

namespace {

LogCapture*& current() {
  static LogCapture* capture = nullptr;
  return capture;
}

}  // namespace

LogCapture::LogCapture() {
  QLoggingCategory::setFilterRules(QStringLiteral("*.debug=true"));
  current() = this;
  m_previous = qInstallMessageHandler(&LogCapture::handle);
}

LogCapture::LogCapture(const char* category) : m_category(category) {
  current() = this;
  m_previous = qInstallMessageHandler(&LogCapture::handle);
}

LogCapture::~LogCapture() {
  qInstallMessageHandler(m_previous);
  current() = nullptr;
  if (m_category.empty()) QLoggingCategory::setFilterRules(QString());
}

void LogCapture::clear() {
  m_lines.clear();
  m_text.clear();
}

void LogCapture::handle(QtMsgType type, const QMessageLogContext& context, const QString& message) {
  LogCapture* self = current();
  const char* category = context.category ? context.category : "";
  if (self && (self->m_category.empty() || self->m_category == category)) {
    self->m_lines.push_back(message.toStdString());
    self->m_text += QString::fromUtf8(category) + ": " + message + '\n';
    return;
  }
  if (self && self->m_previous) self->m_previous(type, context, message);
}

}  // namespace tarvio::test
