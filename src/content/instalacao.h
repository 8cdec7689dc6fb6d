#pragma once
// How a downloaded book becomes an installed one. Its archive is unpacked into a provisional
// folder of the content root, and only a complete extraction takes the place of the installed
// folders; the book joins the saved download list only then. A failed download removes what it
// wrote and leaves a book installed before exactly as it was: folders, record and version.

#include <string>
#include <vector>

#include "core/ControleLivros.h"

namespace content {

// The hidden folder of the content root where book `id` is unpacked: raiz + ".baixando" + id.
std::string pasta_provisoria(const std::string& raiz, int id);

// Moves every entry of the provisional folder into the root, each replacing the entry of the same
// name (the book's folders of an earlier version), then removes the provisional folder. False
// (logged) when an entry could not be moved.
bool instala(const std::string& provisoria, const std::string& raiz);

// Removes what a failed download of a book wrote: its archive file and its provisional folder.
void descarta(const std::string& arquivo, const std::string& provisoria);

// Records book `id` as downloaded: its entries among the ticked books `pendentes` join the saved
// download list, unless the list has the book in that media type already, and leave `pendentes`.
void registra_baixado(std::vector<ControleLivros::InfoLivro>& pendentes, const std::string& id);

}  // namespace content
