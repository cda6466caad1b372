#pragma once

#include <QString>
#include <QtGlobal>

namespace tarvio::data::test {

// Collects every Qt log line while it lives (debug lines included), for tests that check what
// reaches a log. One at a time; UI thread.
class LogCapture {
 public:
  LogCapture();
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  const QString& text() const;

 private:
  QtMessageHandler m_previous;
};

}  // namespace tarvio::data::test
