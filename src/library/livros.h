#pragma once
// A book's name as the bookshelf finds it in the stored book list ("LivrosDisponiveis").

#include <string>
#include <string_view>

namespace library {

// Field 1 of the first record (records end with "*", fields split at "|") whose field 0 is `id`.
// "" when no record matches, and when the search meets a record whose field 0 is not a number
// (the search stops there; the empty piece after the final "*" is one).
std::string nome_do_livro(std::string_view lista, int id);

}  // namespace library
