#pragma once
// The platform log: plain-text lines, one per call. Callers build the line themselves, mostly as
// an upper-case tag, " ::: " and a value. Never pass a password, a hash, a key or a login address.

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

namespace platform::log {

enum class Level { Debug, Info, Warn, Error };

void debug(std::string_view line);
void info(std::string_view line);
void warn(std::string_view line);
void error(std::string_view line);
// Every line is written whole up to kMaxLine bytes; a longer one is cut as clip() cuts a value.
void write(Level level, std::string_view line);

// A value from outside (an answer, a list) as a line may carry it: whole when short, else its
// first max_bytes (never splitting a UTF-8 character) and its size: "3|Inglês 3|... (1048576 bytes)".
constexpr std::size_t kMaxValue = 256;
constexpr std::size_t kMaxLine = 4096;
std::string clip(std::string_view value, std::size_t max_bytes = kMaxValue);

// Sends lines to this file as well as to standard error (empty path: standard error only).
void set_file(const std::string& path);
void set_min_level(Level level);

// Every line also reaches the observer (tests read the log through it); returns a handle for
// remove_observer.
using Observer = std::function<void(Level, std::string_view)>;
int add_observer(Observer observer);
void remove_observer(int handle);

void flush();

}  // namespace platform::log
