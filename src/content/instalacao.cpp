#include "content/instalacao.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <sstream>
#include <string_view>

#include "content/download_pipeline.h"
#include "platform/host/files.h"
#include "platform/host/log.h"

namespace content {

std::string pasta_provisoria(const std::string& raiz, int id) {
  return junta_caminho(raiz, ".baixando" + std::to_string(id));
}

namespace {

using Entrada = Troca::Entrada;

// The journal of a swap in progress: staging + ".troca", one line per top entry, its name and the
// identity of its new version ("modulo7\t1234"). Written before the first exchange and removed
// after the last, it lets a later start finish a swap that a kill cut short.
constexpr const char* kSufixoDiario = ".troca";

std::string diario_de(const std::string& provisoria) { return provisoria + kSufixoDiario; }

std::optional<std::vector<Entrada>> le_diario(const std::string& diario) {
  std::optional<std::string> texto = platform::files::read_text(diario);
  if (!texto) return std::nullopt;
  std::vector<Entrada> entradas;
  std::istringstream linhas(*texto);
  for (std::string linha; std::getline(linhas, linha);) {
    const auto tab = linha.find('\t');
    if (tab == std::string::npos) continue;
    Entrada e{linha.substr(0, tab), 0};
    try {
      e.nova = std::stoull(linha.substr(tab + 1));
    } catch (...) {
      continue;
    }
    entradas.push_back(e);
  }
  return entradas;
}

// Puts the new version of one entry in place; the old one goes into the staging folder under
// the new one's name. Where the file system cannot exchange, two renames do it: old aside, new in.
bool troca(const std::string& provisoria, const std::string& raiz, const Entrada& e) {
  const std::string nova = junta_caminho(provisoria, e.nome);
  const std::string destino = junta_caminho(raiz, e.nome);
  if (platform::files::identity(destino) == e.nova) return true;  // already in place
  if (!platform::files::exists(nova)) return false;
  if (!platform::files::exists(destino)) return platform::files::rename(nova, destino);
  switch (platform::files::exchange(nova, destino)) {
    case platform::files::Exchange::Done: return true;
    case platform::files::Exchange::Failed: return false;
    case platform::files::Exchange::Unsupported: break;
  }
  const std::string antiga = junta_caminho(provisoria, ".antiga." + e.nome);
  return platform::files::rename(destino, antiga) && platform::files::rename(nova, destino);
}

// Undoes the exchanges already made, in the reverse order: the old versions go back in place.
void desfaz(const std::string& provisoria, const std::string& raiz, const std::vector<Entrada>& feitas) {
  for (auto it = feitas.rbegin(); it != feitas.rend(); ++it) {
    const std::string na_provisoria = junta_caminho(provisoria, it->nome);
    const std::string destino = junta_caminho(raiz, it->nome);
    const std::string antiga = junta_caminho(provisoria, ".antiga." + it->nome);
    if (platform::files::exists(antiga)) {
      platform::files::rename(destino, na_provisoria);
      platform::files::rename(antiga, destino);
    } else if (platform::files::exists(na_provisoria)) {
      platform::files::exchange(na_provisoria, destino);
    } else {
      platform::files::rename(destino, na_provisoria);  // it was new: it leaves
    }
  }
}

}  // namespace

Troca::Troca(std::string provisoria, std::string raiz) : provisoria_(std::move(provisoria)), raiz_(std::move(raiz)) {}

bool Troca::prepara() {
  std::string diario;
  for (auto lista : {platform::files::list_directories(provisoria_), platform::files::list_files(provisoria_)}) {
    if (!lista) {
      platform::log::error("INSTALAR ::: pasta ilegivel " + provisoria_);
      return false;
    }
    for (const std::string& nome : *lista) {
      std::optional<std::uint64_t> nova = platform::files::identity(junta_caminho(provisoria_, nome));
      if (!nova || nome.find_first_of("\t\n") != std::string::npos) {
        platform::log::error("INSTALAR ::: entrada sem nome valido em " + provisoria_);
        return false;
      }
      entradas_.push_back({nome, *nova});
      diario += nome + "\t" + std::to_string(*nova) + "\n";
    }
  }
  if (platform::files::write_file_synced(diario_de(provisoria_), diario)) return true;
  platform::log::error("INSTALAR ::: sem diario para " + provisoria_);
  return false;
}

bool Troca::passo(std::size_t i) {
  if (troca(provisoria_, raiz_, entradas_[i])) return true;
  platform::log::error("INSTALAR ::: nao trocou " + entradas_[i].nome + " em " + raiz_);
  desfaz(provisoria_, raiz_, std::vector<Entrada>(entradas_.begin(), entradas_.begin() + static_cast<long>(i)));
  platform::files::remove_file(diario_de(provisoria_));
  return false;
}

void Troca::termina() {
  platform::files::remove_file(diario_de(provisoria_));
  platform::files::remove_all(provisoria_);  // the old versions
}

bool instala(const std::string& provisoria, const std::string& raiz) {
  Troca troca(provisoria, raiz);
  if (!troca.prepara()) return false;
  for (std::size_t i = 0; i < troca.passos(); ++i)
    if (!troca.passo(i)) return false;
  troca.termina();
  return true;
}

void conclui_trocas(const std::string& raiz) {
  std::vector<std::string> mantidas;  // swaps that could not finish keep their journal and staging
  std::optional<std::vector<std::string>> arquivos = platform::files::list_files(raiz);
  for (const std::string& nome : arquivos.value_or(std::vector<std::string>{})) {
    if (!nome.starts_with(".baixando") || !nome.ends_with(kSufixoDiario)) continue;
    const std::string diario = junta_caminho(raiz, nome);
    const std::string provisoria = diario.substr(0, diario.size() - std::string_view(kSufixoDiario).size());
    bool completa = true;
    for (const Entrada& e : le_diario(diario).value_or(std::vector<Entrada>{}))
      completa = troca(provisoria, raiz, e) && completa;
    platform::log::warn(std::string("INSTALAR ::: troca interrompida ") + (completa ? "concluida " : "incompleta ") +
                        provisoria);
    if (completa)
      platform::files::remove_file(diario);
    else
      mantidas.push_back(provisoria);
  }
  // Staging folders without a journal are downloads cut short: the installed books never saw them.
  std::optional<std::vector<std::string>> pastas = platform::files::list_directories(raiz);
  for (const std::string& nome : pastas.value_or(std::vector<std::string>{}))
    if (nome.starts_with(".baixando") &&
        std::find(mantidas.begin(), mantidas.end(), junta_caminho(raiz, nome)) == mantidas.end())
      platform::files::remove_all(junta_caminho(raiz, nome));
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
