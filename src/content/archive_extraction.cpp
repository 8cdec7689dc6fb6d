/*
 * Joins a network transfer to a streaming unzip. The caller starts the extraction, gives a
 * transfer the sink built around it, and after the last byte awaits the closing task for the
 * result code. Each side holds the one ZipStream through a shared pointer, so it lives as long as
 * either still uses it.
 */
#include "content/archive_extraction.h"

#include "platform/host/log.h"
#include "platform/io/zip_stream.h"
#include "platform/net/http.h"

namespace content {
namespace {

class Alimentador : public platform::net::BodySink {
 public:
  explicit Alimentador(std::shared_ptr<platform::ZipStream> extracao) : extracao_(std::move(extracao)) {}

  bool ready() const override { return extracao_->has_room(); }

  // Offset 0 brings the whole body again, so unpacking starts over. Another offset must equal the
  // bytes already fed, as a gap or an overlap would spoil the stream: with 500 fed, 500 goes on
  // and 400 is refused.
  bool begin_at(std::uint64_t offset) override {
    if (offset == 0) {
      extracao_->restart();
      return true;
    }
    if (offset == extracao_->bytes_fed()) return true;
    erro_ = "resumed at byte " + std::to_string(offset) + ", unpacked up to " + std::to_string(extracao_->bytes_fed());
    return false;
  }

  bool write(const char* data, std::size_t size) override {
    if (extracao_->feed(data, size)) return true;
    erro_ = "extraction ended: " + extracao_->error();
    return false;
  }

  std::string error() const override { return erro_; }

 private:
  std::shared_ptr<platform::ZipStream> extracao_;
  std::string erro_;
};

}  // namespace

std::shared_ptr<platform::ZipStream> inicia_extracao(const std::string& arquivo, const std::string& provisoria) {
  platform::log::info("UNZIP pasta:: " + arquivo);
  platform::log::info("UNZIP docPath:: " + provisoria);
  return platform::ZipStream::start(provisoria);
}

std::shared_ptr<platform::net::BodySink> alimentador(std::shared_ptr<platform::ZipStream> extracao) {
  return std::make_shared<Alimentador>(std::move(extracao));
}

platform::Task<int> conclui_extracao(std::shared_ptr<platform::ZipStream> extracao, AoExtrair ao_extrair) {
  extracao->end_of_input();
  // The extraction's progress is shown each frame until it is done.
  const auto acabou = [&extracao, &ao_extrair] {
    // Runs before done() is read, so the callback also sees the final counters. The references
    // point at the coroutine's own parameters, which live across the wait.
    if (ao_extrair) ao_extrair(*extracao);
    return extracao->done();
  };
  co_await platform::until(acabou);
  const int resultado = extracao->result();
  if (resultado != platform::ZipResult::Ok)
    platform::log::error(std::string("UNZIP ERRO ::: ") + platform::zip_result_name(resultado) + ": " +
                         extracao->error());
  co_return resultado;
}

}  // namespace content
