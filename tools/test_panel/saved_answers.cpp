/*
 * Serves stored JSON bodies by action name from a map filled on first use, and cuts a category's
 * list out of the cached whole on each such call, after the lock is released.
 */
#include "saved_answers.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QString>

namespace tarvio::test_panel {

namespace {

bool isListAction(const std::string& action) {
  return action == "get_live_streams" || action == "get_vod_streams" || action == "get_series";
}

// Category ids may be strings or numbers in the saved file: 7 and "7" both give "7", and a missing
// id gives "0".
QString textOf(const QJsonValue& value) {
  return value.isString() ? value.toString() : QString::number(value.toVariant().toLongLong());
}

}  // namespace

SavedAnswers::SavedAnswers(std::string directory) : m_directory(std::move(directory)) {}

std::optional<std::string> SavedAnswers::whole(const std::string& action) {
  std::lock_guard lock(m_mutex);
  const auto known = m_files.find(action);
  if (known != m_files.end()) return known->second;
  // Only names of the player API's own form reach the file system.
  std::optional<std::string> body;
  const bool plain = action.find_first_not_of("abcdefghijklmnopqrstuvwxyz_") == std::string::npos;
  if (plain) {
    QFile file(QString::fromStdString(m_directory + "/" + action + ".json"));
    if (file.open(QIODevice::ReadOnly)) body = file.readAll().toStdString();
  }
  // A failed read is stored as well, so a file added later is not seen by this object.
  m_files.emplace(action, body);
  return body;
}

std::optional<std::string> SavedAnswers::answer(const std::string& action,
                                                const std::optional<std::string>& categoryId) {
  auto body = whole(action);
  if (!body || !categoryId || !isListAction(action)) return body;
  const auto document = QJsonDocument::fromJson(QByteArray::fromStdString(*body));
  // A body that is not a JSON array is passed through uncut.
  if (!document.isArray()) return body;
  QJsonArray cut;
  int num = 1;
  const QString wanted = QString::fromStdString(*categoryId);
  for (const auto& item : document.array()) {
    QJsonObject object = item.toObject();
    if (textOf(object.value("category_id")) != wanted) continue;
    // Counts only the kept items, so the first match gets 1 whatever num the file gave it.
    object.insert("num", num++);
    cut.append(object);
  }
  return QJsonDocument(cut).toJson(QJsonDocument::Compact).toStdString();
}

}  // namespace tarvio::test_panel
