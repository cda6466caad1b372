/*
 * Wraps one prepared SQLite statement: the constructor compiles the SQL, the bind overloads fill
 * its parameters, step() advances, and the column reads copy values out of the current row. Reads
 * depend on m_hasRow, which step() updates and reset() clears, and typed reads check the stored
 * type before SQLite could convert it. Failed prepare, bind and step calls throw SqliteError; a
 * missing row or a wrong type throws SqliteTypeError. Bind before the first step(), and call
 * reset() before binding for another run.
 */
#include "support/sqlite/statement.h"

#include <sqlite3.h>

#include "support/sqlite/sqlite_error.h"

namespace tarvio::support::sqlite {

namespace {

// Row::operator[] returns a reference, so the NULL for a missing column must be an object that
// outlives the call.
const Value kNull{};

const char* typeName(int type) {
  switch (type) {
    case SQLITE_INTEGER:
      return "INTEGER";
    case SQLITE_FLOAT:
      return "REAL";
    case SQLITE_TEXT:
      return "TEXT";
    case SQLITE_BLOB:
      return "BLOB";
    default:
      return "NULL";
  }
}

}  // namespace

Row::Row(std::vector<std::string> names, std::vector<Value> values)
    : m_names(std::move(names)), m_values(std::move(values)) {}

bool Row::has(std::string_view column) const {
  for (const auto& name : m_names) {
    if (name == column) return true;
  }
  return false;
}

// The first match wins when two columns share a name, as a join can give. A missing column and a
// stored NULL look alike here; has() tells them apart.
const Value& Row::operator[](std::string_view column) const {
  for (std::size_t i = 0; i < m_names.size(); ++i) {
    if (m_names[i] == column) return m_values[i];
  }
  return kNull;
}

Statement::Statement(sqlite3* db, std::string_view sql) : m_db(db) {
  const int rc = sqlite3_prepare_v2(db, sql.data(), static_cast<int>(sql.size()), &m_stmt, nullptr);
  if (rc != SQLITE_OK) {
    sqlite3_finalize(m_stmt);
    m_stmt = nullptr;
    throw SqliteError::fromHandle(db, rc, "prepare failed (" + std::string(sql) + ")");
  }
  // SQL that is empty or holds only a comment prepares with SQLITE_OK but yields no statement.
  if (!m_stmt) throw SqliteError("empty statement", SQLITE_MISUSE);
}

Statement::~Statement() { sqlite3_finalize(m_stmt); }

Statement::Statement(Statement&& other) noexcept
    : m_db(std::exchange(other.m_db, nullptr)),
      m_stmt(std::exchange(other.m_stmt, nullptr)),
      m_hasRow(std::exchange(other.m_hasRow, false)) {}

// Finalizes the statement held so far, or it would leak. The source keeps null handles, and
// finalizing null does nothing, so its destructor is harmless.
Statement& Statement::operator=(Statement&& other) noexcept {
  if (this != &other) {
    sqlite3_finalize(m_stmt);
    m_db = std::exchange(other.m_db, nullptr);
    m_stmt = std::exchange(other.m_stmt, nullptr);
    m_hasRow = std::exchange(other.m_hasRow, false);
  }
  return *this;
}

// For calls whose only success code is SQLITE_OK; step() checks for itself because SQLITE_ROW and
// SQLITE_DONE are no errors there.
void Statement::check(int rc, const char* what) const {
  if (rc != SQLITE_OK) throw SqliteError::fromHandle(m_db, rc, what);
}

Statement& Statement::bind(int index, std::nullptr_t) {
  check(sqlite3_bind_null(m_stmt, index), "bind null");
  return *this;
}

Statement& Statement::bind(int index, std::int64_t value) {
  check(sqlite3_bind_int64(m_stmt, index, value), "bind integer");
  return *this;
}

Statement& Statement::bind(int index, double value) {
  check(sqlite3_bind_double(m_stmt, index, value), "bind real");
  return *this;
}

Statement& Statement::bind(int index, std::string_view value) {
  // SQLITE_TRANSIENT makes SQLite copy the bytes during the call, so the caller's text may go away
  // right after.
  check(
      sqlite3_bind_text64(m_stmt, index, value.data(), value.size(), SQLITE_TRANSIENT, SQLITE_UTF8),
      "bind text");
  return *this;
}

Statement& Statement::bind(int index, BorrowedText value) {
  check(sqlite3_bind_text64(m_stmt, index, value.text.data(), value.text.size(), SQLITE_STATIC,
                            SQLITE_UTF8),
        "bind text");
  return *this;
}

Statement& Statement::bind(int index, const Blob& value) {
  check(
      sqlite3_bind_blob64(m_stmt, index, value.bytes.data(), value.bytes.size(), SQLITE_TRANSIENT),
      "bind blob");
  return *this;
}

Statement& Statement::bind(int index, const Value& value) {
  return std::visit(
      [&](const auto& v) -> Statement& {
        using T = std::decay_t<decltype(v)>;
        // A std::monostate would convert back to Value and pick this same overload again without
        // end, so NULL goes to the nullptr overload.
        if constexpr (std::is_same_v<T, std::monostate>) {
          return bind(index, nullptr);
        } else {
          return bind(index, v);
        }
      },
      value);
}

bool Statement::step() {
  const int rc = sqlite3_step(m_stmt);
  if (rc == SQLITE_ROW) {
    m_hasRow = true;
    return true;
  }
  // Cleared before the error check, so a column read after the last row or after a failed step
  // throws.
  m_hasRow = false;
  if (rc == SQLITE_DONE) return false;
  throw SqliteError::fromHandle(m_db, rc, std::string("step failed (") + sqlite3_sql(m_stmt) + ")");
}

void Statement::run() {
  while (step()) {
  }
}

// sqlite3_reset alone keeps the old bindings; clearing them makes a parameter that is not bound
// again NULL. Its result is ignored because it repeats the error of the last step, which step()
// has already thrown.
void Statement::reset() {
  m_hasRow = false;
  sqlite3_reset(m_stmt);
  sqlite3_clear_bindings(m_stmt);
}

int Statement::columnCount() const { return sqlite3_column_count(m_stmt); }

std::string Statement::columnName(int column) const {
  const char* name = sqlite3_column_name(m_stmt, column);
  return name ? name : "";
}

int Statement::columnIndex(std::string_view name) const {
  const int count = columnCount();
  for (int i = 0; i < count; ++i) {
    if (columnName(i) == name) return i;
  }
  return -1;
}

void Statement::requireRow() const {
  if (!m_hasRow) throw SqliteTypeError("column read without a current row");
}

void Statement::typeMismatch(int column, const char* wanted) const {
  throw SqliteTypeError("column " + columnName(column) + " holds " +
                        typeName(sqlite3_column_type(m_stmt, column)) + ", wanted " + wanted);
}

bool Statement::isNull(int column) const {
  requireRow();
  return sqlite3_column_type(m_stmt, column) == SQLITE_NULL;
}

std::int64_t Statement::columnInt(int column) const {
  requireRow();
  if (sqlite3_column_type(m_stmt, column) != SQLITE_INTEGER) typeMismatch(column, "INTEGER");
  return sqlite3_column_int64(m_stmt, column);
}

double Statement::columnDouble(int column) const {
  requireRow();
  const int type = sqlite3_column_type(m_stmt, column);
  // An INTEGER is accepted too: a stored 3 reads as 3.0, while TEXT, BLOB and NULL throw.
  if (type != SQLITE_FLOAT && type != SQLITE_INTEGER) typeMismatch(column, "REAL");
  return sqlite3_column_double(m_stmt, column);
}

std::string Statement::columnText(int column) const {
  requireRow();
  if (sqlite3_column_type(m_stmt, column) != SQLITE_TEXT) typeMismatch(column, "TEXT");
  // Fetch the text before its size: this call settles the UTF-8 form that sqlite3_column_bytes
  // then measures. The explicit length keeps zero bytes inside the text.
  const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(m_stmt, column));
  return std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(m_stmt, column)));
}

