#pragma once
// Where one video of the catalogue comes from and where it lands: the download address on the
// video download server and the file path below the video root. Texts of the catalogue and the
// book id never reach the file system unchecked: a piece that could leave its folder is refused
// before any request, so the device path always stays below the video root.

#include <optional>
#include <string>
#include <string_view>

namespace core::video {

// The selection of one video, as the catalogue leaves it in ControleInfos.
struct Selecao {
  std::string IDLivro;          // StrIDLIvro
  std::string CaminhoVideo;     // the book's server folder ("CaminhoRaiz"), ends in "/"
  std::string TituloLivro;      // TituloLivroVideo: the book folder on the device
  std::string PastaLegenda;     // StrPastaLegenda: the module folder ("" for a single video)
  std::string PastaVideo;       // StrPastaVideo: the content folder, address only
  std::string Video;            // StrVideo: the file name
};

// The selection held in ControleInfos right now.
Selecao selecao_atual();

// A book id is decimal digits only.
bool id_decimal(std::string_view id);
// A name that stays one folder or file name: not "." or "..", and no "/", "\" or NUL. An empty
// name passes (a module without a title has no folder).
bool nome_seguro(std::string_view nome);
// Every piece of the selection that reaches a path or an address is acceptable; the video name
// must not be empty.
bool selecao_segura(const Selecao& s);

// Every byte but letters, digits and "-._~" as "%XX"; "/" is kept when `manter_barras`.
std::string codifica_segmentos(std::string_view texto, bool manter_barras);

// base + CaminhoVideo + PastaLegenda + "/" + (PastaVideo + "/" when not empty) + Video, every
// path segment percent-encoded and the "/" separators kept.
std::string endereco(const std::string& base, const Selecao& s);

// The content root with every "Orlan Audios" replaced by "Orlan Videos", with a final "/" added
// when it lacks one; nothing when the content root is empty.
std::optional<std::string> raiz_video(const std::string& raiz_conteudo);
// video root + title + "/" + module folder + "/" + file name.
std::string pasta_do_video(const std::string& raiz, const Selecao& s);
std::string caminho_do_video(const std::string& raiz, const Selecao& s);

}  // namespace core::video
