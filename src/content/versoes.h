#pragma once
// Version lists: decimal content versions joined by "," with no spaces, the element at position
// n being the version of book n. "versoesZelvo" is the server's, "versoesUsuario" the device's,
// where "0" means the book is not held.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace content {

// No catalogue holds more books than this: a book id from outside beyond it indexes no list, so
// that a stray id (999999999) can neither grow a list nor read past one.
inline constexpr int kMaiorIdLivro = 100000;

// Whether book `id` names an element of a list of `tamanho` elements, within kMaiorIdLivro.
bool indice_valido(int id, std::size_t tamanho);

std::vector<std::string> divide_versoes(std::string_view lista);
std::string junta_versoes(const std::vector<std::string>& elementos);

// Whether the catalogue offers book `id` for download: the device does not hold it ("0"), or the
// server's version is greater than the device's. Nothing when either list has no element `id`
// or an element compared is not a decimal integer.
std::optional<bool> precisa_baixar(const std::vector<std::string>& servidor,
                                   const std::vector<std::string>& dispositivo, int id);

// The device's list once book `id` has been downloaded: its element becomes the server's
// element, or "0" when the server's list has none. Nothing when the device's list has no
// element `id`.
std::optional<std::string> versoes_apos_download(std::vector<std::string> dispositivo,
                                                 const std::vector<std::string>& servidor, int id);

}  // namespace content
