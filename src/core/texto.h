#pragma once
// Text helpers every subsystem uses on the stored lists and the server's answers.

#include <string>
#include <string_view>
#include <vector>

namespace core {

// Splits at every separator, keeping empty pieces ("a*b*" gives "a", "b", "").
std::vector<std::string> divide(std::string_view texto, char separador);

// A whole decimal integer (an optional sign, digits) with any white space around it: " 3\n"
// gives 3; false for "", "3a", "3 4". Every id and version field of a book record reads this way,
// so a list written with a line break after each "*" keeps its names and versions.
bool numero(std::string_view texto, int& valor);

}  // namespace core
