#pragma once
// The folders of a lesson or an exam as the track lists and the player read them: which files
// are tracks, how a track is labelled, and the play list text handed to the player ("nomeSons":
// every name followed by "#").

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace library {

// The names of the files of a folder ending exactly in ".ogg" or ".mp3" (case-sensitive), in the
// natural order (library/ordem_natural.h). Nothing when the folder is missing or cannot be read.
std::optional<std::vector<std::string>> lista_faixas(const std::string& pasta);
// Every file of a folder, whatever its extension, in natural order.
std::optional<std::vector<std::string>> lista_arquivos(const std::string& pasta);
// The sub-folders of a folder, in natural order.
std::optional<std::vector<std::string>> lista_subpastas(const std::string& pasta);

bool e_faixa(std::string_view nome);
// The button label of a track: every ".mp3" removed, then every ".mp4" (".ogg" stays).
std::string rotulo_faixa(std::string_view nome);

std::string junta_sons(const std::vector<std::string>& nomes);
// The names of a play list text, without the empty piece after the final "#".
std::vector<std::string> separa_sons(std::string_view texto);

// The suffix of a file name from its last "." on (".mp3"); "" without a ".".
std::string extensao(std::string_view nome);
// A playable extension: it contains "ogg", "wav" or "mp3" (case-sensitive).
bool tipo_valido(std::string_view ext);
// Whether the folder holds a file of a playable type; nothing when it cannot be listed.
std::optional<bool> tem_arquivo_tocavel(const std::string& pasta);

// The application's own picture of a book ("Imagens/capa" + id), as an asset path.
std::string imagem_do_livro(int livro);

}  // namespace library
