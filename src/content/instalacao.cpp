#include "content/instalacao.h"

#include <algorithm>

#include "content/download_pipeline.h"
#include "platform/host/files.h"
#include "platform/host/log.h"

namespace content {

std::string pasta_provisoria(const std::string& raiz, int id) {
  return junta_caminho(raiz, ".baixando" + std::to_string(id));
}

bool instala(const std::string& provisoria, const std::string& raiz) {
  std::vector<std::string> entradas;
  for (auto lista : {platform::files::list_directories(provisoria), platform::files::list_files(provisoria)}) {
    if (!lista) {
      platform::log::error("INSTALAR ::: pasta ilegivel " + provisoria);
      return false;
    }
    entradas.insert(entradas.end(), lista->begin(), lista->end());
  }
  for (const std::string& nome : entradas) {
    const std::string destino = junta_caminho(raiz, nome);
    if (!platform::files::remove_all(destino) ||
        !platform::files::rename(junta_caminho(provisoria, nome), destino)) {
      platform::log::error("INSTALAR ::: nao moveu " + nome + " para " + raiz);
      return false;
    }
  }
  platform::files::remove_all(provisoria);
  return true;
}

void descarta(const std::string& arquivo, const std::string& provisoria) {
  platform::files::remove_file(arquivo);
  platform::files::remove_all(provisoria);
  platform::log::info("DESCARTADO ::: " + arquivo);
}

void registra_baixado(std::vector<ControleLivros::InfoLivro>& pendentes, const std::string& id) {
  auto& salvos = ControleLivros::StrSave.ListaDownload;
  bool mudou = false;
  for (const ControleLivros::InfoLivro& livro : pendentes) {
    if (livro.ID != id) continue;
    bool ja_tem = std::any_of(salvos.begin(), salvos.end(), [&](const ControleLivros::InfoLivro& s) {
      return s.ID == livro.ID && s.TipoMidia == livro.TipoMidia;
    });
    if (ja_tem) continue;
    salvos.push_back(livro);
    mudou = true;
  }
  std::erase_if(pendentes, [&](const ControleLivros::InfoLivro& livro) { return livro.ID == id; });
  if (mudou) ControleLivros::SaveData();
}

}  // namespace content
