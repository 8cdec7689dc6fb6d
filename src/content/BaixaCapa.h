#pragma once
// The cover of one book on a cover widget (bookshelf, lessons, player): from the server first,
// kept in the cover cache, and from the cache when the server cannot be reached. Once the
// bookshelf has started in this launch ("PriPri" 1) a cached cover is used straight away.

#include <string>

#include "platform/scene/component.h"

class BaixaCapa : public platform::Component {
  ESTANTE_COMPONENT(BaixaCapa)
 public:
  std::string id;                     // the book, set at start
  bool PegaIdClicado = false;         // take it from "livroClicado", else from the widget's name
  platform::Object* Anima = nullptr;  // busy animation, hidden once the picture shows

  void describe(platform::Fields& f) override;
  void start() override;

  platform::Task<> Capa();
  platform::Task<> CapaL();
};
