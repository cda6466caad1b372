#pragma once

#include <optional>
#include <utility>
#include <vector>

#include <QByteArray>
#include <QList>

namespace tarvio::support::http {

// HTTP header fields in the order they were given; names compare case-blind.
class HttpHeaders {
 public:
  using Field = std::pair<QByteArray, QByteArray>;

  HttpHeaders() = default;
  HttpHeaders(std::initializer_list<Field> fields);

  // Replaces every field of that name with one field.
  void set(const QByteArray& name, const QByteArray& value);
  // Adds a field, keeping earlier ones of the same name.
  void add(const QByteArray& name, const QByteArray& value);
  void remove(const QByteArray& name);

  bool has(const QByteArray& name) const;
  // The first value of that name; none when absent.
  std::optional<QByteArray> value(const QByteArray& name) const;
  QList<QByteArray> values(const QByteArray& name) const;

  const std::vector<Field>& fields() const { return m_fields; }
  bool operator==(const HttpHeaders&) const = default;

 private:
  std::vector<Field> m_fields;
};

}  // namespace tarvio::support::http
