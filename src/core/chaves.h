#pragma once
// Every preference key the system reads or writes, each with the kind it is always used with:
// `Texto`, `Inteiro` or `Real`. Screens read and write a key through it (core/kit.h:
// `tela.le(chaves::usuario)`, `tela.grava(chaves::Pri, 1)`), so a key cannot be misspelt or used
// with another kind. Text flags are "S"/"N" unless noted. Keys built from a number ("Dow_" + n)
// use its decimal digits with no leading zeros: the helpers at the end build them.

#include <cstdint>
#include <string>
#include <string_view>

namespace chaves {

// A preference key and the kind of its value (std::string, std::int32_t or float).
template <typename T>
struct Chave {
  std::string nome;

  // The key's text, for the log and for callers still naming keys by text.
  operator const std::string&() const { return nome; }
};
using Texto = Chave<std::string>;
using Inteiro = Chave<std::int32_t>;
using Real = Chave<float>;

// Start-up, accounts and passwords
inline const Texto Permissoes{"Permissoes"};          // "S": permissions asked once
inline const Inteiro Pri{"Pri"};                      // 1: introduction off
inline const Texto screen{"screen"};                  // "1024" / "800"
inline const Inteiro fechouDia{"fechouDia"};          // 1: low-memory panel closed
inline const Texto entrou1vez{"entrou1vez"};          // "entrou" after a login
inline const Texto usuario{"usuario"};                // last login name
inline const Texto senha{"senha"};                    // lives in the credential store, never here
inline const Texto status{"status"};                  // user-type letter, "O" coordinator
inline const Texto dadosAluno{"dadosAluno"};          // whole login answer
inline const Texto livros{"livros"};                  // the user's books
inline const Texto escola{"escola"};
inline const Texto ativaVolta{"ativaVolta"};          // "2" start-up, "1" a menu
inline const Texto senha2{"senha2"};                  // administrator password hash
inline const Texto qVeio{"qVeio"};                    // "3", "99"
inline const Texto PrimeiroAcesso{"PrimeiroAcesso"};  // "N"

// Storage location
inline const Texto CaminhoEscolhido{"CaminhoEscolhido"};  // content root, ends in "/"
inline const Inteiro ModoOnLine{"ModoOnLine"};            // 1 online, 0 otherwise
inline const Inteiro EscolherSDJa{"EscolherSDJa"};        // 1 / 0
inline const Texto foiEscolhido{"foiEscolhido"};          // "true" / "false"
inline const Inteiro PediuPerm2{"PediuPerm2"};            // 1 / 0
inline const Inteiro LolyNao{"LolyNao"};                  // 1
inline const Texto caminhos{"caminhos"};                  // candidate roots
inline const Texto caminho{"caminho"};                    // never written
inline const Texto caminhoPastas{"caminhoPastas"};
inline const Texto obbs{"obbs"};

// Book catalogue and downloads
inline const Texto LivrosDisponiveis{"LivrosDisponiveis"};  // book records
inline const Texto versoesZelvo{"versoesZelvo"};            // comma list
inline const Texto versoesUsuario{"versoesUsuario"};        // comma list
inline const Texto livrosZelvo{"livrosZelvo"};              // ids joined by "-"
inline const Texto IdDownload{"IdDownload"};
inline const Texto TelaDownload{"TelaDownload"};          // "S" / "N"
inline const Texto ComecaDownload{"ComecaDownload"};      // "S" / "N"
inline const Texto comecoOuDownload{"comecoOuDownload"};  // "2" / "1"
inline const Texto erro{"erro"};                          // "caiu a net"
inline const Inteiro ContLivros{"ContLivros"};
inline const Inteiro PriPri{"PriPri"};  // 0 / 1

// Library browsing and audio player
inline const Inteiro livroClicado{"livroClicado"};  // book id
inline const Texto nomeLivro{"nomeLivro"};
inline const Texto licaoClicada{"licaoClicada"};
inline const Texto caminhoAudio{"caminhoAudio"};
inline const Texto caminhoSom{"caminhoSom"};
inline const Texto nomeSons{"nomeSons"};  // names each followed by "#"
inline const Inteiro audioClicado{"audioClicado"};
inline const Texto nomeAudio{"nomeAudio"};
inline const Texto prova{"prova"};   // "licao" / "prova"
inline const Real Volume{"Volume"};  // 0.0 .. 1.0
inline const Real velocidadeAudio{"velocidadeAudio"};  // the player's speed, unset: 1
inline const Texto posicoesAudios{"posicoesAudios"};   // where long tracks were left (library/posicoes.h)

// Book removal
inline const Texto CenaExcluirLivro{"CenaExcluirLivro"};  // "S" / "N"
inline const Texto ApagarLivro{"ApagarLivro"};            // "S" / "N"

// Media type and video
inline const Inteiro Midia{"Midia"};              // 0 audio, 1 video
inline const Inteiro MostraMidia{"MostraMidia"};  // 1 / 0
inline const Texto LivrosLista{"LivrosLista"};    // video module list
inline const Real VolumeVideo{"VolumeVideo"};

// Saved records (JSON texts), and where a damaged one is kept.
inline const Texto Save{"Save"};
inline const Texto SaveDownload{"SaveDownload"};
inline const Texto SaveLivro{"SaveLivro"};
inline Texto corrompido(const Texto& registro) { return {registro.nome + "_corrompido"}; }

// Keys built from a number.
inline Texto baixar(int id) { return {"baixar" + std::to_string(id)}; }  // "S" / "N"
inline Inteiro VERSAOA(int id) { return {"VERSAOA" + std::to_string(id)}; }
// The same key built from a book record's id field exactly as the server sent it: it matches
// VERSAOA(id) only when the field has no leading zeros, signs or spaces.
inline Inteiro VERSAOA(std::string_view campo) { return {"VERSAOA" + std::string(campo)}; }
inline Inteiro Dow_(int n) { return {"Dow_" + std::to_string(n)}; }  // 1 / 0

}  // namespace chaves
