#pragma once
// What the track-list and player tests share: a headless player with the static state of a new
// launch, a content root in its temporary folder, real tracks (sine tones made once per process
// with ffmpeg) and a sound output chosen per suite (the null output, in real time or untimed).

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/media/output.h"
#include "world/test_world.h"

class telaPlay;

namespace player_teste {

class MundoPlayer : public ::testing::Test {
 protected:
  explicit MundoPlayer(platform::media::MediaOutput saida = platform::media::MediaOutput::parse("null"))
      : saida_(std::move(saida)) {}
  void SetUp() override;
  void TearDown() override;

  test_support::TestWorld& w() { return *w_; }
  // The content root, ending in "/" as the storage screen writes it.
  std::string raiz() const;
  void pasta(const std::string& relativa);
  void arquivo(const std::string& relativo, const std::string& conteudo = "x");
  // A real four-second tone; the format follows the extension (".ogg", else mp3 bytes).
  void faixa(const std::string& relativo);
  // A track made by ffmpeg from a lavfi source ("sine=frequency=440:duration=10"), as ogg; each
  // source is encoded once per process.
  void faixa_de(const std::string& relativo, const std::string& lavfi);
  // A folder for the whole process, for the sound output's files (chosen before the world).
  static std::string pasta_do_processo();
  // The prefs a track list leaves for the player: book 7, lesson "Lição 1", these tracks.
  void lista_para_o_player(const std::string& nomes_sons, int clicado);

  // Frames in real time (the sound runs in real time) until the condition holds. The seconds only
  // end a wait that would never end: tests wait on conditions, never on the clock.
  bool ate(const std::function<bool()>& condicao, double segundos = 60);
  // This many frames, each 2 ms after the last at least: a stretch in which a moving sound moves.
  void quadros(int quantos);
  bool ativo(const std::string& nome);
  std::string rotulo(const std::string& nome);
  std::vector<std::string> mensagens();
  telaPlay* player();

  test_support::TestWorld::Config config_;  // set by a suite's constructor

 private:
  platform::media::MediaOutput saida_;
  platform::media::MediaOutput anterior_;
  std::unique_ptr<test_support::TestWorld> w_;
};

}  // namespace player_teste
