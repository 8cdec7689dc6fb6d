/*
 * Sends each line first to the observers and then, if its level is high enough, to an spdlog
 * logger. One State holds the logger, observers and minimum level, and its mutex guards every
 * access. The logger is built on first use, for standard error only, unless set_file() has
 * installed one before.
 */
#include "platform/host/log.h"

#include "platform/host/files.h"

#include <spdlog/sinks/basic_file_sink.h>
#include <spdlog/sinks/stdout_sinks.h>
#include <spdlog/spdlog.h>

#include <map>
#include <memory>
#include <mutex>
#include <string>

namespace platform::log {
namespace {

struct State {
  std::mutex mutex;
  std::shared_ptr<spdlog::logger> logger;
  std::map<int, Observer> observers;
  int next_handle = 1;
  Level min_level = Level::Info;
};

State& state() {
  static State s;
  return s;
}

std::shared_ptr<spdlog::logger> make_logger(const std::string& file) {
  std::vector<spdlog::sink_ptr> sinks;
  sinks.push_back(std::make_shared<spdlog::sinks::stderr_sink_mt>());
  if (!file.empty()) {
    // Comes before the sink, which would otherwise create the file itself with the mode the umask
    // leaves.
    files::make_private_file(file);  // the log is the owner's alone, as the data folder is
    sinks.push_back(std::make_shared<spdlog::sinks::basic_file_sink_mt>(file));
  }
  auto logger = std::make_shared<spdlog::logger>("estante", sinks.begin(), sinks.end());
  logger->set_pattern("%H:%M:%S.%e %L %v");
  // Lets everything through, because write() has already applied min_level.
  logger->set_level(spdlog::level::trace);
  // Lower levels may stay buffered until a warning, an error or flush().
  logger->flush_on(spdlog::level::warn);
  return logger;
}

spdlog::logger& logger(State& s) {
  if (!s.logger) s.logger = make_logger("");
  return *s.logger;
}

spdlog::level::level_enum to_spdlog(Level level) {
  switch (level) {
    case Level::Debug: return spdlog::level::debug;
    case Level::Info: return spdlog::level::info;
    case Level::Warn: return spdlog::level::warn;
    case Level::Error: return spdlog::level::err;
  }
  return spdlog::level::info;
}

}  // namespace

std::string clip(std::string_view value, std::size_t max_bytes) {
  if (value.size() <= max_bytes) return std::string(value);
  // Steps back to the start of a character: "aé" is 3 bytes, and with max_bytes 2 the cut falls
  // inside "é", moves to 1 and gives "a... (3 bytes)".
  std::size_t cut = max_bytes;
  while (cut > 0 && (static_cast<unsigned char>(value[cut]) & 0xc0) == 0x80) --cut;  // a continuation byte
  return std::string(value.substr(0, cut)) + "... (" + std::to_string(value.size()) + " bytes)";
}

void write(Level level, std::string_view whole) {
  const std::string cut = whole.size() > kMaxLine ? clip(whole, kMaxLine) : std::string();
  // A clipped line is never empty, since it carries the size suffix, so an empty cut means the
  // line was short enough.
  const std::string_view line = cut.empty() ? whole : std::string_view(cut);
  State& s = state();
  std::lock_guard lock(s.mutex);
  // Observers get lines below min_level too. They run with the mutex held, so an observer must not
  // log or add or remove observers, and must copy the text to keep it beyond the call.
  for (auto& [handle, observer] : s.observers) observer(level, line);
  if (level < s.min_level) return;
  // Passed as an argument, so braces in the line are not read as a format.
  logger(s).log(to_spdlog(level), "{}", line);
}

void debug(std::string_view line) { write(Level::Debug, line); }
void info(std::string_view line) { write(Level::Info, line); }
void warn(std::string_view line) { write(Level::Warn, line); }
void error(std::string_view line) { write(Level::Error, line); }

void set_file(const std::string& path) {
  State& s = state();
  std::lock_guard lock(s.mutex);
  // Replaces only the logger; observers and the minimum level stay.
  s.logger = make_logger(path);
}

void set_min_level(Level level) {
  State& s = state();
  std::lock_guard lock(s.mutex);
  s.min_level = level;
}

int add_observer(Observer observer) {
  State& s = state();
  std::lock_guard lock(s.mutex);
  int handle = s.next_handle++;
  s.observers.emplace(handle, std::move(observer));
  return handle;
}

void remove_observer(int handle) {
  State& s = state();
  std::lock_guard lock(s.mutex);
  s.observers.erase(handle);
}

void flush() {
  State& s = state();
  std::lock_guard lock(s.mutex);
  logger(s).flush();
}

}  // namespace platform::log
