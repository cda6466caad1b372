#pragma once

#include <QString>
#include <QtGlobal>
#include <string>
#include <vector>

namespace tarvio::test {

// Collects the messages of one logging category while it lives; other messages pass on to the
// handler that was installed before. One capture at a time, on the test thread.
class LogCapture {
 public:
  explicit LogCapture(const char* category) : m_category(category) {
    current() = this;
    m_previous = qInstallMessageHandler(&LogCapture::handle);
  }
  ~LogCapture() {
    qInstallMessageHandler(m_previous);
    current() = nullptr;
  }
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  const std::vector<std::string>& lines() const { return m_lines; }
  void clear() { m_lines.clear(); }

 private:
  static LogCapture*& current() {
    static LogCapture* capture = nullptr;
    return capture;
  }

  static void handle(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    LogCapture* self = current();
    if (self && context.category && self->m_category == context.category) {
      self->m_lines.push_back(message.toStdString());
      return;
    }
    if (self && self->m_previous) self->m_previous(type, context, message);
  }

  std::string m_category;
  QtMessageHandler m_previous = nullptr;
  std::vector<std::string> m_lines;
};

}  // namespace tarvio::test
