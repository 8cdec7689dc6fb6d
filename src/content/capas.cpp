#include "content/capas.h"

#include "platform/host/files.h"
#include "platform/host/log.h"
#include "platform/host/settings.h"
#include "platform/io/picture_codec.h"
#include "platform/net/http.h"
#include "platform/scene/component.h"
#include "platform/scene/engine.h"
#include "platform/widgets/image.h"
#include "service/enderecos.h"

namespace content {
namespace {

const platform::Settings& settings() { return *platform::Engine::current()->services().settings; }
platform::net::HttpClient& http() { return *platform::Engine::current()->services().http; }

void remove_controle(platform::Object& alvo, int id) {
  platform::log::info("CAPA REMOVIDA ::: " + std::to_string(id));
  alvo.destroy();
}

void esconde_marcado_loading() {
  if (platform::Object* o = platform::Engine::current()->find_with_tag("Loading")) o->set_active(false);
  else platform::log::debug("Nao faz nada");
}

}  // namespace

std::string caminho_capa(const std::string& id) { return settings().data_folder + "/capa" + id + ".jpg"; }

std::string endereco_capa_local(const std::string& id) { return "File://" + caminho_capa(id); }

std::string endereco_capa_servidor(const std::string& id) { return service::url_capa(settings()) + id + ".jpg"; }

bool tem_capa_local(const std::string& id) { return platform::files::is_file(caminho_capa(id)); }

bool mostra_capa(platform::Object& alvo, const platform::Picture& picture) {
  auto* imagem = alvo.get<platform::RawImage>();
  if (!imagem) return false;
  imagem->set_picture(picture);
  return true;
}

bool grava_capa(const std::string& id, const platform::Picture& picture) {
  std::vector<std::uint8_t> png = platform::encode_png(picture);
  if (png.empty() || !platform::files::write_file(caminho_capa(id), png)) {
    platform::log::warn("CAPA NAO GRAVADA ::: " + id);
    return false;
  }
  return true;
}

platform::Task capa_download_servidor(platform::Object& alvo, int id) {
  platform::log::info("BAIXANDO CAPAS DO SERVIDOR");
  std::string nome = std::to_string(id);
  auto pedido = http().get_picture(endereco_capa_servidor(nome));
  co_await platform::until([p = pedido.get()] { return p->done(); });
  if (pedido->transport_failed()) {
    remove_controle(alvo, id);
    co_return;
  }
  mostra_capa(alvo, pedido->picture());
  esconde_marcado_loading();
  if (!pedido->error_status()) grava_capa(nome, pedido->picture());
}

platform::Task capa_download_local(platform::Object& alvo, int id, platform::Object* anima) {
  std::string nome = std::to_string(id);
  platform::log::info("BAIXANDO CAPAS DA PASTA INTERNA: capa " + nome);
  auto pedido = http().get_picture(endereco_capa_local(nome));
  co_await platform::until([p = pedido.get()] { return p->done(); });
  if (pedido->transport_failed()) {
    remove_controle(alvo, id);
    co_return;
  }
  mostra_capa(alvo, pedido->picture());
  esconde_marcado_loading();
  if (anima) anima->set_active(false);
}

void inicia_capa_download(platform::Component& dono, int id, platform::Object* anima) {
  if (tem_capa_local(std::to_string(id)))
    dono.start_task(capa_download_local(dono.object(), id, anima));
  else
    dono.start_task(capa_download_servidor(dono.object(), id));
}

}  // namespace content
