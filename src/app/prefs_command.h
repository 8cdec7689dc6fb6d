#pragma once
// estante --data-dir DIR --prefs dump | get KEY | set KEY text|int|integer|float|real VALUE (the dump's kind names serve too)

#include <string>
#include <vector>

namespace app {

int run_prefs_command(const std::string& data_dir, const std::vector<std::string>& args);

}  // namespace app
