/*
 * Keeps header fields in a plain list and searches it linearly, so order and repeated names
 * survive. Every lookup and removal goes through sameName(), which makes "content-type" and
 * "Content-Type" the same field while the stored spelling stays as given.
 */
#include "support/http/http_headers.h"

#include <algorithm>

namespace tarvio::support::http {

namespace {

bool sameName(const QByteArray& a, const QByteArray& b) {
  return a.compare(b, Qt::CaseInsensitive) == 0;
}

}  // namespace

HttpHeaders::HttpHeaders(std::initializer_list<Field> fields) {
  for (const auto& [name, value] : fields) add(name, value);
}

// Removing first leaves exactly one field of that name, and it moves to the end of the list.
void HttpHeaders::set(const QByteArray& name, const QByteArray& value) {
  remove(name);
  add(name, value);
}

void HttpHeaders::add(const QByteArray& name, const QByteArray& value) {
  m_fields.emplace_back(name, value);
}

void HttpHeaders::remove(const QByteArray& name) {
  std::erase_if(m_fields, [&](const Field& f) { return sameName(f.first, name); });
}

bool HttpHeaders::has(const QByteArray& name) const { return value(name).has_value(); }

// Absent and empty differ: a field with an empty value gives an engaged optional.
std::optional<QByteArray> HttpHeaders::value(const QByteArray& name) const {
  const auto it = std::find_if(m_fields.begin(), m_fields.end(),
                               [&](const Field& f) { return sameName(f.first, name); });
  if (it == m_fields.end()) return std::nullopt;
  return it->second;
}

QList<QByteArray> HttpHeaders::values(const QByteArray& name) const {
  QList<QByteArray> out;
  for (const auto& [n, v] : m_fields) {
    if (sameName(n, name)) out.append(v);
  }
  return out;
}

}  // namespace tarvio::support::http
