/*
 * Gathers Qt log output by swapping in a message handler for the life of a LogCapture, then puts
 * the previous handler back.
 */
#include "app/data/log_capture.h"

#include <QLoggingCategory>

namespace tarvio::data::test {

namespace {

// Global because a Qt message handler is a plain function and cannot carry an object.
QString g_text;

void collect(QtMsgType, const QMessageLogContext& context, const QString& message) {
  g_text += QString::fromUtf8(context.category ? context.category : "") + ": " + message + '\n';
}

}  // namespace

LogCapture::LogCapture() {
  g_text.clear();
  QLoggingCategory::setFilterRules(QStringLiteral("*.debug=true"));
  m_previous = qInstallMessageHandler(collect);
}

LogCapture::~LogCapture() {
  qInstallMessageHandler(m_previous);
  QLoggingCategory::setFilterRules(QString());
}

// The reference stays live: later log lines change it, and the next LogCapture empties it.
const QString& LogCapture::text() const { return g_text; }

}  // namespace tarvio::data::test
