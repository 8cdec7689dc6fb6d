// Redraws the application's own pictures of the audio player and the track lists:
//   player_pictures ASSETS/images
// the button icons images/player/*.png (school red or grey shapes on a clear ground) and the book
// pictures images/Imagens/capa<ID>.png of the demo books (a coloured board with the book name).
// The results are committed; run it again only when the pictures should change.

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "platform/io/picture_codec.h"
#include "platform/widgets/renderer.h"

namespace {

using Forma = std::function<bool(float x, float y)>;  // x, y in 0..1

struct Cor {
  std::uint8_t r, g, b;
};
constexpr Cor kVermelho{237, 33, 57};
constexpr Cor kCinza{150, 150, 160};

// An empty encoding counts as failure, as does a stream that could not be opened or written.
// Missing parent folders are created first.
bool grava(const std::string& arquivo, const platform::Picture& p) {
  std::vector<std::uint8_t> png = platform::encode_png(p);
  std::filesystem::create_directories(std::filesystem::path(arquivo).parent_path());
  std::ofstream out(arquivo, std::ios::binary);
  out.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
  return !png.empty() && static_cast<bool>(out);
}

// The shape drawn with 4 x 4 samples per pixel, so its edges are smooth.
platform::Picture icone(const Forma& forma, Cor cor, int lado = 96) {
  // Four bytes per pixel, red, green, blue and alpha, row by row from the top.
  platform::Picture p{lado, lado, std::vector<std::uint8_t>(static_cast<std::size_t>(lado * lado * 4), 0)};
  for (int y = 0; y < lado; ++y)
    for (int x = 0; x < lado; ++x) {
      // Counts the samples that fall inside the shape, from 0 to 16. They sit at 0.125, 0.375,
      // 0.625 and 0.875 of the pixel on each axis, and dividing by the side brings them into the
      // 0..1 range the shapes expect.
      int dentro = 0;
      for (int sy = 0; sy < 4; ++sy)
        for (int sx = 0; sx < 4; ++sx)
          dentro += forma((x + (sx + 0.5f) / 4) / lado, (y + (sy + 0.5f) / 4) / lado);
      std::uint8_t* px = &p.rgba[static_cast<std::size_t>((y * lado + x) * 4)];
      // Coverage goes into alpha alone: 8 of 16 samples give 8 * 255 / 16 = 127. The colour is
      // written even where alpha is 0, so it is not darkened at the edges.
      px[0] = cor.r, px[1] = cor.g, px[2] = cor.b, px[3] = static_cast<std::uint8_t>(dentro * 255 / 16);
    }
  return p;
}

bool triangulo(float x, float y, float x0, float x1, bool direita) {
  float meio = std::abs(y - 0.5f), t = (x - x0) / (x1 - x0);
  if (t < 0 || t > 1) return false;
  return meio <= 0.32f * (direita ? 1 - t : t);
}
bool retangulo(float x, float y, float x0, float y0, float x1, float y1) {
  return x >= x0 && x <= x1 && y >= y0 && y <= y1;
}
// A ring around the centre of the picture; callers move it by shifting the coordinates they pass
// in.
bool anel(float x, float y, float r0, float r1) {
  float d = std::hypot(x - 0.5f, y - 0.5f);
  return d >= r0 && d <= r1;
}

bool tocar(float x, float y) { return triangulo(x, y, 0.28f, 0.8f, true); }
bool pausar(float x, float y) {
  return retangulo(x, y, 0.26f, 0.2f, 0.42f, 0.8f) || retangulo(x, y, 0.58f, 0.2f, 0.74f, 0.8f);
}
bool anterior(float x, float y) {
  return retangulo(x, y, 0.2f, 0.2f, 0.3f, 0.8f) || triangulo(x, y, 0.3f, 0.8f, false);
}
// Mirrors anterior, so the bar lands at x 0.7 to 0.8 and the tip points right.
bool proximo(float x, float y) { return anterior(1 - x, y); }
bool alto_falante(float x, float y) {
  bool corpo = retangulo(x, y, 0.14f, 0.38f, 0.3f, 0.62f) || triangulo(x, y, 0.3f, 0.52f, false);
  // Adding 0.08 to x moves the centre of both rings to x = 0.42. The last condition keeps a wedge
  // that opens to the right: at x = 0.75 it allows 0.33 above and below the middle.
  bool ondas = x > 0.58f && (anel(x + 0.08f, y, 0.16f, 0.22f) || anel(x + 0.08f, y, 0.3f, 0.36f)) &&
               std::abs(y - 0.5f) < (x - 0.45f) * 1.1f;
  return corpo || ondas;
}
bool repetir(float x, float y) {
  // The excluded rectangle opens a gap in the upper right of the ring, beside the arrow head.
  bool arco = anel(x, y, 0.24f, 0.34f) && !(x > 0.5f && y < 0.5f && y > 0.2f && x < 0.66f);
  // Passing y and x swapped stands the triangle upright, with its tip at y = 0.05 and its base at
  // y = 0.26. Only the half right of the middle is kept.
  bool seta = triangulo(y, x, 0.05f, 0.26f, false) && x > 0.5f && y < 0.3f;
  return arco || seta;
}

// The id becomes part of the picture's file name, so it must be unique among the books.
struct Livro {
  int id;
  const char* nome;
  Cor fundo;
};

// A coloured board with the book's name, drawn with the application's own text renderer.
bool capa(const Livro& livro, const std::string& arquivo) {
  auto r = platform::Renderer::create(platform::Renderer::Mode::Headless, {300, 420}, ".");
  if (!r) return false;
  r->fill_rect({0, 0, 300, 420}, platform::Color::rgb255(livro.fundo.r, livro.fundo.g, livro.fundo.b));
  // Painted over the board, so it has to come after it; the second text lies inside this band.
  r->fill_rect({0, 300, 300, 120}, platform::Color::rgb255(255, 255, 255, 60));
  platform::TextStyle titulo{40, true, platform::HAlign::Center, platform::VAlign::Middle, true};
  r->draw_text(livro.nome, titulo, {20, 60, 260, 200}, platform::Color::rgb255(255, 255, 255));
  platform::TextStyle marca{24, false, platform::HAlign::Center, platform::VAlign::Middle, false};
  r->draw_text("Orlan", marca, {0, 320, 300, 80}, platform::Color::rgb255(255, 255, 255));
  return grava(arquivo, r->read_pixels());
}

}  // namespace

