#pragma once
// The long press on a bookshelf cover: 50 hold calls open the removal prompt ("pnExcluir") for
// this cover; once a password is confirmed, the bookshelf calls apagar on the cover it recorded,
// which deletes the book's folders, its saved download record of the current media type and its
// entry in the version list, then reloads the shelf.
//
// The cover template binds its Button: "onPress": "holdCapa.apertou", "onHold":
// "holdCapa.segurandoBotao" (every frame while held, so the prompt opens after 50 frames).

#include <cstdint>
#include <string>
#include <vector>

#include "platform/scene/component.h"

class holdCapa : public platform::Component {
  ESTANTE_COMPONENT(holdCapa)
 public:
  static constexpr int kChamadasSegurando = 50;
  static constexpr double kRearma = 0.1;  // seconds after the long press ends

  std::int32_t id = 0;
  float contaTempo = 0;
  bool esta2 = false;
  platform::Object* excluir = nullptr;  // the removal prompt, from Estaticos::pEx
  std::int32_t guardaID = 0;
  std::string vAtualS;
  std::vector<std::string> vAtual;
  std::string vMudada;

  void handlers(platform::Handlers& h) override;
  void start() override;

  void apertou();
  void segurandoBotao();
  void soltou();
  void nao();
  void apagar();

 private:
  platform::Task<> rearma();
  void le_id();
  bool id_lido_ = false;  // the cover's name is a decimal book id
};
