/*
 * Runs one preference command on the store in the data folder and returns the exit code: 0 when
 * done, 1 for a missing key or a damaged store, 2 for a bad command or a store that cannot be
 * opened. The store is opened before the command is looked at, so even a mistyped command creates
 * the folder.
 */
#include "app/prefs_command.h"

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "app/runtime.h"
#include "platform/host/files.h"
#include "platform/store/preferences.h"

namespace app {

// The argument list must not be empty; parse_options sees to that.
int run_prefs_command(const std::string& data_dir, const std::vector<std::string>& a) {
  using platform::store::Preferences;
  if (!prepare_data_folder(data_dir)) {
    std::fprintf(stderr, "estante: cannot create %s\n", data_dir.c_str());
    return 2;
  }
  // A damaged store is reported, not repaired: the player's own start recovers it.
  std::string damage;
  auto prefs = Preferences::open(data_dir + "/prefs.sqlite", Preferences::OnDamage::Refuse, &damage);
  if (!prefs && !damage.empty()) {
    std::fprintf(stderr, "estante: the preference store in %s is damaged: %s\n", data_dir.c_str(),
                 damage.c_str());
    return 1;
  }
  if (!prefs) {
    std::fprintf(stderr, "estante: cannot open the preference store in %s\n", data_dir.c_str());
    return 2;
  }
  // The size tests keep a[1] to a[3] within the list.
  if (a[0] == "dump" && a.size() == 1) {
    for (auto& e : prefs->entries())
      std::printf("%s\t%s\t%s\n", e.key.c_str(), platform::store::kind_name(e.kind), e.value.c_str());
    return 0;
  }
  if (a[0] == "get" && a.size() == 2) {
    for (auto& e : prefs->entries())
      if (e.key == a[1]) {
        std::printf("%s\n", e.value.c_str());
        return 0;
      }
    return 1;
  }
  if (a[0] == "set" && a.size() == 4) {
    const std::string &key = a[1], &kind = a[2], &value = a[3];
    bool ok = false;
    // Stays null for text, so whole() may be called only after strtoll or strtof has set it.
    char* end = nullptr;
    // A number is the whole value, and an int fits the store's 32 bits.
    auto whole = [&] { return !value.empty() && *end == 0 && errno == 0; };
    // The conversions set errno on overflow but do not clear it, so an older error would refuse a
    // good number.
    errno = 0;
    if (kind == "text") ok = prefs->set_string(key, value);
    else if (kind == "int" || kind == "integer") {
      long long v = std::strtoll(value.c_str(), &end, 10);
      // 2147483648 fits a long long but is one above INT32_MAX, so it is refused, not wrapped.
      if (whole() && v >= INT32_MIN && v <= INT32_MAX) ok = prefs->set_integer(key, static_cast<std::int32_t>(v));
    } else if (kind == "float" || kind == "real") {
      float v = std::strtof(value.c_str(), &end);
      if (whole()) ok = prefs->set_real(key, v);
    }
    if (!ok) {
      std::fprintf(stderr, "estante: --prefs set KEY text|int|integer|float|real VALUE\n");
      return 2;
    }
    prefs->flush();
    return 0;
  }
  std::fprintf(stderr, "estante: --prefs dump | get KEY | set KEY text|int|integer|float|real VALUE\n");
  return 2;
}

}  // namespace app
