#include "content/instalacao.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <sstream>
#include <string_view>

#include "content/download_pipeline.h"
#include "content/tamanhos.h"
#include "content/versoes.h"
#include "core/kit.h"
#include "core/registros.h"
#include "platform/host/files.h"
#include "platform/host/log.h"
#include "platform/scene/jobs.h"

namespace content {

std::string pasta_provisoria(const std::string& raiz, int id) {
  return junta_caminho(raiz, ".baixando" + std::to_string(id));
}

namespace {

using Entrada = Troca::Entrada;

// The journal of a swap in progress: staging + ".troca". One line per top entry, its name and
// the identity of its new version ("modulo7\t1234"); then the records, each line starting with
// a tab ("\tversao\t3"), an empty name no entry can have; then "\tfim\t". Written and synced
// before the first exchange and removed after the records, it lets a later start settle a swap
// that a kill cut short; a journal without its last line was itself cut short, before any
// exchange.
constexpr const char* kSufixoDiario = ".troca";
constexpr const char* kPrefixoProvisoria = ".baixando";
constexpr const char* kPrefixoLixo = ".baixando.lixo.";

std::string diario_de(const std::string& provisoria) { return provisoria + kSufixoDiario; }

struct Diario {
  std::vector<Entrada> entradas;
  Registro registro;
  bool completo = false;
};

std::string escreve_diario(const std::vector<Entrada>& entradas, const Registro& r) {
  std::string texto;
  for (const Entrada& e : entradas) texto += e.nome + "\t" + std::to_string(e.nova) + "\n";
  auto linha = [&texto](const char* chave, const std::string& valor) {
    texto += std::string("\t") + chave + "\t" + valor + "\n";
  };
  linha("livro", std::to_string(r.livro));
  if (r.versao) {
    linha("versao", *r.versao);
    linha("versaoa", std::to_string(r.versaoa));
  }
  // JSON escapes tabs and line ends, so the entries stay on their line.
  if (!r.salvos.empty()) linha("salvos", core::registros::escrever(ControleLivros::Save{r.salvos}));
  linha("fim", "");
  return texto;
}

void le_registro(std::string_view chave, const std::string& valor, Diario& d) {
  Registro& r = d.registro;
  if (chave == "fim") d.completo = true;
  if (chave == "livro") core::numero(valor, r.livro);
  if (chave == "versao") r.versao = valor;
  if (chave == "versaoa") core::numero(valor, r.versaoa);
  if (chave == "salvos") {
    ControleLivros::Save salvos;
    if (core::registros::ler(valor, salvos)) r.salvos = std::move(salvos.ListaDownload);
  }
}

Diario le_diario(const std::string& diario) {
  Diario d;
  std::istringstream linhas(platform::files::read_text(diario).value_or(""));
  for (std::string linha; std::getline(linhas, linha);) {
    const auto tab = linha.find('\t', 1);
    if (tab == std::string::npos) continue;
    if (linha.front() == '\t') {
      le_registro(std::string_view(linha).substr(1, tab - 1), linha.substr(tab + 1), d);
      continue;
    }
    Entrada e{linha.substr(0, tab), 0};
    try {
      e.nova = std::stoull(linha.substr(tab + 1));
    } catch (...) {
      continue;
    }
    d.entradas.push_back(e);
  }
  return d;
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

// Puts the old version of one entry back, wherever a swap cut short left it: the new version in
// place goes back into the staging folder (a book that had no such entry simply loses it), and an
// old version set aside by the two renames comes back.
bool devolve(const std::string& provisoria, const std::string& raiz, const Entrada& e) {
  const std::string na_provisoria = junta_caminho(provisoria, e.nome);
  const std::string destino = junta_caminho(raiz, e.nome);
  const std::string antiga = junta_caminho(provisoria, ".antiga." + e.nome);
  const bool nova_no_lugar = platform::files::identity(destino) == e.nova;
  if (!nova_no_lugar) {
    if (platform::files::exists(destino) || !platform::files::exists(antiga)) return true;  // old in place
    return platform::files::rename(antiga, destino);
  }
  if (platform::files::exists(antiga))
    return platform::files::rename(destino, na_provisoria) && platform::files::rename(antiga, destino);
  if (platform::files::exists(na_provisoria))
    return platform::files::exchange(na_provisoria, destino) == platform::files::Exchange::Done;
  return platform::files::rename(destino, na_provisoria);  // it was new: it leaves
}

// Undoes, in the reverse order, whatever of these entries is in place.
bool desfaz(const std::string& provisoria, const std::string& raiz, const std::vector<Entrada>& entradas) {
  bool desfeita = true;
  for (auto it = entradas.rbegin(); it != entradas.rend(); ++it)
    desfeita = devolve(provisoria, raiz, *it) && desfeita;
  return desfeita;
}

// A provisional folder leaves without holding up the frame: renamed aside at once (so a new
// download of the same book starts from an empty folder), removed on the job runner.
bool vazia(const std::string& pasta) {
  return platform::files::list_directories(pasta).value_or(std::vector<std::string>{"?"}).empty() &&
         platform::files::list_files(pasta).value_or(std::vector<std::string>{"?"}).empty();
}

void remove_aos_poucos(const std::string& raiz, const std::string& nome) {
  std::string pasta = junta_caminho(raiz, nome);
  if (vazia(pasta)) {  // a first install leaves no old version: nothing to wait for
    platform::files::remove_all(pasta);
    return;
  }
  if (!nome.starts_with(kPrefixoLixo)) {
    const std::optional<std::uint64_t> id = platform::files::identity(pasta);
    const std::string lixo = junta_caminho(raiz, kPrefixoLixo + std::to_string(id.value_or(0)));
    if (!id || !platform::files::rename(pasta, lixo)) {
      platform::files::remove_all(pasta);
      return;
    }
    pasta = lixo;
  }
  platform::run_job([pasta] { return platform::files::remove_all(pasta); });
}

bool ja_salvo(const ControleLivros::InfoLivro& livro) {
  const auto& salvos = ControleLivros::StrSave.ListaDownload;
  return std::any_of(salvos.begin(), salvos.end(), [&](const ControleLivros::InfoLivro& s) {
    return s.ID == livro.ID && s.TipoMidia == livro.TipoMidia;
  });
}

}  // namespace

void aplica_registro(const core::Tela& tela, const Registro& r) {
  esquece_tamanho(r.livro);  // its folders are new: measured again
  if (r.versao) {
    std::vector<std::string> lista = divide_versoes(tela.le(chaves::versoesUsuario));
    if (indice_valido(r.livro, lista.size())) {
      lista[static_cast<std::size_t>(r.livro)] = *r.versao;
      tela.grava(chaves::versoesUsuario, junta_versoes(lista));
    } else {
      platform::log::warn("VERSAO ::: livro fora da lista do aparelho " + std::to_string(r.livro));
    }
    tela.grava(chaves::VERSAOA(r.livro), r.versaoa);
  }
  bool mudou = false;
  for (const ControleLivros::InfoLivro& livro : r.salvos) {
    if (ja_salvo(livro)) continue;
    ControleLivros::StrSave.ListaDownload.push_back(livro);
    mudou = true;
  }
  if (mudou) ControleLivros::SaveData();
}

Troca::Troca(std::string provisoria, std::string raiz, Registro registro)
    : provisoria_(std::move(provisoria)), raiz_(std::move(raiz)), registro_(std::move(registro)) {}

bool Troca::prepara() {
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
    }
  }
  if (platform::files::write_file_synced(diario_de(provisoria_), escreve_diario(entradas_, registro_))) return true;
  platform::log::error("INSTALAR ::: sem diario para " + provisoria_);
  return false;
}

