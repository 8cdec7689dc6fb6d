#include "core/registros.h"

#include <nlohmann/json.hpp>

#include "core/Prefs.h"
#include "platform/host/log.h"
#include "platform/io/json.h"

namespace core::registros {

using nlohmann::ordered_json;

namespace {

void campo(const ordered_json& j, const char* nome, std::string& valor) {
  auto it = j.find(nome);
  if (it != j.end() && it->is_string()) valor = it->get<std::string>();
}
void campo(const ordered_json& j, const char* nome, bool& valor) {
  auto it = j.find(nome);
  if (it != j.end() && it->is_boolean()) valor = it->get<bool>();
}
void campo(const ordered_json& j, const char* nome, int& valor) {
  auto it = j.find(nome);
  if (it != j.end() && it->is_number_integer()) valor = it->get<int>();
}


ordered_json json_de(const ControleInfos::InfoLivro& x) {
  ordered_json j = ordered_json::object();
  j["ID"] = x.ID;
  j["Livro"] = x.Livro;
  j["StrVersao"] = x.StrVersao;
  j["Audio"] = x.Audio;
  j["Video"] = x.Video;
  j["Caminho"] = x.Caminho;
  return j;
}
void ler_de(const ordered_json& j, ControleInfos::InfoLivro& x) {
  campo(j, "ID", x.ID);
  campo(j, "Livro", x.Livro);
  campo(j, "StrVersao", x.StrVersao);
  campo(j, "Audio", x.Audio);
  campo(j, "Video", x.Video);
  campo(j, "Caminho", x.Caminho);
}

ordered_json json_de(const InfosDownload& x) {
  ordered_json j = ordered_json::object();
  j["IDLivro"] = x.IDLivro;
  j["StrVideo"] = x.StrVideo;
  j["StrPasta"] = x.StrPasta;
  j["StrCaminho"] = x.StrCaminho;
  return j;
}
void ler_de(const ordered_json& j, InfosDownload& x) {
  campo(j, "IDLivro", x.IDLivro);
  campo(j, "StrVideo", x.StrVideo);
  campo(j, "StrPasta", x.StrPasta);
  campo(j, "StrCaminho", x.StrCaminho);
}

ordered_json json_de(const ControleLivros::InfoLivro& x) {
  ordered_json j = ordered_json::object();
  j["ID"] = x.ID;
  j["Livro"] = x.Livro;
  j["StrVersao"] = x.StrVersao;
  j["TipoMidia"] = x.TipoMidia;
  j["Caminho"] = x.Caminho;
  return j;
}
void ler_de(const ordered_json& j, ControleLivros::InfoLivro& x) {
  campo(j, "ID", x.ID);
  campo(j, "Livro", x.Livro);
  campo(j, "StrVersao", x.StrVersao);
  campo(j, "TipoMidia", x.TipoMidia);
  campo(j, "Caminho", x.Caminho);
}

template <typename T>
ordered_json array_de(const std::vector<T>& itens) {
  ordered_json a = ordered_json::array();
  for (const auto& x : itens) a.push_back(json_de(x));
  return a;
}

// Lists keep only their object elements, in order.
template <typename T>
void lista(const ordered_json& j, const char* nome, std::vector<T>& valor) {
  auto it = j.find(nome);
  if (it == j.end() || !it->is_array()) return;
  valor.clear();
  for (const auto& e : *it) {
    if (!e.is_object()) continue;
    T item;
    ler_de(e, item);
    valor.push_back(std::move(item));
  }
}

bool objeto(const std::string& texto, ordered_json& j) {
  return platform::json::parse(texto, j) && j.is_object();
}

}  // namespace

std::string escrever(const ControleInfos::Save& s) {
  ordered_json j = ordered_json::object();
  j["AparecerInstrucao"] = s.AparecerInstrucao;
  j["SenhaApp"] = s.SenhaApp;
  j["MetodoGravacao"] = s.MetodoGravacao;
  j["StrMidia"] = s.StrMidia;
  j["Usuario"] = s.Usuario;
  j["TipoUsuario"] = s.TipoUsuario;
  j["CaminhoPasta"] = s.CaminhoPasta;
  j["ListaDownload"] = array_de(s.ListaDownload);
  return platform::json::dump_compact(j);
}

std::string escrever(const ControleInfos::SaveDownload& s) {
  ordered_json j = ordered_json::object();
  j["ListaDownload"] = array_de(s.ListaDownload);
  return platform::json::dump_compact(j);
}

std::string escrever(const ControleLivros::Save& s) {
  ordered_json j = ordered_json::object();
  j["ListaDownload"] = array_de(s.ListaDownload);
  return platform::json::dump_compact(j);
}

bool ler(const std::string& texto, ControleInfos::Save& s) {
  ordered_json j;
  if (!objeto(texto, j)) return false;
  campo(j, "AparecerInstrucao", s.AparecerInstrucao);
  campo(j, "SenhaApp", s.SenhaApp);
  campo(j, "MetodoGravacao", s.MetodoGravacao);
  campo(j, "StrMidia", s.StrMidia);
  campo(j, "Usuario", s.Usuario);
  campo(j, "TipoUsuario", s.TipoUsuario);
  campo(j, "CaminhoPasta", s.CaminhoPasta);
  lista(j, "ListaDownload", s.ListaDownload);
  return true;
}

bool ler(const std::string& texto, ControleInfos::SaveDownload& s) {
  ordered_json j;
  if (!objeto(texto, j)) return false;
  lista(j, "ListaDownload", s.ListaDownload);
  return true;
}

bool ler(const std::string& texto, ControleLivros::Save& s) {
  ordered_json j;
  if (!objeto(texto, j)) return false;
  lista(j, "ListaDownload", s.ListaDownload);
  return true;
}

void gravar(const std::string& chave, const std::string& texto, const std::string& linha_log) {
  Prefs::SetString(chave, texto);
  Prefs::Save();
  platform::log::info(linha_log);
}

void carregar(const std::string& chave, const std::string& tipo,
              const std::function<bool(const std::string&)>& ler_texto,
              const std::function<void()>& criar) {
  if (!Prefs::HasKey(chave)) {
    criar();
    return;
  }
  std::string texto = Prefs::GetString(chave);
  if (ler_texto(texto)) return;
  // A damaged record must not stop start-up: keep its text for a later look, start afresh.
  const std::string reserva = chave + ControleInfos::kSufixoCorrompido;
  Prefs::SetString(reserva, texto);
  platform::log::warn("REGISTRO CORROMPIDO ::: " + tipo + " guardado em " + reserva);
  criar();
}

}  // namespace core::registros
