#include "core/estado.h"

#include "core/ControleInfos.h"
#include "core/ControleLivros.h"
#include "core/ControlePlayer.h"
#include "core/Estaticos.h"
#include "platform/host/permissions.h"
#include "platform/host/screen.h"

namespace core {

namespace {
platform::Permissions& permissoes_do_processo() {
  static platform::Permissions permissoes;
  return permissoes;
}
}  // namespace

platform::Permissions& permissoes() { return permissoes_do_processo(); }
platform::Screen& tela() { return platform::process_screen(); }

}  // namespace core

void reset_static_state() {
  Estaticos::reset();
  ControleInfos::reset();
  ControleLivros::reset();
  ControlePlayer::reset();
  core::permissoes() = platform::Permissions();
  core::tela() = platform::Screen();
}
