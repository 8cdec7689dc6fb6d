/*
 * Forwards a screen's reads, writes, scene loads and object lookups to one engine and its
 * services. The engine pointer is the only state a kit holds, and it may be null: each call checks
 * it and then falls back to an empty value, a shared default or no action, except http(), which
 * throws. Preference calls all pass through prefs(), so a missing engine and a missing store
 * behave alike. The free functions at the end apply the same null tolerance to design objects.
 */
#include "core/kit.h"

#include <stdexcept>

#include "platform/host/settings.h"
#include "platform/net/http.h"
#include "platform/scene/component.h"
#include "platform/scene/engine.h"
#include "platform/scene/object.h"
#include "platform/store/preferences.h"
#include "platform/widgets/controls.h"
#include "platform/widgets/label.h"

namespace core {

namespace {
// Fallbacks that live as long as the process, so ajustes() and plataforma() can return a reference
// even when there is no engine.
const Ajustes kAjustesPadrao;
const platform::Settings kPlataformaPadrao;
}  // namespace

// The kit borrows the engine and does not own it, so it must not be used after that engine is
// gone.
Tela::Tela(const platform::Component& componente) : engine_(componente.engine()) {}

Tela Tela::do_player() { return Tela(platform::Engine::current()); }

platform::store::Preferences* Tela::prefs() const { return engine_ ? engine_->services().prefs : nullptr; }

std::string Tela::le(const chaves::Texto& chave) const {
  auto* p = prefs();
  return p ? p->string(chave.nome) : std::string();
}
std::int32_t Tela::le(const chaves::Inteiro& chave) const {
  auto* p = prefs();
  return p ? p->integer(chave.nome) : 0;
}
float Tela::le(const chaves::Real& chave) const {
  auto* p = prefs();
  return p ? p->real(chave.nome) : 0.0f;
}
bool Tela::grava(const chaves::Texto& chave, const std::string& valor) const {
  auto* p = prefs();
  return p && p->set_string(chave.nome, valor);
}
bool Tela::grava(const chaves::Inteiro& chave, std::int32_t valor) const {
  auto* p = prefs();
  return p && p->set_integer(chave.nome, valor);
}
bool Tela::grava(const chaves::Real& chave, float valor) const {
  auto* p = prefs();
  return p && p->set_real(chave.nome, valor);
}
// Needed because le() alone cannot tell a missing key from a stored 0 or empty text.
bool Tela::tem_nome(const std::string& nome) const {
  auto* p = prefs();
  return p && p->has(nome);
}
void Tela::salva_preferencias() const {
  if (auto* p = prefs()) p->flush();
}

const Ajustes& Tela::ajustes() const {
  const Ajustes* dados = engine_ ? engine_->services().attached.get<Ajustes>() : nullptr;
  return dados ? *dados : kAjustesPadrao;
}

const platform::Settings& Tela::plataforma() const {
  return engine_ && engine_->services().settings ? *engine_->services().settings : kPlataformaPadrao;
}

platform::net::HttpClient& Tela::http() const {
  // A reference cannot stand for "no client", so this throws; code that may run without one asks
  // cliente_http() and tests for null.
  if (!engine_ || !engine_->services().http) throw std::logic_error("kit: no HTTP client without a running player");
  return *engine_->services().http;
}

platform::net::HttpClient* Tela::cliente_http() const { return engine_ ? engine_->services().http : nullptr; }

platform::store::CredentialStore* Tela::credenciais() const {
  return engine_ ? engine_->services().credentials : nullptr;
}

void Tela::carrega_cena(const std::string& nome) const {
  if (engine_) engine_->scenes().load(nome);
}
void Tela::carrega_cena_inicial() const {
  if (engine_) engine_->scenes().load(0);
}
void Tela::carrega_por_cima(const std::string& nome) const {
  if (engine_) engine_->scenes().load(nome, platform::LoadMode::Additive);
}
void Tela::descarrega_cena(const std::string& nome) const {
  if (engine_) engine_->scenes().unload(nome);
}
std::string Tela::cena_atual() const { return engine_ ? engine_->scenes().current_name() : std::string(); }

platform::Object* Tela::acha(std::string_view nome) const { return engine_ ? engine_->find(nome) : nullptr; }

platform::Object* Tela::instancia(const std::string& modelo, platform::Object* pai) const {
  return engine_ ? engine_->instantiate(modelo, pai) : nullptr;
}

platform::Vec2 Tela::tamanho_da_tela() const { return engine_ ? engine_->screen_size() : platform::Vec2{}; }

void mostra(platform::Object* o) {
  if (o) o->set_active(true);
}

void esconde(platform::Object* o) {
  if (o) o->set_active(false);
}

// Null covers both an absent object and one without a label, so define_rotulo() needs a single
// test and drops the text in either case.
platform::Label* rotulo(platform::Object* o) { return o ? o->get_in_children<platform::Label>() : nullptr; }

void define_rotulo(platform::Object* o, const std::string& texto) {
  if (platform::Label* l = rotulo(o)) l->set_text(texto);
}

platform::InputField* campo(platform::Object* o) { return o ? o->get_in_children<platform::InputField>() : nullptr; }

// An empty result can mean an empty field or no field at all; a caller that must tell them apart
// uses campo().
std::string texto_do_campo(platform::Object* o) {
  platform::InputField* f = campo(o);
  return f ? f->text() : std::string();
}

void define_texto_do_campo(platform::Object* o, const std::string& texto) {
  if (platform::InputField* f = campo(o)) f->set_text(texto);
}

}  // namespace core
