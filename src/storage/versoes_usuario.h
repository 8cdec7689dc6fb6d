#pragma once
// The device's version list ("versoesUsuario"): one content version per book id, comma
// separated, "0" for a book not held. What the storage screen does to it before each pass.

#include <optional>
#include <string>

namespace storage {

// The list of a device that holds nothing: 223 zeros joined by commas.
std::string versoes_padrao();

struct VersoesNormalizadas {
  std::optional<std::string> gravar;  // the new stored value, when it changes
  std::string devolvida;              // the list handed to the caller
  bool erro = false;                  // an element was not a decimal integer
};

// An empty list becomes the default; a list of fewer than 100 elements gains 100 more "0"
// elements (whatever its length was). The list handed back reads every element of value 1 as
// "0", while the stored list keeps it. On an element that is not a decimal integer the list is
// handed back as read (or as extended) and `erro` is set.
VersoesNormalizadas normaliza_versoes(const std::string& lida);

}  // namespace storage
