#pragma once
// The order in which the browsing screens list lessons, tracks and exams: names compared as a
// reader compares them, with their numbers as numbers ("Lição 2" before "Lição 10"), letters
// without regard to case or the accents of Portuguese ("Ábaco" beside "abaco", before "Banco").
// The file system's own listing order is arbitrary, and a course must run in its order.

#include <string>
#include <string_view>
#include <vector>

namespace library {

// A strict weak order, total on distinct names: names equal by the rules above fall back to
// their bytes, so a listing always comes out the same.
bool antes_na_ordem_natural(std::string_view a, std::string_view b);
void ordena_natural(std::vector<std::string>& nomes);

}  // namespace library
