/*
 * Books ticked for download wait in ListaTemp until SalvarLivroDownload merges them into StrSave
 * and writes the record. LoadSave has to come before the merge or RemoverLivro, because both write
 * the whole of StrSave back through SaveData. A stored entry is identified by ID together with
 * TipoMidia, so one book can be held once as audio and once as video.
 */
#include "core/ControleLivros.h"

#include <algorithm>

#include "core/Estaticos.h"
#include "core/registros.h"
#include "platform/host/log.h"

namespace {
const chaves::Texto& kChave = chaves::SaveLivro;
const std::string kTipo = "ControleLivros.Save";
}  // namespace

void ControleLivros::LoadSave() {
  core::registros::carregar_em(kChave, kTipo, StrSave, [] {
    StrSave.ListaDownload = {};
    SaveData();
  });
}

void ControleLivros::SaveData() {
  core::registros::gravar(kChave, core::registros::escrever(StrSave), "SAVE: " + kTipo);
}

void ControleLivros::SalvarLivroDownloadTemp(const std::string& id, const std::string& livro,
                                             const std::string& versao, int tipoMidia,
                                             const std::string& strCaminho) {
  platform::log::info("ID: " + id + " Livro: " + livro + " Versao: " + versao +
                      " TipoMidia: " + std::to_string(tipoMidia) + " CAminho: " + strCaminho);
  ListaTemp.push_back({id, livro, versao, tipoMidia, strCaminho});
}

void ControleLivros::RemoverLivroDownloadTemp(const std::string& id) {
  // Compares the ID alone, so ticks of both media types go, and repeated ticks with them.
  std::erase_if(ListaTemp, [&](const InfoLivro& x) { return x.ID == id; });
}

void ControleLivros::ZerarLista() { ListaTemp = {}; }

void ControleLivros::SalvarLivroDownload() {
  auto& lista = StrSave.ListaDownload;
  for (const InfoLivro& x : ListaTemp) {
    // Checked against the growing list, so a book ticked twice is appended once. With ID 7 stored
    // as audio, ticking 7 as video adds an entry, while ticking it as audio again keeps the old
    // version and path.
    bool ja_tem = std::any_of(lista.begin(), lista.end(), [&](const InfoLivro& y) {
      return y.ID == x.ID && y.TipoMidia == x.TipoMidia;
    });
    if (!ja_tem) lista.push_back(x);
  }
  ListaTemp = {};
  SaveData();
}

void ControleLivros::RemoverLivro(const std::string& id) {
  const int tipo = Estaticos::TIPOdeMIDIA();
  auto& lista = StrSave.ListaDownload;
  auto it = std::find_if(lista.begin(), lista.end(), [&](const InfoLivro& x) {
    return x.ID == id && x.TipoMidia == tipo;
  });
  if (it != lista.end()) {
    platform::log::info("REMOVER: " + id);
    lista.erase(it);
  }
  SaveData();
}

void ControleLivros::reset() {
  StrSave = Save();
  ListaTemp.clear();
}
