#pragma once
// The space each downloaded book takes on the device, as the download screen shows it. A size
// is worked out on the job runner and kept with the version of the book it was measured at, so
// it is measured again only once that version changes, or the book has gone.

#include <cstdint>
#include <optional>
#include <string>

namespace content {

// A size in the style of the top bar's free space: one decimal with a comma, in GB (10^9
// bytes) from 1 GB on and in MB below: "312,4 MB", "1,2 GB".
std::string texto_tamanho(std::uint64_t bytes);

// The bytes the folders of book `id` take below the root ("modulo" + id, and "modulo" + id + "p"),
// as `du` counts them. Walks both trees: a job for the job runner.
std::uint64_t espaco_do_livro(const std::string& raiz, int id);

// The size kept for book `id` of this root, when it was measured at this version.
std::optional<std::uint64_t> tamanho_guardado(const std::string& raiz, int id, const std::string& versao);
void guarda_tamanho(const std::string& raiz, int id, const std::string& versao, std::uint64_t bytes);
// Forgets the size of book `id` (every root): it was removed, or installed again.
void esquece_tamanho(int id);
void esquece_tamanhos();

}  // namespace content
