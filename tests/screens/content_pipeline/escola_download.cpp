/*
 * Builds a small audio school in a temporary folder, starts a local TLS server on it, and prepares
 * a client world whose settings and stored lists point at that server. The constructor writes the
 * content, hooks the log and then starts the server; requests reach the count through log lines
 * written on the server's threads, so a mutex guards the count. Tests build the school first and
 * pass it to the function that makes the world, since the port and certificate path come from the
 * running school. The scene designs are independent JSON files that refer to each other by object
 * name. Installed files are checked by comparing them with the archive's own bytes.
 */
#include "escola_download.h"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <random>
#include <stdexcept>
#include <thread>

#include <zip.h>

#include "content/SimpleZipDownloader.h"
#include "platform/net/http.h"
#include "core/estado.h"
#include "platform/host/log.h"
#include "platform/store/preferences.h"
#include "school-server/faults.h"
#include "school-server/hostile_archive.h"
#include "school-server/passwords.h"
#include "school/school_media.h"

namespace escola {

namespace fs = std::filesystem;

namespace {

// Written to the server's select-key.txt and also given to the world's settings, so client and
// server hold the same value; change it here and both follow.
constexpr const char* kChave = "Chv1Pipeline2Teste3Abc4Def5Ghi6Jkl7Mno8Pqr9StuVwxy";

// The stream is a temporary, so the file is flushed and closed before the function returns and the
// server or a scene loader can read it whole.
void escreve(const fs::path& caminho, const std::string& texto) {
  fs::create_directories(caminho.parent_path());
  std::ofstream(caminho, std::ios::binary) << texto;
}

// The fixed seed gives the same bytes on each run, so a shorter result is a prefix of a longer
// one: the 10 KiB track equals the first half of the 20 KiB one. Pseudo-random bytes hardly
// compress, which keeps an archive about as large as its tracks.
std::string bytes_ao_acaso(std::size_t n) {
  std::mt19937 gerador(7);
  std::string bytes(n, '\0');
  for (char& c : bytes) c = static_cast<char>(gerador());
  return bytes;
}

// Must run before the server starts on this folder. Fields in users.txt are separated by tabs, and
// the user name there has to match the "usuario" preference set for the world.
void escreve_conteudo(const fs::path& pasta) {
  escreve(pasta / "select-key.txt", std::string(kChave) + "\n");
  escreve(pasta / "users.txt", "coordenador\t" +
                                   school_server::hash_password("demo-coord", school_server::HashCost::Minimal) +
                                   "\t201*O*Coordenação*Escola*3-7*c@escola.teste\n");
  escreve(pasta / "books.txt", EscolaDownload::livros());
  escreve(pasta / "audio/modulo3/Lição 1/Faixa 01.mp3", bytes_ao_acaso(20 * 1024));
  escreve(pasta / "audio/modulo3p/Prova 1/Faixa 01.mp3", bytes_ao_acaso(10 * 1024));
  // 600 KiB is 614400 bytes, above the 524288 that make half a 1 MiB disk, so two copies (1228800
  // bytes) cannot fit on such a disk together.
  escreve(pasta / "audio/modulo7/Lição 1/Faixa 01.mp3", bytes_ao_acaso(kBytesFaixaGrande));
  // The certificates come from the shared media pool and are copied, so this school has its own
  // set; the ca.pem copied here is the one ca_file() hands to clients.
  const fs::path tls = school_fixture::detail::media_pool().tls_folder;
  for (const char* arquivo : {"ca.pem", "ca.key", "server.pem", "server.key"}) {
    fs::create_directories(pasta / "tls");
    fs::copy_file(tls / arquivo, pasta / "tls" / arquivo, fs::copy_options::overwrite_existing);
  }
}

void design(const std::string& pasta, const std::string& nome, const std::string& json) {
  escreve(fs::path(pasta) / nome, json);
}

}  // namespace

// The server's request lines arrive on its own threads.
struct EscolaDownload::Contagem {
  std::mutex mutex;
  // Book id to number of requests logged. An id with no entry means zero requests.
  std::map<int, int> pedidos;
};

// The observer is registered before the server starts, so even the first request is counted. A
// failed start throws with the server's own message.
EscolaDownload::EscolaDownload() : contagem_(std::make_unique<Contagem>()) {
  const fs::path conteudo = pasta_.file("escola");
  escreve_conteudo(conteudo);
  // The observer captures this plain pointer and not the fixture itself. It stays valid because
  // the destructor removes the observer before the count is freed.
  Contagem* contagem = contagem_.get();
  observador_ = platform::log::add_observer([contagem](platform::log::Level, std::string_view linha) {
    const std::string_view prefixo = "REQUEST ::: https GET /zelvoorlannew/sounds/AudiosPlayer/modulo";
    // A line shorter than the prefix is cut to its own length by substr, so it compares unequal
    // instead of throwing.
    if (linha.substr(0, prefixo.size()) != prefixo) return;
    std::string_view resto = linha.substr(prefixo.size());
    // After the prefix, a line for book 7 goes on as "7.zip..."; the text before the dot is "7",
    // which becomes id 7.
    int id = std::atoi(std::string(resto.substr(0, resto.find('.'))).c_str());
    std::lock_guard lock(contagem->mutex);
    ++contagem->pedidos[id];
  });
  school_server::ServerOptions opcoes;
  opcoes.content = conteudo;
  // Port 0 lets the system pick a free port, so schools in parallel runs do not collide. The real
  // number is known once the server has started and is read through https_port().
  opcoes.https_port = 0;
  opcoes.http_port = 0;
  server_ = std::make_unique<school_server::SchoolServer>(opcoes);
  std::string erro;
  if (!server_->start(&erro)) throw std::runtime_error("escola: o servidor nao subiu: " + erro);
}

EscolaDownload::~EscolaDownload() {
  // Stop comes first so that requests cease before the observer goes. Both must happen here:
  // members are destroyed in reverse order, so the count would be freed before the server.
  server_->stop();
  platform::log::remove_observer(observador_);
}

// Makes a real TLS request checked against the school's own CA. Its URL matches the prefix the
// observer looks for, so this fetch adds to the book's count; reset the count afterwards when a
// test measures the screen's own requests.
std::string EscolaDownload::arquivo(int id) {
  platform::net::HttpClient http({.ca_file = ca_file()});
  auto pedido = http.get_bytes("https://127.0.0.1:" + std::to_string(server_->https_port()) +
                               "/zelvoorlannew/sounds/AudiosPlayer/modulo" + std::to_string(id) + ".zip");
  while (!pedido->done()) http.wait(10);
  if (pedido->failed()) throw std::runtime_error("escola: arquivo " + std::to_string(id) + ": " + pedido->error());
  return std::string(pedido->bytes().begin(), pedido->bytes().end());
}

// Walks the archive's entries and reads each one's counterpart on disk, so extra files below the
// root go unnoticed. The root must end in "/", because names are appended directly: "/r/" and
// "a/b.mp3" give "/r/a/b.mp3".
std::vector<std::string> diferencas(const std::string& arquivo, const std::string& raiz) {
  zip_error_t erro;
  zip_error_init(&erro);
  // The 0 tells libzip not to free the buffer, which still belongs to the caller's string and has
  // to live until zip_close.
  zip_source_t* fonte = zip_source_buffer_create(arquivo.data(), arquivo.size(), 0, &erro);
  zip_t* zip = fonte ? zip_open_from_source(fonte, ZIP_RDONLY, &erro) : nullptr;
  if (!zip) {
    // Opening takes ownership of the source only when it succeeds; after a failure the source must
    // be freed here.
    if (fonte) zip_source_free(fonte);
    // An empty result means that all matched, so an archive that does not open returns an entry of
    // its own.
    return {"(o arquivo não abre)"};
  }
  std::vector<std::string> diferentes;
  for (zip_int64_t i = 0; i < zip_get_num_entries(zip, 0); ++i) {
    const std::string nome = zip_get_name(zip, static_cast<zip_uint64_t>(i), 0);
    // Names ending in "/" are folders and have no bytes to compare.
    if (nome.empty() || nome.back() == '/') continue;
    std::string esperado;
    if (zip_file_t* f = zip_fopen_index(zip, static_cast<zip_uint64_t>(i), 0)) {
      char bloco[65536];
      for (zip_int64_t n; (n = zip_fread(f, bloco, sizeof bloco)) > 0;) esperado.append(bloco, static_cast<std::size_t>(n));
      zip_fclose(f);
    }
    std::ifstream entrada(raiz + nome, std::ios::binary);
    const std::string instalado((std::istreambuf_iterator<char>(entrada)), std::istreambuf_iterator<char>());
    // The is_open check tells a missing file from an empty one, since both read as an empty string
    // and would equal an empty entry.
    if (!entrada.is_open() || instalado != esperado) diferentes.push_back(nome);
  }
  zip_close(zip);
  return diferentes;
}

std::string EscolaDownload::ca_file() const { return pasta_.file("escola/tls/ca.pem"); }

// One record per line with fields separated by "|", the book id first. The server reads it as
// books.txt, and the world stores the same records with another terminator.
std::string EscolaDownload::livros() {
  return "3|Espanhol 1|3|Espanhol|Básico|1|S|ESP01|1\n7|Inglês 7|7|Inglês|Básico|1|S|ING07|4\n";
}

// The position is the book id: index 3 holds 1 and index 7 holds 4, the same numbers that end the
// two records in livros(). Keep both in step.
std::string EscolaDownload::versoes_servidor() { return "0,0,0,1,0,0,0,4"; }

int EscolaDownload::pedidos_arquivo(int id) const {
  // The server logs a request once it has answered it, on its own thread: wait for every request
  // it received to be logged (the limit only ends a wait on a request that never ends).
  const auto limite = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (!server_->traffic().settled() && std::chrono::steady_clock::now() < limite) std::this_thread::yield();
  // Locked after the wait, not before: the observer needs this mutex to record the outstanding
  // requests, and holding it would keep them from being logged.
  std::lock_guard lock(contagem_->mutex);
  auto it = contagem_->pedidos.find(id);
  return it == contagem_->pedidos.end() ? 0 : it->second;
}

// Call it when no request is in flight. It does not wait for the server to settle, so a request
// logged later counts towards the new total.
void EscolaDownload::zera_pedidos() {
  std::lock_guard lock(contagem_->mutex);
  contagem_->pedidos.clear();
}

// A spec that does not parse throws before the server's faults are touched, so those already set
// stay in force.
void EscolaDownload::falha(const std::string& spec) {
  std::string erro;
  auto f = school_server::parse_route_fault(spec, &erro);
  if (!f) throw std::invalid_argument("escola: falha " + spec + ": " + erro);
  // A hostile archive is built at its first request; built now, book 7's transfer does not wait
  // for it (a wait the stall watchdog would take for a stalled transfer).
  if (f->fault.kind == school_server::FaultKind::Swap) {
    // The return value is not needed; the call is made for the archive it leaves in the cache
    // folder.
    school_server::hostile_archive(pasta_.file("escola/cache/hostile"), f->fault.swap, "modulo7");
  }
  server_->faults().set(*f);
}

void EscolaDownload::sem_falhas() { server_->faults().clear(); }

// Each name in build.json needs a scenes file of the same name, and its place in the list is the
// scene's position, so inicioTeste must stay first.
Designs::Designs() {
  const std::string& p = pasta();
  design(p, "scenes/build.json", R"(["inicioTeste", "download", "telaSenhaLogin2", "telaLicao", "telaVideos"])");
  for (const char* vazia : {"inicioTeste", "telaLicao", "telaVideos"})
    design(p, std::string("scenes/") + vazia + ".json", R"({"objects": [{"name": "Vazia", "rect": {"anchor": "stretch"}}]})");
  // The file name is what "botaoPreab" in the download scene refers to. "Sel" and "Anima" in the
  // component name the two children below; Sel starts inactive.
  design(p, "templates/livroTeste.json", R"({"object": {
    "name": "Livro", "rect": {"size": [180, 250]},
    "components": [
      {"type": "Image", "color": [232, 232, 238]}, {"type": "RawImage"},
      {"type": "Button", "onClick": "SimpleZipDownloader.SelecionaParaDownload"},
      {"type": "SimpleZipDownloader", "Sel": "Sel", "Anima": "Anima"}],
    "children": [
      {"name": "Anima", "rect": {"anchor": "center", "size": [170, 40]},
       "components": [{"type": "Label", "text": "Carregando...", "size": 24}]},
      {"name": "Sel", "tag": "Sel", "active": false, "rect": {"anchor": "top-right", "size": [52, 52]},
       "components": [{"type": "Image", "color": [237, 33, 57], "raycast": false}]}]}})");
  // Components find their targets by object name ("painel", "barra", "TextoBotao", "BoxDownload"),
  // so rename an object and its references together. The main button has the same component type
  // as the list rows and differs by its Baixa and BtnDownload flags; it starts not interactable.
  design(p, "scenes/download.json", R"({"objects": [{
    "name": "Canvas", "rect": {"anchor": "stretch"},
    "components": [
      {"type": "Canvas", "color": [250, 250, 252]},
      {"type": "ListaLivrosDow", "botaoPreab": "livroTeste", "painel": "painel", "barra": "barra",
       "TelaLivros": false, "NovaTelaLivros": false}],
    "children": [
      {"name": "Lista", "rect": {"anchor": "stretch", "margin": [32, 32, 64, 112]},
       "components": [{"type": "ScrollArea", "content": "painel", "scrollbar": "barra"}],
       "children": [{"name": "painel", "rect": {"anchor": "top-stretch", "pivot": [0, 0], "size": [0, 100]},
         "components": [{"type": "Layout", "kind": "grid", "cell": [180, 250], "spacing": [36, 36]}]}]},
      {"name": "barra", "rect": {"anchor": "right-stretch", "size": [16, 0]},
       "components": [{"type": "Scrollbar", "vertical": true}]},
      {"name": "textoLoading", "rect": {"anchor": "bottom-left", "pos": [32, -20], "size": [780, 80]},
       "components": [{"type": "Label", "text": "", "size": 26}]},
      {"name": "clickDownload", "rect": {"anchor": "bottom-right", "pos": [-32, -20], "size": [380, 72]},
       "components": [
         {"type": "Image", "color": [33, 33, 38]},
         {"type": "Button", "interactable": false,
          "onClick": {"call": "SimpleZipDownloader.clickDownload", "target": "clickDownload"}},
         {"type": "SimpleZipDownloader", "Baixa": true, "BtnDownload": true, "TextoBotao": "TextoBotao",
          "Lista": {"BoxDownload": "BoxDownload", "TxtLivro": "TxtLivro",
                    "TxtPorcentagem": "TxtPorcentagem", "BarraLoad": "BarraLoad"}}],
       "children": [{"name": "TextoBotao", "rect": {"anchor": "stretch"},
         "components": [{"type": "Label", "text": "Baixar Selecionado", "size": 28}]}]},
      {"name": "Loading", "rect": {"anchor": "stretch"},
       "components": [{"type": "Image", "color": [255, 255, 255, 210]}]},
      {"name": "BoxDownload", "active": false, "rect": {"anchor": "center", "size": [680, 280]},
       "components": [{"type": "Image", "color": [255, 255, 255]}],
       "children": [
         {"name": "TxtLivro", "rect": {"anchor": "top", "size": [620, 44]},
          "components": [{"type": "Label", "text": "", "size": 28}]},
         {"name": "BarraLoad", "rect": {"anchor": "center", "size": [580, 28]},
          "components": [{"type": "Image", "color": [237, 33, 57], "fill": 0, "fill_method": "horizontal"}]},
         {"name": "TxtPorcentagem", "rect": {"anchor": "bottom", "size": [620, 44]},
          "components": [{"type": "Label", "text": "", "size": 28}]}]}]}]})");
  // The Loading field points at "LoadingSenha", a different name from the download scene's
  // "Loading" overlay. That label and Aviso start inactive.
  design(p, "scenes/telaSenhaLogin2.json", R"({"objects": [{
    "name": "Canvas", "rect": {"anchor": "stretch"},
    "components": [
      {"type": "Canvas"},
      {"type": "Login2", "Usuario": "Usuario", "Senha": "Senha", "Aviso": "Aviso", "BTOK": "BTOK",
       "Loading": "LoadingSenha", "BotaoVoltar": "BotaoVoltar", "Canvas": "Canvas"}],
    "children": [
      {"name": "Usuario", "rect": {"anchor": "top", "pos": [0, 100], "size": [600, 64]},
       "components": [{"type": "InputField", "size": 28}]},
      {"name": "Senha", "rect": {"anchor": "top", "pos": [0, 200], "size": [600, 64]},
       "components": [{"type": "InputField", "password": true, "size": 28}]},
      {"name": "BTOK", "rect": {"anchor": "top", "pos": [150, 300], "size": [290, 72]},
       "components": [{"type": "Image", "color": [237, 33, 57]}, {"type": "Button", "onClick": "Login2.CliqueOk"}]},
      {"name": "BotaoVoltar", "rect": {"anchor": "top", "pos": [-150, 300], "size": [290, 72]},
       "components": [{"type": "Image"}, {"type": "Button", "onClick": "Login2.Voltar"}]},
      {"name": "LoadingSenha", "active": false, "rect": {"anchor": "top", "pos": [0, 400], "size": [290, 40]},
       "components": [{"type": "Label", "text": "Aguarde...", "size": 24}]},
      {"name": "Aviso", "active": false, "rect": {"anchor": "top", "pos": [0, 460], "size": [640, 120]},
       "components": [{"type": "Label", "text": "", "size": 24}]}]}]})");
}

