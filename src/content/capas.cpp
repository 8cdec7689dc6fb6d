/*
 * Fetches book covers, fits them to the widget that shows them and keeps them as files. One
 * coroutine serves both sources: the two public tasks differ in the address they pass and in
 * whether the picture is written to the cache. The starter chooses between them by looking for the
 * cache file, so a cover saved from the server in one run is read from the data folder in the
 * next. Looking for and writing that file share one check of the id.
 */
#include "content/capas.h"

#include <algorithm>

#include "core/kit.h"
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

void remove_controle(platform::Object& alvo, int id) {
  platform::log::info("CAPA REMOVIDA ::: " + std::to_string(id));
  alvo.destroy();
}

void esconde_marcado_loading(const core::Tela& tela) {
  if (platform::Object* o = tela.engine() ? tela.engine()->find_with_tag("Loading") : nullptr) o->set_active(false);
  else platform::log::debug("Nao faz nada");
}

// Only a decimal id names a cache file: an id taken from a widget's name or a stored record must
// not lead the cache write anywhere else.
bool id_de_capa(const std::string& id) {
  // Nine digits at most also keep the number within an int: "999999999" passes, while "", "-1" and
  // "../x" do not.
  return !id.empty() && id.size() <= 9 && id.find_first_not_of("0123456789") == std::string::npos;
}

}  // namespace

std::string caminho_capa(const core::Tela& tela, const std::string& id) {
  return tela.plataforma().data_folder + "/capa" + id + ".jpg";
}

std::string endereco_capa_local(const core::Tela& tela, const std::string& id) {
  return "File://" + caminho_capa(tela, id);
}

std::string endereco_capa_servidor(const core::Tela& tela, const std::string& id) {
  return service::url_capa(tela.ajustes()) + id + ".jpg";
}

bool tem_capa_local(const core::Tela& tela, const std::string& id) {
  return id_de_capa(id) && platform::files::is_file(caminho_capa(tela, id));
}

// Blends each target channel from up to four neighbouring source pixels. The source must not be
// empty, or the clamps below would get an upper bound under their lower one, and the target sizes
// must be positive; mostra_capa checks both before calling.
platform::Picture ajusta_capa(const platform::Picture& origem, int largura, int altura) {
  platform::Picture p{largura, altura, std::vector<std::uint8_t>(static_cast<std::size_t>(largura) * altura * 4)};
  // Bilinear sampling at the centre of each target pixel.
  float sx = static_cast<float>(origem.width) / largura, sy = static_cast<float>(origem.height) / altura;
  auto at = [&](int x, int y, int c) {
    return static_cast<float>(origem.rgba[(static_cast<std::size_t>(y) * origem.width + x) * 4 + c]);
  };
  for (int y = 0; y < altura; ++y) {
    // Maps the pixel's centre back to the source. Reducing 4 rows to 2, row 0 gives 0.5 * 2 - 0.5
    // = 0.5, midway between source rows 0 and 1. Enlarging 2 rows to 4 gives -0.25, which the
    // clamp raises to 0.
    float fy = std::clamp((y + 0.5f) * sy - 0.5f, 0.f, origem.height - 1.f);
    // On the last row y1 equals y0, so the blend never reads past the picture.
    int y0 = static_cast<int>(fy), y1 = std::min(y0 + 1, origem.height - 1);
    float ty = fy - y0;
    for (int x = 0; x < largura; ++x) {
      float fx = std::clamp((x + 0.5f) * sx - 0.5f, 0.f, origem.width - 1.f);
      int x0 = static_cast<int>(fx), x1 = std::min(x0 + 1, origem.width - 1);
      float tx = fx - x0;
      for (int c = 0; c < 4; ++c) {
        float top = at(x0, y0, c) + (at(x1, y0, c) - at(x0, y0, c)) * tx;
        float bottom = at(x0, y1, c) + (at(x1, y1, c) - at(x0, y1, c)) * tx;
        // Adding 0.5 before the cast rounds to the nearest value: 11.5 becomes 12. A full 255
        // gives 255.5, which is cut back to 255.
        p.rgba[(static_cast<std::size_t>(y) * largura + x) * 4 + c] =
            static_cast<std::uint8_t>(top + (bottom - top) * ty + 0.5f);
      }
    }
  }
  return p;
}

