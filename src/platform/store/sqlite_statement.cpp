/*
 * Prepares SQL into owned statements, copies text results out of SQLite and wraps its plain
 * execution and error calls.
 */
#include "platform/store/sqlite_statement.h"

namespace platform::store::sqlite {

Statement::Statement(sqlite3* database, std::string_view sql) {
  sqlite3_stmt* statement = nullptr;
  if (sqlite3_prepare_v3(database, sql.data(), static_cast<int>(sql.size()), SQLITE_PREPARE_PERSISTENT,
                         &statement, nullptr) == SQLITE_OK)
    m_statement.reset(statement);
}

// The copy outlives the next step. The text is fetched before its byte count because fetching may
// convert the value; using the count keeps embedded zero bytes.
std::string Run::column_text(int column) const {
  const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(m_statement, column));
  if (!text) return "";
  return std::string(text, static_cast<size_t>(sqlite3_column_bytes(m_statement, column)));
}

bool execute(sqlite3* database, const char* sql) {
  return sqlite3_exec(database, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

std::string error_message(sqlite3* database) { return sqlite3_errmsg(database); }

}  // namespace platform::store::sqlite
