#pragma once
// The extraction step of the download task: the archive's bytes go from its transfer straight
// into the platform's streaming extraction, which unpacks them into the book's staging folder on
// a thread of its own while the transfer goes on, so the archive is never written whole and the
// screen keeps drawing. An entry that would land outside the folder, or any other breach, fails
// the extraction, which takes back what it wrote.

#include <functional>
#include <memory>
#include <string>

#include "platform/scene/task.h"

namespace platform {
class ZipStream;
namespace net {
class BodySink;
}
}  // namespace platform

namespace content {

// Starts the extraction of the archive at address file `arquivo` (named in the log only) into
// the staging folder `provisoria`.
std::shared_ptr<platform::ZipStream> inicia_extracao(const std::string& arquivo, const std::string& provisoria);

// The body of a transfer handed to the extraction: it holds the transfer back while the
// extraction's queue is full, goes on from the byte reached after a resume, and starts the
// extraction again when the whole archive comes anew.
std::shared_ptr<platform::net::BodySink> alimentador(std::shared_ptr<platform::ZipStream> extracao);

// Called once a frame while the extraction finishes, and once at its end, with its counters.
using AoExtrair = std::function<void(const platform::ZipStream&)>;

// Tells the extraction that the archive has ended and waits a frame at a time for it to check
// the central directory and finish; gives the result code (platform::ZipResult; Ok when every
// entry was written). Ending the task before stops the extraction.
platform::Task<int> conclui_extracao(std::shared_ptr<platform::ZipStream> extracao, AoExtrair ao_extrair);

}  // namespace content
