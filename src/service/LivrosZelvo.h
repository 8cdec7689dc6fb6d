#pragma once
// The book list of the download screens: the text of "LivrosDisponiveis" split into book
// records. A record is fields separated by "|" (0 the id, 1 the name, 8 the audio version);
// the list ends every record with "*", so its last piece is empty.

#include <string>
#include <string_view>
#include <vector>

class LivrosZelvo {
 public:
  static std::vector<std::string> Livros;

  // Fills Livros from the stored list text.
  static void Carrega(std::string_view lista);

  // Field 1 of the first record whose id is `id`; "" when none is, or when the search reaches a
  // record whose id is not a number (the empty last piece), where it stops.
  static std::string pegaNomeLivro(int id);
  // Field 8 of that record as a number; 0 in the same cases, or when the field is not a number.
  static int pegaVersao(int id);
};

