// reset_static_state() puts back every piece of content's shared state, as a new launch finds it.

#include <gtest/gtest.h>

#include "content/newTelaLivro.h"
#include "content/register.h"
#include "core/estado.h"
#include "platform/scene/registry.h"

namespace {

TEST(ReinicioDoConteudo, ApagaAsListasDeVersoesGuardadas) {
  platform::ComponentRegistry registro;
  register_content(registro);
  newTelaLivro::emerson = "1;2;3";
  newTelaLivro::vAtualS = "1;1;1";

  reset_static_state();

  EXPECT_EQ(newTelaLivro::emerson, "");
  EXPECT_EQ(newTelaLivro::vAtualS, "");
}

}  // namespace
