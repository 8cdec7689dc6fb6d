#pragma once
// The storage controller of the "SD" screen: on the first run (and after a storage change) it
// shows the storage-choice panel; on every later run it refreshes the book list from the web
// service. Both roads end in pegaListaLivros, which starts the start-up routing of veSeEntrou.
//
// Several tasks may run side by side after a choice (the refresh pass and one routing task per
// run of pegaListaLivros); the first scene load ends them all.

#include <string>

#include "platform/scene/component.h"

namespace platform {
class Label;
}

class DetectarSD : public platform::Component {
  ESTANTE_COMPONENT(DetectarSD)
 public:
  // 0 internal storage, 2 online mode, any other value the SD card.
  void SelecionaMetodo(int id);
  // `qual` is the entry's label text: one that contains "Interna" stands for the private data
  // folder itself; any other text is taken as the folder.
  void EscolheuSD(const std::string& qual);

  // One pass of the book-list refresh.
  platform::Task<> iniciaApp();

  // The storage-paths file of the last pass; nothing reads it.
  const std::string& caminhosIniciais() const { return caminhosIniciais_; }

  void describe(platform::Fields& f) override;
  void handlers(platform::Handlers& h) override;

 protected:
  void start() override;

 private:
  void pegaListaLivros();
  std::string pegaLivros();
  void procuraArquivos();
  void mostraStatus(const std::string& texto);
  bool criaRaiz(const std::string& raiz);

  platform::Object* txtLoading_ = nullptr;
  platform::Object* CanvasSel_ = nullptr;
  std::string caminhosIniciais_;
};
