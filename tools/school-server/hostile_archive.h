#pragma once
// Hostile archives for the Swap faults: an extractor must refuse each of them without writing
// anything outside its output folder.

#include <filesystem>
#include <optional>
#include <string>

#include "school-server/faults.h"

namespace school_server {

// The hostile archive of the kind, whose ordinary entries lie below `top` ("modulo1"): built in
// `folder` at the first request and kept there.
//   climb      an entry "top/../../fora-da-raiz.txt" that climbs out of the output folder
//   absolute   an entry with the absolute name "/tmp/school-server-fora-da-raiz.txt"
//   link       a symbolic-link entry "top/Lição 1/atalho" pointing far up
//   corrupt    a stored entry whose bytes no longer match its CRC
//   truncated  the first half of a valid archive
//   overlap    100 entries whose central records all point at the first one's 1 MiB of data
//   ratio      an entry of 32 MiB of zeros, deflated about 1000:1
//   size-lie   the same entry, its local header and central record declaring 100 bytes
std::optional<std::filesystem::path> hostile_archive(const std::filesystem::path& folder,
                                                     SwapKind kind, const std::string& top);

}  // namespace school_server
