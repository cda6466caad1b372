/*
 * Turns a failed SQLite call into an exception, with the message taken from the connection when
 * there is one and from the result code otherwise.
 */
#include "support/sqlite/sqlite_error.h"

#include <sqlite3.h>

namespace tarvio::support::sqlite {

// Without an extended code (0), the primary code stands in for it.
SqliteError::SqliteError(const std::string& message, int code, int extendedCode)
    : std::runtime_error(message),
      m_code(code),
      m_extendedCode(extendedCode ? extendedCode : code) {}

SqliteError SqliteError::fromHandle(sqlite3* handle, int code, const std::string& context) {
  std::string message = context;
  if (handle) {
    message += ": ";
    message += sqlite3_errmsg(handle);
    return SqliteError(message, code, sqlite3_extended_errcode(handle));
  }
  message += ": ";
  message += sqlite3_errstr(code);
  return SqliteError(message, code);
}

}  // namespace tarvio::support::sqlite
