/*
 * Turns the saved records into JSON text and back, and moves that text in and out of the
 * preference store. A Membros specialization lists a record's fields once; json_de() walks the
 * list to write and ler_de() walks it to read, each descending into lists of records. Reading
 * tolerates missing or mistyped fields, so only text that is not a JSON object counts as damaged.
 * carregar() then sets such text aside and has the caller create a new record.
 */
#include "core/registros.h"

#include <nlohmann/json.hpp>

#include "core/kit.h"
#include "platform/host/log.h"
#include "platform/io/json.h"

namespace core::registros {

using nlohmann::ordered_json;

namespace {

// A field that is absent or of another JSON type leaves valor as it was, so one bad field does not
// reject the whole record. The overloads below keep the same rule: the text "1" is ignored for a
// bool or an int.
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

// Each record's members, named and in field order, in one list that serves writing and reading.
template <typename R>
struct Membros;

template <>
struct Membros<ControleInfos::InfoLivro> {
  // X is deduced as const when writing and non-const when reading, which lets one list serve both.
  // The quoted names are the stored keys: renaming one makes records already saved lose that field
  // on reading.
  template <typename X, typename V>
  static void visitar(X& x, V&& v) {
    v("ID", x.ID);
    v("Livro", x.Livro);
    v("StrVersao", x.StrVersao);
    v("Audio", x.Audio);
    v("Video", x.Video);
    v("Caminho", x.Caminho);
  }
};

template <>
struct Membros<InfosDownload> {
  template <typename X, typename V>
  static void visitar(X& x, V&& v) {
    v("IDLivro", x.IDLivro);
    v("StrVideo", x.StrVideo);
    v("StrPasta", x.StrPasta);
    v("StrCaminho", x.StrCaminho);
  }
};

template <>
struct Membros<ControleLivros::InfoLivro> {
  template <typename X, typename V>
  static void visitar(X& x, V&& v) {
    v("ID", x.ID);
    v("Livro", x.Livro);
    v("StrVersao", x.StrVersao);
    v("TipoMidia", x.TipoMidia);
    v("Caminho", x.Caminho);
  }
};

template <>
struct Membros<ControleInfos::Save> {
  template <typename X, typename V>
  static void visitar(X& x, V&& v) {
    v("AparecerInstrucao", x.AparecerInstrucao);
    v("SenhaApp", x.SenhaApp);
    v("MetodoGravacao", x.MetodoGravacao);
    v("StrMidia", x.StrMidia);
    v("Usuario", x.Usuario);
    v("TipoUsuario", x.TipoUsuario);
    v("CaminhoPasta", x.CaminhoPasta);
    v("ListaDownload", x.ListaDownload);
  }
};

template <>
struct Membros<ControleInfos::SaveDownload> {
  template <typename X, typename V>
  static void visitar(X& x, V&& v) {
    v("ListaDownload", x.ListaDownload);
  }
};

template <>
struct Membros<ControleLivros::Save> {
  template <typename X, typename V>
  static void visitar(X& x, V&& v) {
    v("ListaDownload", x.ListaDownload);
  }
};

// Declared ahead because records and lists call each other: valor_json() needs json_de(), and
// ler_de() needs the list form of campo(), before either is defined.
template <typename R>
ordered_json json_de(const R& x);

// Lists keep only their object elements, in order.
template <typename T>
void campo(const ordered_json& j, const char* nome, std::vector<T>& valor);

template <typename R>
void ler_de(const ordered_json& j, R& x) {
  Membros<R>::visitar(x, [&j](const char* nome, auto& valor) { campo(j, nome, valor); });
}

template <typename T>
void campo(const ordered_json& j, const char* nome, std::vector<T>& valor) {
  auto it = j.find(nome);
  if (it == j.end() || !it->is_array()) return;
  // Cleared only once an array is confirmed, so a missing list keeps its present items while an
  // empty array empties it.
  valor.clear();
  for (const auto& e : *it) {
    if (!e.is_object()) continue;
    // A new item for each element, so a field missing from one cannot carry over the previous
    // one's value.
    T item;
    ler_de(e, item);
    valor.push_back(std::move(item));
  }
}

template <typename T>
ordered_json valor_json(const T& valor) {
  return valor;
}
// More specialized than the overload above, so it is chosen for vectors and sends each item back
// through json_de().
template <typename T>
ordered_json valor_json(const std::vector<T>& itens) {
  ordered_json a = ordered_json::array();
  for (const auto& x : itens) a.push_back(json_de(x));
  return a;
}

template <typename R>
ordered_json json_de(const R& x) {
  ordered_json j = ordered_json::object();
  // ordered_json keeps insertion order, so the text follows visitar()'s order; reading finds
  // fields by name and does not depend on it.
  Membros<R>::visitar(x, [&j](const char* nome, const auto& valor) { j[nome] = valor_json(valor); });
  return j;
}

template <typename R>
std::string texto_de(const R& x) {
  return platform::json::dump_compact(json_de(x));
}

template <typename R>
bool ler_texto(const std::string& texto, R& x) {
  ordered_json j;
  // Both checks come before x is touched, so a false result leaves it unchanged. "[]" is refused,
  // while "{}" is accepted and changes no field.
  if (!platform::json::parse(texto, j) || !j.is_object()) return false;
  ler_de(j, x);
  return true;
}

}  // namespace

// A new kind of saved record needs a Membros specialization and its own pair of escrever() and
// ler() overloads.
std::string escrever(const ControleInfos::Save& s) { return texto_de(s); }
std::string escrever(const ControleInfos::SaveDownload& s) { return texto_de(s); }
std::string escrever(const ControleLivros::Save& s) { return texto_de(s); }

bool ler(const std::string& texto, ControleInfos::Save& s) { return ler_texto(texto, s); }
bool ler(const std::string& texto, ControleInfos::SaveDownload& s) { return ler_texto(texto, s); }
bool ler(const std::string& texto, ControleLivros::Save& s) { return ler_texto(texto, s); }

void gravar(const chaves::Texto& chave, const std::string& texto, const std::string& linha_log) {
  const core::Tela kit = core::Tela::do_player();
  kit.grava(chave, texto);
  // Flushes the whole store, so other keys written earlier become durable along with this record.
  kit.salva_preferencias();
  platform::log::info(linha_log);
}

void carregar(const chaves::Texto& chave, const std::string& tipo,
              const std::function<bool(const std::string&)>& ler_texto,
              const std::function<void()>& criar) {
  const core::Tela kit = core::Tela::do_player();
  if (!kit.tem(chave)) {
    criar();
    return;
  }
  std::string texto = kit.le(chave);
  // This calls the caller's parser, which hides the template of the same name above.
  if (ler_texto(texto)) return;
  // A damaged record must not stop start-up: keep its text for a later look, start afresh.
  const chaves::Texto reserva = chaves::corrompido(chave);
  // Copied before criar() runs, since that may write a new record under the original key. "Save"
  // goes to "Save_corrompido", one slot per key, so a later damaged text replaces an earlier one.
  kit.grava(reserva, texto);
  platform::log::warn("REGISTRO CORROMPIDO ::: " + tipo + " guardado em " + reserva.nome);
  criar();
}

}  // namespace core::registros
