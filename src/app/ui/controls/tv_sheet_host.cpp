/*
 * Keeps the open sheets in a vector, newest last, and copies it into the list model for QML on
 * every open and close. A handle holds only a guarded host pointer and an id, so its calls come
 * back to the host, which looks the sheet up by id. A close removes and publishes the sheet before
 * calling the opener, which may then open another one.
 */
#include "ui/controls/tv_sheet_host.h"

#include <algorithm>
#include <utility>

namespace tarvio::ui {

bool TvSheetHandle::isOpen() const { return m_host && m_host->isOpen(m_id); }

void TvSheetHandle::close(std::optional<QVariant> result) const {
  if (m_host) m_host->close(m_id, std::move(result));
}

TvSheetHost::TvSheetHost(QObject* parent) : QObject(parent) {}

TvSheetHost::~TvSheetHost() {
  // Moved out first, so a callback that asks the host finds none of these sheets open.
  std::vector<Open> open = std::move(m_open);
  m_open.clear();
  // Newest first, as Back would close them; the openers hear no result.
  for (auto it = open.rbegin(); it != open.rend(); ++it) {
    if (it->onClosed) it->onClosed(std::nullopt);
    delete it->content;
  }
}

TvSheetHandle TvSheetHost::open(QUrl source, QObject* content, Closed onClosed) {
  // Ids count up from 1, so an old handle does not match a newer sheet and topId() can use 0 for
  // none.
  const int id = m_nextId++;
  m_open.push_back({id, std::move(source), content, std::move(onClosed)});
  publish();
  return TvSheetHandle(QPointer<TvSheetHost>(this), id);
}

bool TvSheetHost::isOpen(int id) const {
  return std::any_of(m_open.begin(), m_open.end(), [id](const Open& s) { return s.id == id; });
}

void TvSheetHost::close(int id, std::optional<QVariant> result) {
  const auto it =
      std::find_if(m_open.begin(), m_open.end(), [id](const Open& s) { return s.id == id; });
  if (it == m_open.end()) return;
  // Taken out before the erase, which invalidates the iterator; the content and callback are still
  // needed below.
  Open closed = std::move(*it);
  m_open.erase(it);
  publish();
  if (closed.content) closed.content->deleteLater();
  if (closed.onClosed) closed.onClosed(std::move(result));
}

bool TvSheetHost::closeTop() {
  if (m_open.empty()) return false;
  close(m_open.back().id, std::nullopt);
  return true;
}

QObject* TvSheetHost::topContent() const {
  return m_open.empty() ? nullptr : m_open.back().content;
}

void TvSheetHost::publish() {
  std::vector<TvOpenSheet> rows;
  rows.reserve(m_open.size());
  for (const auto& sheet : m_open) rows.push_back({sheet.id, sheet.source, sheet.content});
  m_model.setRows(std::move(rows));
  emit changed();
}

}  // namespace tarvio::ui
