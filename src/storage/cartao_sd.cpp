/*
 * Turns the mount-point search into a three-way result and creates the application's folder on the
 * mount point it finds. The plain query at the end runs the whole probe anew on each call, so it
 * can create that folder too.
 */
#include "storage/cartao_sd.h"

#include "core/ControleInfos.h"
#include "core/kit.h"
#include "platform/host/files.h"
#include "platform/host/log.h"
#include "platform/host/settings.h"
#include "storage/candidatos_sd.h"

namespace storage {

CartaoSD procura_cartao_sd(const platform::Settings& ajustes) {
  CartaoSD cartao;
  const platform::Settings* settings = &ajustes;
  std::optional<std::string> ponto;
  if (settings && settings->android()) ponto = primeiro_ponto_de_montagem(*settings);
  if (!ponto) {
    ControleInfos::SalvarCaminhoPasta("");
    return cartao;
  }
  platform::log::info("potentialDirectories: " + *ponto);
  platform::log::info("Caminho não existe: criar");
  // Set before the folder is created, so a FalhaCriacao result still names the mount point
  // concerned.
  cartao.ponto = *ponto;
  bool criada = platform::files::create_directories(pasta_do_aplicativo(*settings, *ponto));
  cartao.resultado = criada ? CartaoSD::Resultado::Encontrado : CartaoSD::Resultado::FalhaCriacao;
  if (!criada) platform::log::error("SD ::: a pasta do aplicativo não pôde ser criada em " + *ponto);
  return cartao;
}

}  // namespace storage

std::string ControleInfos::GetFolderAndroid() {
  storage::CartaoSD cartao = storage::procura_cartao_sd(core::Tela::do_player().plataforma());
  // A failed creation also gives "", although cartao.ponto is filled in that case.
  return cartao.resultado == storage::CartaoSD::Resultado::Encontrado ? cartao.ponto : std::string();
}
