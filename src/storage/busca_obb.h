#pragma once
// The expansion-file ("obb") scan: where the module files sit, given a folder of the
// application below the device's Android folder, and which book a module file holds.

#include <optional>
#include <string>
#include <vector>

namespace storage {

// The prefix of `caminho` up to and including its "Android" segment (all segments but the last
// when there is none), each segment preceded by "/", followed by "/obb/moduloZelvos". A path
// that begins with "/" gives a prefix that begins with "//", kept as it is.
std::string pasta_obb(const std::string& caminho);

// The book id of a module file ("modulo12.obb" gives "12"): the name up to its first ".",
// split at every "o", third piece. Nothing when the name has fewer pieces.
std::optional<std::string> id_do_modulo(const std::string& nome);

// The ids of the files whose extension is exactly ".obb", in listing order, each followed by
// ","; nothing when a kept name holds no id.
std::optional<std::string> ids_dos_modulos(const std::vector<std::string>& arquivos);

}  // namespace storage
