#pragma once
// What every removal of a book does on the disk and in the version list, kept apart from the
// screens so that it is checked on its own. A book's folders are the content root + "modulo" +
// id (+ "p" for its exams) in audio mode and + "modulov" + id in video mode; the id is always a
// decimal number, so a removal reaches nothing but the book's own folders below that root.

#include <optional>
#include <string>
#include <string_view>

namespace remocao {

// The book id of a cover name or a record: decimal digits only (no sign, no spaces), small
// enough for an int. Nothing otherwise.
std::optional<int> id_decimal(std::string_view texto);

// "modulov" in video mode, "modulo" in audio mode.
const char* prefixo(int tipo_midia);

enum class Pastas { Apagadas, Ausentes, Falhou };

// Deletes root + prefix + id and, when present, root + prefix + id + "p", with everything in
// them (links are removed, never followed). A root that is "" is no content root: Ausentes.
// A root without its final "/" gets one.
Pastas apaga_pastas(std::string raiz, int tipo_midia, int id);

// The version list with element `indice` set to "0"; a list that has no such element is
// extended with "0" elements up to it first. An index beyond any catalogue
// (content::kMaiorIdLivro) leaves the list unchanged, logged.
std::string zera_versao(std::string_view lista, int indice);

}  // namespace remocao
