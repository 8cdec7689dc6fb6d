#include "content/archive_extraction.h"

#include <memory>

#include "platform/host/log.h"
#include "platform/io/zip_extract.h"

namespace content {

platform::Task<int> extrai_arquivo(std::string arquivo, std::string raiz, AoExtrair ao_extrair) {
  platform::log::info("UNZIP pasta:: " + arquivo);
  platform::log::info("UNZIP docPath:: " + raiz);
  std::unique_ptr<platform::ZipExtraction> extracao = platform::ZipExtraction::start(arquivo, raiz);
  // The wait holds plain pointers only: g++ 12 may destroy a co_await temporary twice.
  platform::ZipExtraction* e = extracao.get();
  AoExtrair* avisa = &ao_extrair;
  co_await platform::until([e, avisa] {
    if (*avisa) (*avisa)(*e);
    return e->done();
  });
  const int resultado = e->result();
  if (resultado != platform::ZipResult::Ok)
    platform::log::error(std::string("UNZIP ERRO ::: ") + platform::zip_result_name(resultado) + ": " + e->error());
  co_return resultado;
}

}  // namespace content