Blob Statement::columnBlob(int column) const {
  requireRow();
  if (sqlite3_column_type(m_stmt, column) != SQLITE_BLOB) typeMismatch(column, "BLOB");
  const auto* data = static_cast<const std::uint8_t*>(sqlite3_column_blob(m_stmt, column));
  const auto size = static_cast<std::size_t>(sqlite3_column_bytes(m_stmt, column));
  // For a zero-length blob SQLite gives a null pointer and size 0, which makes an empty range and
  // so an empty Blob.
  return Blob{std::vector<std::uint8_t>(data, data + size)};
}

// Only NULL becomes nullopt; a TEXT value still throws through columnInt.
std::optional<std::int64_t> Statement::columnOptionalInt(int column) const {
  if (isNull(column)) return std::nullopt;
  return columnInt(column);
}

std::optional<double> Statement::columnOptionalDouble(int column) const {
  if (isNull(column)) return std::nullopt;
  return columnDouble(column);
}

std::optional<std::string> Statement::columnOptionalText(int column) const {
  if (isNull(column)) return std::nullopt;
  return columnText(column);
}

Value Statement::columnValue(int column) const {
  requireRow();
  switch (sqlite3_column_type(m_stmt, column)) {
    case SQLITE_INTEGER:
      return columnInt(column);
    case SQLITE_FLOAT:
      return columnDouble(column);
    case SQLITE_TEXT:
      return columnText(column);
    case SQLITE_BLOB:
      return columnBlob(column);
    default:
      return std::monostate{};
  }
}

// Copies names and values, so the Row stays valid after the next step() or reset().
Row Statement::row() const {
  requireRow();
  const int count = columnCount();
  std::vector<std::string> names;
  std::vector<Value> values;
  names.reserve(count);
  values.reserve(count);
  for (int i = 0; i < count; ++i) {
    names.push_back(columnName(i));
    values.push_back(columnValue(i));
  }
  return Row(std::move(names), std::move(values));
}

}  // namespace tarvio::support::sqlite
