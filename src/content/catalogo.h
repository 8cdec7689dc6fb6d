#pragma once
// The rules of the book lists of the download screen and the catalogue screen, apart from their
// widgets: which books video mode lists, which folders online mode clears, which book folders
// are on storage, and which cover positions the catalogue releases.

#include <optional>
#include <string>
#include <vector>

namespace content {

// Video mode lists book `id` only when the video module list has a line for it: the line at
// position id - 1 exists and is longer than 4 characters.
bool tem_video(const std::vector<std::string>& livros_video, int id);

// Online mode keeps no book between two openings of the download screen: for every position a
// of the book list (0 to quantidade - 1, positions rather than ids) the folder
// raiz + complemento + a goes, and with it raiz + complemento + a + "p". A "p" folder whose
// main folder is missing is left alone.
void limpa_pastas_online(const std::string& raiz, const std::string& complemento, int quantidade);

// The ids from 1 to 100 whose folder raiz + "/Orlan Audios/sons/modulo" + id exists, each
// followed by "-".
std::string livros_na_pasta(const std::string& raiz);

// The cover positions the catalogue screen releases. A user of type "N" gets the positions its
// books name (each a cover position, whose cover name without "capa" is the entry); everyone
// else gets every cover that is not an empty place "b". Entries of "b" covers stay empty.
// Nothing when a book names no cover position (not a number, or outside the covers).
std::optional<std::vector<std::string>> posicoes_liberadas(const std::string& status,
                                                           const std::vector<std::string>& capas,
                                                           const std::vector<std::string>& livros);

}  // namespace content
