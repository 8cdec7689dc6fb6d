/*
 * Stores typed settings in one SQLite table and copes with a damaged file. Opening configures the
 * connection, creates the table, prepares the statements and checks the pages; damage leads either
 * to a refusal or to a recovery that sets the file aside, starts a fresh store and copies the
 * readable keys into it. Reads and writes share one connection and its prepared statements, so a
 * Run resets its statement when it ends. A failed write inside a batch sets a flag that refuses
 * the later ones, and the outermost batch then rolls back.
 */
#include "platform/store/preferences.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>
#include <optional>
#include <utility>

#include "platform/host/files.h"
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

// The handle is declared first so that it is destroyed last: members go in reverse order, which
// finalizes the statements before their connection closes.
struct Preferences::Database {
  sqlite::DatabaseHandle handle;
  sqlite::Statement select_value;
  sqlite::Statement upsert;
  sqlite::Statement select_entries;
  sqlite::Statement begin;
  sqlite::Statement commit;
  sqlite::Statement rollback;

  // The table must exist already, because SQLite resolves its name while preparing;
  // open_database() therefore runs configure() first.
  bool prepare() {
    sqlite3* db = handle.get();
    select_value = sqlite::Statement(db, "SELECT kind, value FROM preferences WHERE key = ?1");
    upsert = sqlite::Statement(db,
                               "INSERT INTO preferences (key, kind, value) VALUES (?1, ?2, ?3) "
                               "ON CONFLICT (key) DO UPDATE SET kind = excluded.kind, value = excluded.value");
    select_entries = sqlite::Statement(db, "SELECT key, kind, value FROM preferences ORDER BY key");
    // IMMEDIATE takes the write lock at once, so a busy database shows up here and not halfway
    // through a batch.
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

// The quick check reads every page of the file (not the indexes' agreement, which the full one
// adds): a store of this size takes a few milliseconds.
std::string integrity_problem(sqlite3* db) {
  // The argument 1 ends the check at its first problem, so one row is enough: "ok" or a
  // description.
  sqlite::Statement check(db, "PRAGMA quick_check(1)");
  if (!check.ok()) return sqlite::error_message(db);
  sqlite::Run run(check);
  const int step = run.step();
  if (step != SQLITE_ROW) return sqlite::error_message(db);
  const std::string answer = run.column_text(0);
  return answer == "ok" ? std::string() : answer;
}

// Extended codes keep the primary code in the low byte: SQLITE_CORRUPT_INDEX is 779, and 779 &
// 0xff gives 11, SQLITE_CORRUPT.
bool is_damage(int code) {
  const int primary = code & 0xff;
  return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

bool switch_to_wal(sqlite3* db) {
  sqlite::Statement pragma(db, "PRAGMA journal_mode = WAL");
  if (!pragma.ok()) return false;
  sqlite::Run run(pragma);
  return run.step() == SQLITE_ROW && run.column_text(0) == "wal";
}

// sqlite3_open_v2 does not read the file yet, so a file that is no database is first noticed here,
// at the switch to WAL. The busy timeout comes before that switch so that it covers it too.
bool configure(sqlite3* db) {
  sqlite3_extended_result_codes(db, 1);
  sqlite3_busy_timeout(db, 2000);
  return switch_to_wal(db) && sqlite::execute(db, "PRAGMA synchronous = NORMAL") && sqlite::execute(db, kSchema);
}

// Narrowing to float first gives the short form: 0.1f is stored as the double 0.10000000149...,
// which would print with all those digits, but as a float it prints "0.1".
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

// Expects the columns key, kind, value in that order. A kind number outside the enum matches no
// case and leaves the value empty.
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
  // Reached by a number outside the enum, which the cast in entry_of() can produce.
  return "text";
}

namespace {

// Both texts empty means a usable store; open_database() fills at most one of them.
struct Opened {
  std::unique_ptr<Preferences::Database> database;
  std::string damage;  // why the file is no sound store; "" when it is, or when it cannot be opened
  std::string error;   // why it cannot be opened at all
};

Opened open_database(const std::string& file_path) {
  // SQLite gives its log and shared-memory files the database file's mode.
  files::make_private_file(file_path);
  Opened opened;
  opened.database = std::make_unique<Preferences::Database>();
  sqlite3* db = nullptr;
  const int code = sqlite3_open_v2(file_path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  // SQLite hands back a handle even after a failed open, unless it could not allocate one, so
  // ownership is taken before the code is checked.
  opened.database->handle.reset(db);
  if (code != SQLITE_OK) {
    opened.error = db ? opened.database->error() : std::string(sqlite3_errstr(code));
  } else if (!configure(db) || !opened.database->prepare()) {
    (is_damage(sqlite3_extended_errcode(db)) ? opened.damage : opened.error) = opened.database->error();
  } else {
    opened.damage = integrity_problem(db);
  }
  return opened;
}

// The first free name beside the store for its damaged copy: FILE_corrompido, FILE_corrompido2...
std::string aside_name(const std::string& file_path) {
  for (int n = 1;; ++n) {
    const std::string name = file_path + "_corrompido" + (n > 1 ? std::to_string(n) : "");
    std::FILE* probe = std::fopen(name.c_str(), "rb");
    if (probe == nullptr) return name;
    std::fclose(probe);
  }
}

// Moves the store with its log and shared memory aside; the log holds the latest writes.
std::string move_aside(const std::string& file_path) {
  const std::string aside = aside_name(file_path);
  // SQLite finds a log by the database's name plus "-wal", so both need the same new stem for
  // salvage() to see the logged writes. The shared memory is an index of the log that SQLite
  // rebuilds.
  std::rename(file_path.c_str(), aside.c_str());
  std::rename((file_path + "-wal").c_str(), (aside + "-wal").c_str());
  std::remove((file_path + "-shm").c_str());
  return aside;
}

// Reads one way through the keys until the damage stops the walk.
void read_until_damage(sqlite3* db, const char* sql, std::vector<Preferences::Entry>& found) {
  // A WITHOUT ROWID table is stored in key order, so ORDER BY key needs no sort and rows arrive
  // before the walk meets a bad page.
  sqlite::Statement select(db, sql);
  if (!select.ok()) return;
  sqlite::Run run(select);
  while (run.step() == SQLITE_ROW) found.push_back(entry_of(run));
}

// Every key the damaged copy still gives: from the first key forwards and from the last
// backwards, so that one damaged page loses only the keys it held.
std::vector<Preferences::Entry> salvage(const std::string& aside) {
  std::vector<Preferences::Entry> found;
  sqlite3* raw = nullptr;
  // Without SQLITE_OPEN_CREATE a missing copy is an error and not a new, empty file.
  sqlite3_open_v2(aside.c_str(), &raw, SQLITE_OPEN_READWRITE, nullptr);
  sqlite::DatabaseHandle db(raw);
  if (raw == nullptr) return found;
  read_until_damage(raw, "SELECT key, kind, value FROM preferences ORDER BY key", found);
  // With keys a to f, and c and d on the bad page, the first walk gives a, b and this one f, e.
  // Where both walks get through, keys come twice; recover() drops the repeats.
  read_until_damage(raw, "SELECT key, kind, value FROM preferences ORDER BY key DESC", found);
  return found;
}

// Parses the texts made by entry_of() back into typed values. False means the entries were not
// committed as one transaction.
bool copy_into(Preferences& store, const std::vector<Preferences::Entry>& entries) {
  return store.batch([&] {
    for (const Preferences::Entry& entry : entries) {
      switch (entry.kind) {
        case Kind::Text: store.set_string(entry.key, entry.value); break;
        case Kind::Integer: store.set_integer(entry.key, static_cast<std::int32_t>(std::stoll(entry.value))); break;
        case Kind::Real: store.set_real(entry.key, entry.value.empty() ? 0.0f : std::stof(entry.value)); break;
      }
    }
  });
}

}  // namespace

// A file that cannot be opened, for instance for lack of permission, is reported and left in
// place; damage alone leads to recovery.
std::unique_ptr<Preferences> Preferences::open(const std::string& file_path, OnDamage on_damage,
                                               std::string* damage) {
  Opened opened = open_database(file_path);
  if (!opened.error.empty()) {
    log::error("PREFERENCES ::: cannot open " + file_path + ": " + opened.error);
    return nullptr;
  }
  if (opened.damage.empty()) return std::make_unique<Preferences>(std::move(opened.database));
  log::error("PREFERENCES ::: damaged store " + file_path + ": " + opened.damage);
  // Filled before the refusal, so a caller that gets null can still learn of the damage.
  if (damage != nullptr) *damage = opened.damage;
  if (on_damage == OnDamage::Refuse) return nullptr;
  // Closes the connection before recover() renames the files under it.
  opened.database.reset();
  return recover(file_path, opened.damage);
}

std::unique_ptr<Preferences> Preferences::recover(const std::string& file_path, const std::string& damage) {
  const std::string aside = move_aside(file_path);
  Opened fresh = open_database(file_path);
  if (!fresh.error.empty() || !fresh.damage.empty()) {
    log::error("PREFERENCES ::: cannot start a new store " + file_path + ": " + fresh.error + fresh.damage);
    return nullptr;
  }
  auto store = std::make_unique<Preferences>(std::move(fresh.database));
  std::vector<Entry> found = salvage(aside);
  // std::unique drops neighbouring repeats only, hence the sort by key before it.
  std::sort(found.begin(), found.end(), [](const Entry& a, const Entry& b) { return a.key < b.key; });
  found.erase(std::unique(found.begin(), found.end(), [](const Entry& a, const Entry& b) { return a.key == b.key; }),
              found.end());
  const bool copied = copy_into(*store, found);
  store->flush();
  log::warn("PREFERENCES ::: damaged store kept as " + aside + "; " + std::to_string(found.size()) +
            " keys recovered" + (copied ? "" : ", not all of them written"));
  store->m_damage = damage;
  return store;
}

Preferences::Preferences(std::unique_ptr<Database> database) : m_database(std::move(database)) {}

// Defined here because unique_ptr needs the complete Database to delete it, and the header only
// declares that type.
Preferences::~Preferences() = default;

// Steps the key's lookup: true with a row of the kind, false when the key is missing, of another
// kind or unreadable (logged).
bool Preferences::find(sqlite::Run& run, const std::string& key, Kind kind) const {
  if (!run.bind(1, key)) {
    log::error("PREFERENCES ::: read of a key of " + std::to_string(key.size()) + " bytes refused");
    return false;
  }
  const int step = run.step();
  // The row stays current after the return, so the caller reads the value, column 1, from the same
  // Run.
  if (step == SQLITE_ROW) return static_cast<Kind>(run.column_integer(0)) == kind;
  if (step != SQLITE_DONE) log::error("PREFERENCES ::: read of " + key + " failed: " + m_database->error());
  return false;
}

std::string Preferences::string(const std::string& key) const {
  sqlite::Run run(m_database->select_value);
  return find(run, key, Kind::Text) ? run.column_text(1) : std::string();
}

std::int32_t Preferences::integer(const std::string& key) const {
  sqlite::Run run(m_database->select_value);
  return find(run, key, Kind::Integer) ? static_cast<std::int32_t>(run.column_integer(1)) : 0;
}

float Preferences::real(const std::string& key) const {
  sqlite::Run run(m_database->select_value);
  return find(run, key, Kind::Real) ? real_value(run, 1) : 0.0f;
}

// Ignores the kind: true also for a key that a getter of another kind reads as its default.
bool Preferences::has(const std::string& key) const {
  sqlite::Run run(m_database->select_value);
  if (!run.bind(1, key)) return false;
  const int step = run.step();
  if (step != SQLITE_ROW && step != SQLITE_DONE) {
    log::error("PREFERENCES ::: read of " + key + " failed: " + m_database->error());
  }
  return step == SQLITE_ROW;
}

template <typename Bind>
bool Preferences::write(const std::string& key, Kind kind, Bind bind_value) {
  // A batch with one failed write can no longer be kept whole, so later writes stop here until
  // run_batch() clears the flag.
  if (m_batch_failed) return false;
  sqlite::Run run(m_database->upsert);
  const bool bound = run.bind(1, key) && run.bind(2, static_cast<long long>(kind)) && bind_value(run);
  if (bound && run.step() == SQLITE_DONE) return true;
  log::error("PREFERENCES ::: write of " + key.substr(0, 200) + " failed: " +
             (bound ? m_database->error() : std::string("value refused")));
  if (m_batch_depth > 0) m_batch_failed = true;
  return false;
}

bool Preferences::set_string(const std::string& key, const std::string& value) {
  return write(key, Kind::Text, [&](sqlite::Run& run) { return run.bind(3, std::string_view(value)); });
}

// The cast picks the overload: a 32-bit integer converts equally well to long long and to double,
// so the call would be ambiguous.
bool Preferences::set_integer(const std::string& key, std::int32_t value) {
  return write(key, Kind::Integer, [&](sqlite::Run& run) { return run.bind(3, static_cast<long long>(value)); });
}

// A double holds a float exactly, so real_value() gets the same number back.
bool Preferences::set_real(const std::string& key, float value) {
  return write(key, Kind::Real, [&](sqlite::Run& run) { return run.bind(3, static_cast<double>(value)); });
}

bool Preferences::batch(const std::function<void()>& writes) {
  // SQLite refuses a BEGIN inside a transaction, so an inner batch just runs and leaves commit or
  // rollback to the outer one.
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
    // Reset before rethrowing, or later writes would count as part of a batch that is gone.
    m_batch_depth = 0;
    m_batch_failed = false;
    throw;
  }
  m_batch_depth = 0;
  const bool failed = std::exchange(m_batch_failed, false);
  if (!failed && m_database->run(m_database->commit)) return true;
  if (!failed) log::error("PREFERENCES ::: batch commit failed: " + m_database->error());
  // SQLite ends the transaction itself on some errors, such as a full disk, and autocommit is then
  // on again. After a busy commit it is still open and has to be rolled back here, or the next
  // BEGIN would fail.
  if (!sqlite3_get_autocommit(m_database->handle.get())) m_database->run(m_database->rollback);
  return false;
}

void Preferences::flush() {
  // PASSIVE copies what it can without waiting for other connections. SQLite refuses a checkpoint
  // while this connection has a write transaction open, so flush belongs after a batch, not inside
  // it.
  const int result = sqlite3_wal_checkpoint_v2(m_database->handle.get(), nullptr, SQLITE_CHECKPOINT_PASSIVE,
                                               nullptr, nullptr);
  if (result != SQLITE_OK) log::warn("PREFERENCES ::: flush failed: " + m_database->error());
}

std::vector<Preferences::Entry> Preferences::entries() const {
  std::vector<Entry> all;
  sqlite::Run run(m_database->select_entries);
  int step = SQLITE_ROW;
  while ((step = run.step()) == SQLITE_ROW) all.push_back(entry_of(run));
  // A failure midway still returns the rows read so far.
  if (step != SQLITE_DONE) log::error("PREFERENCES ::: listing failed: " + m_database->error());
  return all;
}

}  // namespace platform::store