bool Troca::passo(std::size_t i) {
  if (troca(provisoria_, raiz_, entradas_[i])) return true;
  platform::log::error("INSTALAR ::: nao trocou " + entradas_[i].nome + " em " + raiz_);
  // Only a journal whose swap is back whole leaves; otherwise the next start settles it.
  if (desfaz(provisoria_, raiz_, std::vector<Entrada>(entradas_.begin(), entradas_.begin() + static_cast<long>(i) + 1)))
    platform::files::remove_file(diario_de(provisoria_));
  return false;
}

void Troca::termina(const core::Tela& tela) {
  aplica_registro(tela, registro_);
  platform::files::remove_file(diario_de(provisoria_));
  const std::string nome = provisoria_.substr(provisoria_.find_last_of('/') + 1);
  remove_aos_poucos(raiz_, nome);  // the old versions
}

bool instala(const core::Tela& tela, const std::string& provisoria, const std::string& raiz, const Registro& registro) {
  Troca troca(provisoria, raiz, registro);
  if (!troca.prepara()) return false;
  for (std::size_t i = 0; i < troca.passos(); ++i)
    if (!troca.passo(i)) return false;
  troca.termina(tela);
  return true;
}

void conclui_trocas(const core::Tela& tela, const std::string& raiz) {
  std::vector<std::string> mantidas;  // swaps that could not be settled keep journal and staging
  std::optional<std::vector<std::string>> arquivos = platform::files::list_files(raiz);
  for (const std::string& nome : arquivos.value_or(std::vector<std::string>{})) {
    if (!nome.starts_with(kPrefixoProvisoria) || !nome.ends_with(kSufixoDiario)) continue;
    const std::string diario = junta_caminho(raiz, nome);
    const std::string provisoria = diario.substr(0, diario.size() - std::string_view(kSufixoDiario).size());
    const Diario d = le_diario(diario);
    bool concluida = d.completo;
    for (const Entrada& e : d.entradas)
      if (concluida) concluida = troca(provisoria, raiz, e);
    if (concluida) aplica_registro(tela, d.registro);
    const bool assentada = concluida || desfaz(provisoria, raiz, d.entradas);
    platform::log::warn(std::string("INSTALAR ::: troca interrompida ") +
                        (concluida ? "concluida " : assentada ? "desfeita " : "pendente ") + provisoria);
    if (assentada)
      platform::files::remove_file(diario);
    else
      mantidas.push_back(nome.substr(0, nome.size() - std::string_view(kSufixoDiario).size()));
  }
  // Staging folders without a journal are downloads cut short: the installed books never saw them.
  std::optional<std::vector<std::string>> pastas = platform::files::list_directories(raiz);
  for (const std::string& nome : pastas.value_or(std::vector<std::string>{}))
    if (nome.starts_with(kPrefixoProvisoria) && std::find(mantidas.begin(), mantidas.end(), nome) == mantidas.end())
      remove_aos_poucos(raiz, nome);
}

bool limpa_provisoria(const std::string& provisoria) {
  if (platform::files::exists(diario_de(provisoria))) {
    platform::log::error("INSTALAR ::: troca pendente em " + provisoria);
    return false;
  }
  platform::files::remove_all(provisoria);
  return true;
}

void descarta(const std::string& arquivo, const std::string& provisoria) {
  platform::files::remove_file(arquivo);
  // A swap that could not be undone keeps its journal, and the old versions in the staging
  // folder, for the next start to settle.
  if (platform::files::exists(diario_de(provisoria)))
    platform::log::error("INSTALAR ::: troca pendente em " + provisoria);
  else
    platform::files::remove_all(provisoria);
  platform::log::info("DESCARTADO ::: " + arquivo);
}

std::vector<ControleLivros::InfoLivro> pendentes_do_livro(const std::vector<ControleLivros::InfoLivro>& pendentes,
                                                          const std::string& id) {
  std::vector<ControleLivros::InfoLivro> do_livro;
  for (const ControleLivros::InfoLivro& livro : pendentes)
    if (livro.ID == id) do_livro.push_back(livro);
  return do_livro;
}

}  // namespace content
