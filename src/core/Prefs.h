#pragma once
// The preference store of the running player by the key's text, for the callers that have not
// moved onto the screen kit yet (core/kit.h: `core::Tela(*this).le(chaves::usuario)`), which is
// the way to reach it. A missing key (or one holding another kind) reads as "", 0 or 0.0f; without
// a running engine or store reads give those values and writes are dropped.

#include <cstdint>
#include <string>

namespace platform::store {
class Preferences;
}

class Prefs {
 public:
  static std::string GetString(const std::string& key);
  static void SetString(const std::string& key, const std::string& value);
  static std::int32_t GetInt(const std::string& key);
  static void SetInt(const std::string& key, std::int32_t value);
  static float GetFloat(const std::string& key);
  static void SetFloat(const std::string& key, float value);
  static bool HasKey(const std::string& key);
  // Makes every write so far durable on the disk (the record writers call it).
  static void Save();

  // The store of the running engine; null when there is none.
  static platform::store::Preferences* store();
};
