#pragma once
// What --version prints: the player's version and those of the libraries it runs on.

#include <string>

namespace app {

const char* version();       // the project's version, "1.0.0"
std::string version_report();  // one "name version" line each, the player first

}  // namespace app
