#pragma once
// The book download record, kept as JSON under "SaveLivro": the downloaded books per media type,
// and the books ticked on the download screen (ListaTemp, never stored).

#include <string>
#include <vector>

class ControleLivros {
 public:
  struct InfoLivro {
    std::string ID;
    std::string Livro;
    std::string StrVersao;
    int TipoMidia = 0;  // Estaticos::TIPO_MIDIA
    std::string Caminho;
    bool operator==(const InfoLivro&) const = default;
  };

  struct Save {
    std::vector<InfoLivro> ListaDownload;
  };

  static Save StrSave;
  static std::vector<InfoLivro> ListaTemp;

  // Reads "SaveLivro"; absent, it is created empty and written. A stored text that is not JSON
  // is kept aside under "SaveLivro" + "_corrompido" (chaves::corrompido) and the record starts empty.
  static void LoadSave();
  // Writes StrSave under "SaveLivro" and flushes the store.
  static void SaveData();

  static void SalvarLivroDownloadTemp(const std::string& id, const std::string& livro,
                                      const std::string& versao, int tipoMidia,
                                      const std::string& strCaminho);
  static void RemoverLivroDownloadTemp(const std::string& id);
  static void ZerarLista();
  // Appends every ticked book whose (ID, TipoMidia) is not stored yet, empties ListaTemp, saves.
  static void SalvarLivroDownload();
  // Removes the stored entry of `id` of the current media type (Estaticos::TIPOdeMIDIA), saves.
  static void RemoverLivro(const std::string& id);

  static void reset();
};

inline ControleLivros::Save ControleLivros::StrSave;
inline std::vector<ControleLivros::InfoLivro> ControleLivros::ListaTemp;
