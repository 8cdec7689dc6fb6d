#pragma once
// Process-wide values that screens hand to each other: the media type, online mode, the video
// module list and where the lessons screen was. They start from their initial values on every
// launch (reset_static_state() puts them back, for tests that share one process).

#include <string>
#include <vector>

namespace platform {
class Object;
}

class Estaticos {
 public:
  enum TIPO_MIDIA : int { AUDIO = 0, VIDEO = 1 };

  // Read by every screen; written only by the application's own controllers.
  static bool OnLine() { return online_; }
  static void SetOnLine(bool on) { online_ = on; }
  static int TIPOdeMIDIA() { return tipo_de_midia_; }
  static void SetTIPOdeMIDIA(int tipo) { tipo_de_midia_ = tipo; }
  static bool AbriuEscolha() { return abriu_escolha_; }
  static void SetAbriuEscolha(bool abriu) { abriu_escolha_ = abriu; }
  static const std::vector<std::string>& LivrosVideo() { return livros_video_; }
  static void SetLivrosVideo(std::vector<std::string> lista) { livros_video_ = std::move(lista); }

  static inline std::string LivrosDisponiveis;
  static inline std::string caminho;
  static inline std::string root;
  // The bookshelf's removal panel; set by the bookshelf when it starts, valid while it runs.
  static inline platform::Object* pEx = nullptr;

  // Copies the key "LivrosDisponiveis" into LivrosDisponiveis.
  static void CarregaDisponiveis();
  // The name (field 1) of the stored book record whose id (field 0) is `id`; "" when there is
  // none, or when an earlier record's id is not a number (the search stops there).
  static std::string PegaNome(int id);

  static void reset();

 private:
  static inline bool online_ = false;
  static inline int tipo_de_midia_ = AUDIO;
  static inline bool abriu_escolha_ = false;
  static inline std::vector<std::string> livros_video_;
};
