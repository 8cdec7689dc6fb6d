#pragma once
// The preference store: a persistent map from text keys to text, 32-bit integer and 32-bit float
// values, kept in one SQLite database file in the private data folder.
//
// Durability: the database runs in WAL mode with synchronous=NORMAL. Every write is its own
// transaction (or part of a batch) and is atomic. A write that has returned is in the write-ahead
// log, which the operating system holds, so it survives a crash or kill of the process; the store
// always reopens consistent. What NORMAL leaves open is a power loss or kernel crash, which may
// lose the last writes (never corrupt the file); flush() closes that gap by checkpointing, which
// syncs the log and the database to the disk. FULL would sync on every write, a disk flush per
// key for the screens that write a dozen keys in a row, to protect against a failure the system's
// own flush points (after each saved record) already cover.
//
// Thread: interface thread only (one connection, no locks of our own).

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace platform::store {

namespace sqlite {
class Run;
}

class Preferences {
 public:
  enum class Kind { Text, Integer, Real };

  struct Entry {
    std::string key;
    Kind kind;
    std::string value;  // the value as text (a float in its shortest exact form)
    bool operator==(const Entry&) const = default;
  };

  // What open() does with a file that is damaged (not a database, or pages that fail SQLite's
  // quick check at open).
  enum class OnDamage {
    Recover,  // keep the file aside as FILE_corrompido (or _corrompido2...) with its log, and
              // start a new store holding every key that can still be read from it
    Refuse,   // open nothing
  };

  // Opens or creates the store at this path (its folder must exist); null, with a log line,
  // when the file cannot be opened as a store (or is damaged, with Refuse). *damage, when
  // given, receives why a damaged file was found damaged.
  static std::unique_ptr<Preferences> open(const std::string& file_path,
                                           OnDamage on_damage = OnDamage::Recover,
                                           std::string* damage = nullptr);
  struct Database;  // the backend's state; only open() can make one
  explicit Preferences(std::unique_ptr<Database> database);
  ~Preferences();
  Preferences(const Preferences&) = delete;
  Preferences& operator=(const Preferences&) = delete;

  // A missing key, or a key holding another kind, reads as "", 0 or 0.0f.
  std::string string(const std::string& key) const;
  std::int32_t integer(const std::string& key) const;
  float real(const std::string& key) const;
  bool has(const std::string& key) const;

  // A write replaces the key's value and kind. False (and a log line) when it failed.
  bool set_string(const std::string& key, const std::string& value);
  bool set_integer(const std::string& key, std::int32_t value);
  bool set_real(const std::string& key, float value);

  // Runs the writes in one transaction: all of them are kept or, when the commit fails, none.
  // A batch inside a batch joins the outer one. An exception from `writes` rolls back and
  // propagates. False when the commit failed.
  bool batch(const std::function<void()>& writes);

  // Makes every returned write durable on the disk, beyond a crash of the process.
  void flush();

  // Every key with its kind and value, sorted by key (for "--prefs dump").
  std::vector<Entry> entries() const;

  // Why the file was found damaged when this store was started in its place; "" otherwise.
  const std::string& damage() const { return m_damage; }

 private:
  static std::unique_ptr<Preferences> recover(const std::string& file_path, const std::string& damage);
  bool find(sqlite::Run& run, const std::string& key, Kind kind) const;
  template <typename Bind>
  bool write(const std::string& key, Kind kind, Bind bind_value);
  bool run_batch(const std::function<void()>& writes);

  std::unique_ptr<Database> m_database;
  int m_batch_depth = 0;
  bool m_batch_failed = false;  // a write of the open batch failed: the rest are refused
  std::string m_damage;
};

const char* kind_name(Preferences::Kind kind);  // "text", "integer", "real"

}  // namespace platform::store
