#include "screens/tablet/mesa.h"

#include <filesystem>
#include <fstream>

#include "core/estado.h"
#include "platform/io/picture_codec.h"
#include "platform/scene/object.h"
#include "platform/store/preferences.h"
#include "platform/widgets/renderer.h"
#include "school/school_fixture.h"
#include "service/senha_adm.h"
#include "world/loopback.h"

namespace mesa {

SDL_Event botao_do_mouse(Uint32 tipo, platform::Vec2 p) {
  SDL_Event e{};
  e.type = tipo;
  e.button.button = SDL_BUTTON_LEFT;
  e.button.state = tipo == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
  e.button.clicks = 1;
  e.button.x = static_cast<Sint32>(p.x);
  e.button.y = static_cast<Sint32>(p.y);
  return e;
}

void Mesa::abre(const school_fixture::SchoolFixture* escola) {
  w_.reset();
  reset_static_state();
  service::define_custo_hash(service::CustoHash::Minimo);
  test_support::TestWorld::Config c;
  c.renderer = true;
  c.sdl_events = true;
  w_ = std::make_unique<test_support::TestWorld>(escola ? escola->world_config(c) : c);
  if (escola) escola->point(*w_);
  else test_support::without_network(*w_);
  std::filesystem::create_directories(raiz());
}

void Mesa::TearDown() {
  w_.reset();
  reset_static_state();
  service::define_custo_hash(service::CustoHash::Interativo);
}

std::string Mesa::raiz() const { return w_->root() + "/conteudo/"; }

void Mesa::pasta(const std::string& relativa) { std::filesystem::create_directories(raiz() + relativa); }

void Mesa::capa_em_cache(const std::string& id) {
  platform::Picture capa{30, 42, std::vector<std::uint8_t>(30 * 42 * 4, 0)};
  for (std::size_t i = 0; i < capa.rgba.size(); i += 4) {
    capa.rgba[i] = 40;
    capa.rgba[i + 1] = 90;
    capa.rgba[i + 2] = 160;
    capa.rgba[i + 3] = 255;
  }
  std::vector<std::uint8_t> png = platform::encode_png(capa);
  std::ofstream(w_->data_dir() + "/capa" + id + ".jpg", std::ios::binary)
      .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
}

void Mesa::envia(std::vector<SDL_Event> eventos) {
  for (SDL_Event& e : eventos) ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
  w_->frame();
}

void Mesa::toque(const std::string& objeto) {
  platform::Object* o = w_->find(objeto);
  ASSERT_TRUE(o) << objeto;
  platform::Vec2 c = o->screen_rect().center();
  envia({botao_do_mouse(SDL_MOUSEBUTTONDOWN, c)});
  envia({botao_do_mouse(SDL_MOUSEBUTTONUP, c)});
}

void Mesa::tecla(SDL_Keycode tecla, Uint16 mod) {
  SDL_Event e{};
  e.type = SDL_KEYDOWN;
  e.key.state = SDL_PRESSED;
  e.key.keysym.sym = tecla;
  e.key.keysym.mod = mod;
  SDL_Event solta = e;
  solta.type = SDL_KEYUP;
  solta.key.state = SDL_RELEASED;
  envia({e, solta});
}

void Mesa::digita(const std::string& texto) {
  SDL_Event e{};
  e.type = SDL_TEXTINPUT;
  texto.copy(e.text.text, sizeof e.text.text - 1);
  envia({e});
}

bool Mesa::ativo(const std::string& nome) {
  platform::Object* o = w_->find(nome);
  return o && o->active_in_hierarchy();
}

platform::Picture Mesa::foto(const std::string& nome) {
  w_->renderer()->draw_frame(w_->engine());
  std::filesystem::create_directories(ESTANTE_TEST_OUTPUT);
  w_->renderer()->save_png(std::string(ESTANTE_TEST_OUTPUT) + "/" + nome);
  return w_->renderer()->read_pixels();
}

}  // namespace mesa
