#pragma once
// Small owners for SQLite handles, private to the store's backend.

#include <sqlite3.h>

#include <memory>
#include <string>
#include <string_view>

namespace platform::store::sqlite {

struct CloseDatabase {
  void operator()(sqlite3* database) const { sqlite3_close_v2(database); }
};
using DatabaseHandle = std::unique_ptr<sqlite3, CloseDatabase>;

struct FinalizeStatement {
  void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};

// A statement prepared once and run many times with bound parameters.
class Statement {
 public:
  Statement() = default;
  // Empty (ok() false) when the SQL does not prepare; error_message(database) says why.
  Statement(sqlite3* database, std::string_view sql);

  bool ok() const { return m_statement != nullptr; }
  sqlite3_stmt* get() const { return m_statement.get(); }

 private:
  std::unique_ptr<sqlite3_stmt, FinalizeStatement> m_statement;
};

// One run of a statement; the statement is reset and its bindings cleared when the run ends.
class Run {
 public:
  explicit Run(const Statement& statement) : m_statement(statement.get()) {}
  ~Run() {
    sqlite3_reset(m_statement);
    sqlite3_clear_bindings(m_statement);
  }
  Run(const Run&) = delete;
  Run& operator=(const Run&) = delete;

  // False when SQLite refused the value (too big, out of memory): the parameter stays NULL and
  // the run must not go on.
  [[nodiscard]] bool bind(int index, std::string_view text) {
    return sqlite3_bind_text64(m_statement, index, text.data(), text.size(), SQLITE_TRANSIENT,
                               SQLITE_UTF8) == SQLITE_OK;
  }
  [[nodiscard]] bool bind(int index, long long number) {
    return sqlite3_bind_int64(m_statement, index, number) == SQLITE_OK;
  }
  [[nodiscard]] bool bind(int index, double number) {
    return sqlite3_bind_double(m_statement, index, number) == SQLITE_OK;
  }

  int step() { return sqlite3_step(m_statement); }
  sqlite3_stmt* get() const { return m_statement; }

  int column_type(int column) const { return sqlite3_column_type(m_statement, column); }
  long long column_integer(int column) const { return sqlite3_column_int64(m_statement, column); }
  double column_real(int column) const { return sqlite3_column_double(m_statement, column); }
  std::string column_text(int column) const;

 private:
  sqlite3_stmt* m_statement;
};

// Runs SQL without parameters or results (pragmas, schema); false on failure.
bool execute(sqlite3* database, const char* sql);
std::string error_message(sqlite3* database);

}  // namespace platform::store::sqlite
