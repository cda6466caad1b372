#pragma once

#include <string>
#include <vector>

#include <QString>
#include <QtGlobal>

namespace tarvio::test {

// Collects Qt log messages while it lives: of one logging category (other messages pass on to
// the handler installed before), or of every category with debug lines switched on. One capture
// at a time, made on the test thread; workers may log into it meanwhile, so reads are copies.
class LogCapture {
 public:
  // Every category, debug included.
  LogCapture();
  explicit LogCapture(const char* category);
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  // The messages in order, without their category.
  std::vector<std::string> lines() const;
  // Every message as "category: message", one a line.
  QString text() const;
  void clear();

 private:
  static void handle(QtMsgType type, const QMessageLogContext& context, const QString& message);

  std::string m_category;  // empty: every category
  QtMessageHandler m_previous = nullptr;
  std::vector<std::string> m_lines;
  QString m_text;
};

}  // namespace tarvio::test