int main(int argc, char** argv) {
  // Wrong usage exits with 2, a picture that could not be made or saved with 1.
  if (argc != 2) {
    std::fprintf(stderr, "usage: player_pictures ASSETS/images\n");
    return 2;
  }
  const std::string pasta = argv[1];
  // The first part of each pair is the file name without its extension. The volume and repeat
  // shapes appear twice, grey and red.
  const std::vector<std::pair<std::string, platform::Picture>> icones = {
      {"tocar", icone(tocar, kVermelho)},           {"pausar", icone(pausar, kVermelho)},
      {"anterior", icone(anterior, kVermelho)},     {"proximo", icone(proximo, kVermelho)},
      {"volume", icone(alto_falante, kCinza)},      {"volume_aberto", icone(alto_falante, kVermelho)},
      {"repetir", icone(repetir, kCinza)},          {"repetir_ligado", icone(repetir, kVermelho)},
  };
  bool ok = true;
  // The call stands before "&& ok" so that one failure does not stop the remaining pictures from
  // being written; the other way round, short-circuiting would skip them.
  for (const auto& [nome, figura] : icones) ok = grava(pasta + "/player/" + nome + ".png", figura) && ok;
  const Livro livros[] = {{1, "Inglês 1", {30, 90, 168}},    {2, "Inglês 2", {46, 125, 50}},
                          {3, "Inglês 3", {106, 27, 154}},   {4, "Espanhol 1", {198, 40, 40}},
                          {5, "Espanhol 2", {239, 108, 0}},  {6, "Inglês Kids", {0, 131, 143}}};
  for (const Livro& l : livros) ok = capa(l, pasta + "/Imagens/capa" + std::to_string(l.id) + ".png") && ok;
  return ok ? 0 : 1;
}
