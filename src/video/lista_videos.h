#pragma once
// The video list "modulov.txt": line n is the download address of the video archive of book
// n + 1. Asked for once per run by the first screen that carries the media-type opener; kept in
// "LivrosLista" so that the last list received stays in use when a request fails.

#include <string>
#include <vector>

#include "core/kit.h"
#include "platform/scene/task.h"

namespace video {

// The body split at every line feed, nothing trimmed: a final line feed leaves an empty line.
std::vector<std::string> linhas_da_lista(const std::string& corpo);

// Requests the list; an answer with a good status replaces the stored list, a failed transfer or
// an error status only logs.
platform::Task<> PedeListaVideos(core::Tela tela);

}  // namespace video
