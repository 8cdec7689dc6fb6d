#pragma once
// The bookshelf hands a confirmed single removal to the removal behaviour on the chosen cover.
// That behaviour belongs to the removal subsystem, above this one, so it is reached at run time:
// the cover's component whose type name is "holdCapa", through its design handler "apagar"
// (no argument). Nothing here depends on its class.

namespace platform {
class Object;
}

namespace library {

inline constexpr const char* kTipoRemocao = "holdCapa";
inline constexpr const char* kHandlerRemocao = "apagar";

// Calls holdCapa.apagar on the cover; false (logged) when there is no cover or it carries no
// such behaviour.
bool chama_remocao(platform::Object* capa);

}  // namespace library