bool mostra_capa(platform::Object& alvo, const platform::Picture& picture) {
  auto* imagem = alvo.get<platform::RawImage>();
  if (!imagem) return false;
  platform::Rect r = alvo.screen_rect();
  int largura = static_cast<int>(r.w), altura = static_cast<int>(r.h);
  // An empty picture, an object with no drawn size yet and a picture that already fits go to the
  // image as they are.
  bool ajustar = !picture.empty() && largura > 0 && altura > 0 && (largura != picture.width || altura != picture.height);
  imagem->set_picture(ajustar ? ajusta_capa(picture, largura, altura) : picture);
  return true;
}

bool grava_capa(const core::Tela& tela, const std::string& id, const platform::Picture& picture) {
  if (!id_de_capa(id)) {
    platform::log::warn("CAPA SEM ID VALIDO");
    return false;
  }
  std::vector<std::uint8_t> png = platform::encode_png(picture);
  // No encoded bytes counts as a failure before writing: tem_capa_local only asks whether the file
  // exists, so an empty one would pass for a cover.
  if (png.empty() || !platform::files::write_file(caminho_capa(tela, id), png, platform::files::Access::OwnerOnly)) {
    platform::log::warn("CAPA NAO GRAVADA ::: " + id);
    return false;
  }
  return true;
}

namespace {

enum class Cache { Guarda, NaoGuarda };

// Fetches a cover and shows it over the control; a failed transfer removes the book's control
// instead. With Cache::Guarda a cover the server sent with a good status is kept for later runs.
platform::Task<> capa_pedida(core::Tela tela, platform::Object& alvo, int id, platform::Object* anima,
                             std::string endereco, Cache cache) {
  // The screen handle and the address are parameters by value, so they live in the coroutine's
  // frame across this wait; `alvo` and `anima` are not owned and must still exist after it.
  auto pedido = co_await platform::until_done(tela.http().get_picture(endereco));
  if (pedido->transport_failed()) {
    // Ending the object also ends the tasks it runs, so nothing may touch the control after this:
    // return at once.
    remove_controle(alvo, id);
    co_return;
  }
  mostra_capa(alvo, pedido->picture());
  esconde_marcado_loading(tela);
  // The wait is over either way: the busy animation would otherwise stay over the cover.
  if (anima) anima->set_active(false);
  // A picture that came with an error status stays out of the cache, since its file would make
  // later starts skip the server.
  if (cache == Cache::Guarda && !pedido->error_status()) grava_capa(tela, std::to_string(id), pedido->picture());
}

}  // namespace

platform::Task<> capa_download_servidor(core::Tela tela, platform::Object& alvo, int id, platform::Object* anima) {
  platform::log::info("BAIXANDO CAPAS DO SERVIDOR");
  // This is no coroutine itself: it hands back the inner task, so the log line above is written at
  // the call.
  return capa_pedida(tela, alvo, id, anima, endereco_capa_servidor(tela, std::to_string(id)), Cache::Guarda);
}

platform::Task<> capa_download_local(core::Tela tela, platform::Object& alvo, int id, platform::Object* anima) {
  std::string nome = std::to_string(id);
  platform::log::info("BAIXANDO CAPAS DA PASTA INTERNA: capa " + nome);
  return capa_pedida(tela, alvo, id, anima, endereco_capa_local(tela, nome), Cache::NaoGuarda);
}

void inicia_capa_download(platform::Component& dono, int id, platform::Object* anima) {
  core::Tela tela(dono);
  if (tem_capa_local(tela, std::to_string(id)))
    dono.start_task(capa_download_local(tela, dono.object(), id, anima));
  else
    dono.start_task(capa_download_servidor(tela, dono.object(), id, anima));
}

}  // namespace content
