#pragma once
// Registers every component type of the web service client and accounts subsystem, and adds its
// launch job: service::convert_stored_passwords() (service/password_migration.h), which the
// launch screen runs right after loading the saved records, through
// core::executar_conversoes_de_lancamento().

namespace platform {
class ComponentRegistry;
}

void register_service(platform::ComponentRegistry& registry);
