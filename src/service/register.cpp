/*
 * Connects this subsystem to the program: its component types go into the registry, the password
 * conversion into the launch jobs and the book list into the restart jobs.
 */
#include "service/register.h"

#include "core/kit.h"
#include "core/estado.h"
#include "core/lancamento.h"
#include "platform/scene/registry.h"
#include "service/LivrosZelvo.h"
#include "service/Login2.h"
#include "service/LoginVideo.h"
#include "service/VerificaSenhaAdm.h"
#include "service/VerificaUsuario.h"
#include "service/password_migration.h"
#include "service/telaLogin.h"
#include "service/telaPassword.h"
#include "service/telaSenhaAdm.h"

void register_service(platform::ComponentRegistry& registry) {
  registry.add<telaLogin>();
  registry.add<VerificaUsuario>();
  registry.add<Login2>();
  registry.add<LoginVideo>();
  registry.add<telaPassword>();
  registry.add<telaSenhaAdm>();
  registry.add<VerificaSenhaAdm>();
  // The running player is looked up when the job runs, not at registration.
  core::adicionar_conversao_de_lancamento("senhas", [] { service::convert_stored_passwords(core::Tela::do_player()); });
  // A static list would otherwise keep its old records across a restart.
  core::registra_reinicio("service", [] { LivrosZelvo::Livros.clear(); });
}
