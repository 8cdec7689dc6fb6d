#include "platform/store/preferences.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <utility>

#include "platform/host/log.h"
#include "platform/store/sqlite_statement.h"

namespace platform::store {

// The kind (0 text, 1 integer, 2 real) is kept in its own column; the value column has no
// declared type, so SQLite stores each value exactly as bound (no text turns into a number).
// No CHECK on the kind: with the upsert it made a batch of writes forty times slower.
constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS preferences ("
    " key TEXT PRIMARY KEY NOT NULL,"
    " kind INTEGER NOT NULL,"
    " value) WITHOUT ROWID";

struct Preferences::Database {
  sqlite::DatabaseHandle handle;
  sqlite::Statement select_value;
  sqlite::Statement upsert;
  sqlite::Statement select_entries;
  sqlite::Statement begin;
  sqlite::Statement commit;
  sqlite::Statement rollback;

  bool prepare() {
    sqlite3* db = handle.get();
    select_value = sqlite::Statement(db, "SELECT kind, value FROM preferences WHERE key = ?1");
    upsert = sqlite::Statement(db,
                               "INSERT INTO preferences (key, kind, value) VALUES (?1, ?2, ?3) "
                               "ON CONFLICT (key) DO UPDATE SET kind = excluded.kind, value = excluded.value");
    select_entries = sqlite::Statement(db, "SELECT key, kind, value FROM preferences ORDER BY key");
    begin = sqlite::Statement(db, "BEGIN IMMEDIATE");
    commit = sqlite::Statement(db, "COMMIT");
    rollback = sqlite::Statement(db, "ROLLBACK");
    return select_value.ok() && upsert.ok() && select_entries.ok() && begin.ok() && commit.ok() && rollback.ok();
  }

  bool run(const sqlite::Statement& statement) {
    sqlite::Run run(statement);
    return run.step() == SQLITE_DONE;
  }

  std::string error() const { return sqlite::error_message(handle.get()); }
};

namespace {

using Kind = Preferences::Kind;

bool switch_to_wal(sqlite3* db) {
  sqlite::Statement pragma(db, "PRAGMA journal_mode = WAL");
  if (!pragma.ok()) return false;
  sqlite::Run run(pragma);
  return run.step() == SQLITE_ROW && run.column_text(0) == "wal";
}

bool configure(sqlite3* db) {
  sqlite3_extended_result_codes(db, 1);
  sqlite3_busy_timeout(db, 2000);
  return switch_to_wal(db) && sqlite::execute(db, "PRAGMA synchronous = NORMAL") && sqlite::execute(db, kSchema);
}

std::string real_text(double stored) {
  char buffer[32];
  auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, static_cast<float>(stored));
  return error == std::errc() ? std::string(buffer, end) : std::string();
}

// SQLite stores a NaN as NULL; a real key holding NULL was written as NaN.
float real_value(const sqlite::Run& run, int column) {
  if (run.column_type(column) == SQLITE_NULL) return std::numeric_limits<float>::quiet_NaN();
  return static_cast<float>(run.column_real(column));
}

Preferences::Entry entry_of(const sqlite::Run& run) {
  const auto kind = static_cast<Kind>(run.column_integer(1));
  Preferences::Entry entry{run.column_text(0), kind, ""};
  switch (kind) {
    case Kind::Text: entry.value = run.column_text(2); break;
    case Kind::Integer: entry.value = std::to_string(run.column_integer(2)); break;
    case Kind::Real: entry.value = real_text(real_value(run, 2)); break;
  }
  return entry;
}

}  // namespace

const char* kind_name(Preferences::Kind kind) {
  switch (kind) {
    case Kind::Text: return "text";
    case Kind::Integer: return "integer";
    case Kind::Real: return "real";
  }
  return "text";
}

std::unique_ptr<Preferences> Preferences::open(const std::string& file_path) {
  auto database = std::make_unique<Database>();
  sqlite3* db = nullptr;
  const int opened = sqlite3_open_v2(file_path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  database->handle.reset(db);
  if (opened != SQLITE_OK || !configure(db) || !database->prepare()) {
    log::error("PREFERENCES ::: cannot open " + file_path + ": " +
               (db ? database->error() : std::string(sqlite3_errstr(opened))));
    return nullptr;
  }
  return std::make_unique<Preferences>(std::move(database));
}

Preferences::Preferences(std::unique_ptr<Database> database) : m_database(std::move(database)) {}

Preferences::~Preferences() = default;

std::string Preferences::string(const std::string& key) const {
  sqlite::Run run(m_database->select_value);
  run.bind(1, key);
  if (run.step() != SQLITE_ROW || static_cast<Kind>(run.column_integer(0)) != Kind::Text) return "";
  return run.column_text(1);
}

std::int32_t Preferences::integer(const std::string& key) const {
  sqlite::Run run(m_database->select_value);
  run.bind(1, key);
  if (run.step() != SQLITE_ROW || static_cast<Kind>(run.column_integer(0)) != Kind::Integer) return 0;
  return static_cast<std::int32_t>(run.column_integer(1));
}

float Preferences::real(const std::string& key) const {
  sqlite::Run run(m_database->select_value);
  run.bind(1, key);
  if (run.step() != SQLITE_ROW || static_cast<Kind>(run.column_integer(0)) != Kind::Real) return 0.0f;
  return real_value(run, 1);
}

bool Preferences::has(const std::string& key) const {
  sqlite::Run run(m_database->select_value);
  run.bind(1, key);
  return run.step() == SQLITE_ROW;
}

template <typename Bind>
bool Preferences::write(const std::string& key, Kind kind, Bind bind_value) {
  if (m_batch_failed) return false;
  sqlite::Run run(m_database->upsert);
  run.bind(1, key);
  run.bind(2, static_cast<long long>(kind));
  bind_value(run);
  if (run.step() == SQLITE_DONE) return true;
  log::error("PREFERENCES ::: write of " + key + " failed: " + m_database->error());
  if (m_batch_depth > 0) m_batch_failed = true;
  return false;
}

bool Preferences::set_string(const std::string& key, const std::string& value) {
  return write(key, Kind::Text, [&](sqlite::Run& run) { run.bind(3, std::string_view(value)); });
}

bool Preferences::set_integer(const std::string& key, std::int32_t value) {
  return write(key, Kind::Integer, [&](sqlite::Run& run) { run.bind(3, static_cast<long long>(value)); });
}

bool Preferences::set_real(const std::string& key, float value) {
  return write(key, Kind::Real, [&](sqlite::Run& run) { run.bind(3, static_cast<double>(value)); });
}

bool Preferences::batch(const std::function<void()>& writes) {
  if (m_batch_depth > 0) {
    writes();
    return !m_batch_failed;
  }
  if (!m_database->run(m_database->begin)) {
    // Without a transaction each write is still atomic on its own; none is dropped.
    log::warn("PREFERENCES ::: batch runs write by write: " + m_database->error());
    writes();
    return false;
  }
  return run_batch(writes);
}

bool Preferences::run_batch(const std::function<void()>& writes) {
  m_batch_depth = 1;
  try {
    writes();
  } catch (...) {
    m_database->run(m_database->rollback);
    m_batch_depth = 0;
    m_batch_failed = false;
    throw;
  }
  m_batch_depth = 0;
  const bool failed = std::exchange(m_batch_failed, false);
  if (!failed && m_database->run(m_database->commit)) return true;
  if (!failed) log::error("PREFERENCES ::: batch commit failed: " + m_database->error());
  if (!sqlite3_get_autocommit(m_database->handle.get())) m_database->run(m_database->rollback);
  return false;
}

void Preferences::flush() {
  const int result = sqlite3_wal_checkpoint_v2(m_database->handle.get(), nullptr, SQLITE_CHECKPOINT_PASSIVE,
                                               nullptr, nullptr);
  if (result != SQLITE_OK) log::warn("PREFERENCES ::: flush failed: " + m_database->error());
}

std::vector<Preferences::Entry> Preferences::entries() const {
  std::vector<Entry> all;
  sqlite::Run run(m_database->select_entries);
  while (run.step() == SQLITE_ROW) all.push_back(entry_of(run));
  return all;
}

}  // namespace platform::store
