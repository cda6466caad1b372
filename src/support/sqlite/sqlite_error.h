#pragma once

#include <stdexcept>
#include <string>

struct sqlite3;

namespace tarvio::support::sqlite {

// An SQLite call that failed: the message SQLite gave and its (extended) result code.
class SqliteError : public std::runtime_error {
 public:
  SqliteError(const std::string& message, int code, int extendedCode = 0);

  // Builds the error from the connection's last message, with the call that failed as context.
  static SqliteError fromHandle(sqlite3* handle, int code, const std::string& context);

  int code() const { return m_code; }
  int extendedCode() const { return m_extendedCode; }

 private:
  int m_code;
  int m_extendedCode;
};

// A column read asked for one kind of value and the row holds another.
class SqliteTypeError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace tarvio::support::sqlite