std::string raiz(const test_support::TestWorld& w) { return w.root() + "/armazenamento/Orlan Audios/"; }

// Static state is reset before the world is built, so nothing from an earlier test carries over.
// The school must outlive the world, which uses its port and its certificate file.
std::unique_ptr<test_support::TestWorld> mundo(EscolaDownload& escola, const std::string& assets) {
  reset_static_state();
  test_support::TestWorld::Config config;
  config.assets_dir = assets;
  config.ca_file = escola.ca_file();
  auto w = std::make_unique<test_support::TestWorld>(config);
  core::Ajustes& s = w->ajustes();
  s.production_server = {"127.0.0.1", escola.server().https_port()};
  s.probe_address = "https://127.0.0.1:" + std::to_string(escola.server().https_port()) + "/probe";
  s.select_key = kChave;
  fs::create_directories(raiz(*w));
  std::string vazias = "0";
  // Gives 223 zeros, for ids 0 to 222. Books 3 and 7 are therefore at version 0 against the
  // server's 1 and 4.
  for (int i = 1; i < 223; ++i) vazias += ",0";
  platform::store::Preferences& prefs = w->prefs();
  prefs.set_string("CaminhoEscolhido", raiz(*w));
  std::string lista = EscolaDownload::livros();  // the web service ends each record with "*"
  for (char& c : lista)
    if (c == '\n') c = '*';
  prefs.set_string("LivrosDisponiveis", lista);
  prefs.set_string("versoesUsuario", vazias);
  prefs.set_string("versoesZelvo", EscolaDownload::versoes_servidor());
  prefs.set_string("usuario", "coordenador");
  prefs.set_string("status", "O");
  return w;
}

}  // namespace escola
