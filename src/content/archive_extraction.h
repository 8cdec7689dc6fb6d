#pragma once
// The extraction step of the download task: one archive unpacked below the content root by the
// platform's zip extraction on a thread of its own, so the screen keeps drawing meanwhile. An
// entry that would land outside the root fails the whole archive before anything is written.

#include <functional>
#include <string>

#include "platform/scene/task.h"

namespace platform {
class ZipExtraction;
}

namespace content {

// Called once a frame while the extraction runs, and once at its end, with its counters.
using AoExtrair = std::function<void(const platform::ZipExtraction&)>;

// Unpacks `arquivo` into `raiz` and gives the result code (platform::ZipResult; Ok when every
// entry was written). Ending the task before the extraction is over stops it and waits for its
// thread.
platform::Task<int> extrai_arquivo(std::string arquivo, std::string raiz, AoExtrair ao_extrair);

}  // namespace content
