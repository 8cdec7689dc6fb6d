#pragma once
// The screen kit: the one way a screen's controller reaches the platform. Everything goes
// through the controller's own component (`core::Tela tela(*this)`), never through a global, and
// every helper is safe to call on an object a design did not set.
//
// How a controller is written on it:
//
//   class telaExemplo : public platform::Component {
//     ESTANTE_COMPONENT(telaExemplo)
//    public:
//     platform::Object* aviso = nullptr;   // optional: may be absent from the design
//     platform::Object* botao = nullptr;   // required: the design fails to load without it
//     void describe(platform::Fields& f) override {
//       f.object("aviso", aviso);
//       f.required("botao", botao);        // f.required_component("volume", slider) for a widget
//     }
//     void handlers(platform::Handlers& h) override { h.add("envia", [this] { envia(); }); }
//     void envia() { start_task(Envia()); }
//     platform::Task<> Envia() {
//       core::Tela tela(*this);
//       std::string usuario = tela.le(chaves::usuario);   // the key's kind gives the type
//       tela.grava(chaves::Pri, 1);                       // a text for an Inteiro does not compile
//       auto pedido = co_await platform::until_done(tela.http().get_text(url));  // finished
//       if (pedido->failed()) { core::define_rotulo(aviso, "Error 11: Erro de conexão."); co_return; }
//       bool ok = co_await Confere(pedido->text());      // a Task<bool> gives its value
//       tela.carrega_cena(ok ? "telaLivros" : "telaLogin");   // in place, once this step ends
//     }
//   };
//
// Waiting: `co_await platform::until_done(job)` for a request or any job with done() (it keeps
// the job alive and gives it back), `co_await Outra()` for a `platform::Task<T>` (gives its T),
// `co_await platform::seconds(s)` / `next_frame()` / `until(...)` for the rest (platform/scene/task.h
// says why a condition written inside co_await may hold only plain pointers).
//
// Scenes: carrega_cena(name) replaces the current screen, ending its objects and tasks (so code
// after it in a task still runs to the task's next wait, then ends); carrega_por_cima(name) adds
// a scene on top ("CenaVideo"), descarrega_cena(name) takes it away. All take effect when the
// running step is over.

#include <cstdint>
#include <string>
#include <string_view>

#include "core/ajustes.h"
#include "core/chaves.h"
#include "core/texto.h"
#include "platform/host/settings.h"
#include "platform/net/http.h"
#include "platform/scene/engine.h"
#include "platform/scene/task.h"

namespace platform {
class Component;
class Engine;
class Object;
class Label;
class InputField;
namespace store {
class Preferences;
class CredentialStore;
}  // namespace store
}  // namespace platform

namespace core {

class Tela {
 public:
  // The kit of the engine running this component (a component built alone gets one whose reads
  // are empty and whose writes and loads are dropped).
  explicit Tela(const platform::Component& componente);
  // For code that holds the engine itself (the application, tests).
  explicit Tela(platform::Engine* engine) : engine_(engine) {}
  // The running player's kit, for the shared state's own operations that no component calls
  // through (the saved records, the message boxes); a screen uses Tela(*this).
  static Tela do_player();

  // The preference store, by typed key. A missing key reads as "", 0 or 0.0f.
  std::string le(const chaves::Texto& chave) const;
  std::int32_t le(const chaves::Inteiro& chave) const;
  float le(const chaves::Real& chave) const;
  // A write returns whether the store kept it (false without a store, or when the disk refused).
  bool grava(const chaves::Texto& chave, const std::string& valor) const;
  bool grava(const chaves::Inteiro& chave, std::int32_t valor) const;
  bool grava(const chaves::Real& chave, float valor) const;
  template <typename T>
  bool tem(const chaves::Chave<T>& chave) const {
    return tem_nome(chave.nome);
  }
  bool tem_preferencias() const { return prefs() != nullptr; }
  // Makes every write so far durable on the disk; only the saved-record writers call it.
  void salva_preferencias() const;

  // The settings, the HTTP client and the credential store of the running player. Without a
  // player's settings (a test engine) the defaults serve; http() needs a running player's client.
  // ajustes(): the system's own (production_server, video_server, probe_address, recovery_site,
  // platform_site, select_key, video_stall_seconds), which the application attaches to the
  // engine's services; plataforma(): the device's (data_folder, ca_file, device_root,
  // application_id, asset_folder, audio_output, device_description, android()).
  const Ajustes& ajustes() const;
  const platform::Settings& plataforma() const;
  platform::net::HttpClient& http() const;
  platform::net::HttpClient* cliente_http() const;  // null without a running player's client
  platform::store::CredentialStore* credenciais() const;

  // Scene loads, carried out when the running step is over.
  void carrega_cena(const std::string& nome) const;      // in place of the current screen
  void carrega_cena_inicial() const;                     // the launch scene, build position 0
  void carrega_por_cima(const std::string& nome) const;  // on top of the current screen
  void descarrega_cena(const std::string& nome) const;
  std::string cena_atual() const;

  // An object of any loaded scene, by name or path ("Canvas/BoxMsg"); null when there is none.
  platform::Object* acha(std::string_view nome) const;
  // The first live component of a type among the loaded scenes; null when there is none.
  template <typename T>
  T* componente() const {
    return engine_ ? engine_->find_component<T>() : nullptr;
  }
  // An instance of a screen template on top of the current screen (or under pai); null when the
  // template cannot be read.
  platform::Object* instancia(const std::string& modelo, platform::Object* pai = nullptr) const;
  // The screen's size in logical pixels.
  platform::Vec2 tamanho_da_tela() const;

  platform::Engine* engine() const { return engine_; }

 private:
  bool tem_nome(const std::string& nome) const;
  platform::store::Preferences* prefs() const;

  platform::Engine* engine_;
};

// Null-safe helpers on design objects.
void mostra(platform::Object* o);
void esconde(platform::Object* o);
// The object's own Label, else the first one below it; null when there is none.
platform::Label* rotulo(platform::Object* o);
void define_rotulo(platform::Object* o, const std::string& texto);
// The object's own InputField, else the first one below it.
platform::InputField* campo(platform::Object* o);
std::string texto_do_campo(platform::Object* o);
void define_texto_do_campo(platform::Object* o, const std::string& texto);

}  // namespace core
