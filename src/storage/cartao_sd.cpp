#include "storage/cartao_sd.h"

#include "core/ControleInfos.h"
#include "platform/host/files.h"
#include "platform/host/log.h"
#include "platform/host/settings.h"
#include "platform/scene/engine.h"
#include "storage/candidatos_sd.h"

namespace storage {
namespace {

const platform::Settings* configuracao() {
  platform::Engine* engine = platform::Engine::current();
  return engine ? engine->services().settings : nullptr;
}

}  // namespace

CartaoSD procura_cartao_sd() {
  CartaoSD cartao;
  const platform::Settings* settings = configuracao();
  std::optional<std::string> ponto;
  if (settings && settings->android()) ponto = primeiro_ponto_de_montagem(*settings);
  if (!ponto) {
    ControleInfos::SalvarCaminhoPasta("");
    return cartao;
  }
  platform::log::info("potentialDirectories: " + *ponto);
  platform::log::info("Caminho não existe: criar");
  cartao.ponto = *ponto;
  bool criada = platform::files::create_directories(pasta_do_aplicativo(*settings, *ponto));
  cartao.resultado = criada ? CartaoSD::Resultado::Encontrado : CartaoSD::Resultado::FalhaCriacao;
  if (!criada) platform::log::error("SD ::: a pasta do aplicativo não pôde ser criada em " + *ponto);
  return cartao;
}

}  // namespace storage

std::string ControleInfos::GetFolderAndroid() {
  storage::CartaoSD cartao = storage::procura_cartao_sd();
  return cartao.resultado == storage::CartaoSD::Resultado::Encontrado ? cartao.ponto : std::string();
}
