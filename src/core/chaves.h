#pragma once
// Every preference key the system reads or writes, with the kind it is always used with.
// Screens may name a key through these constants or by its literal text; both are the same key.
// Text flags are "S"/"N" unless noted. Keys built from a number ("Dow_" + n) use its decimal
// digits with no leading zeros: the helpers at the end build them.

#include <string>

namespace chaves {

// Start-up, accounts and passwords
inline constexpr const char* Permissoes = "Permissoes";          // text "S": permissions asked once
inline constexpr const char* Pri = "Pri";                        // int 1: introduction off
inline constexpr const char* screen = "screen";                  // text "1024" / "800"
inline constexpr const char* fechouDia = "fechouDia";            // int 1: low-memory panel closed
inline constexpr const char* entrou1vez = "entrou1vez";          // text "entrou" after a login
inline constexpr const char* usuario = "usuario";                // text: last login name
inline constexpr const char* senha = "senha";                    // text: lives in the credential store
inline constexpr const char* status = "status";                  // text: user-type letter, "O" coordinator
inline constexpr const char* dadosAluno = "dadosAluno";          // text: whole login answer
inline constexpr const char* livros = "livros";                  // text: the user's books
inline constexpr const char* escola = "escola";                  // text
inline constexpr const char* ativaVolta = "ativaVolta";          // text "2" start-up, "1" a menu
inline constexpr const char* senha2 = "senha2";                  // text: administrator password hash
inline constexpr const char* qVeio = "qVeio";                    // text "3", "99"
inline constexpr const char* PrimeiroAcesso = "PrimeiroAcesso";  // text "N"

// Storage location
inline constexpr const char* CaminhoEscolhido = "CaminhoEscolhido";  // text: content root, ends in "/"
inline constexpr const char* ModoOnLine = "ModoOnLine";              // int 1 online, 0 otherwise
inline constexpr const char* EscolherSDJa = "EscolherSDJa";          // int 1 / 0
inline constexpr const char* foiEscolhido = "foiEscolhido";          // text "true" / "false"
inline constexpr const char* PediuPerm2 = "PediuPerm2";              // int 1 / 0
inline constexpr const char* LolyNao = "LolyNao";                    // int 1
inline constexpr const char* caminhos = "caminhos";                  // text: candidate roots
inline constexpr const char* caminho = "caminho";                    // text: never written
inline constexpr const char* caminhoPastas = "caminhoPastas";        // text
inline constexpr const char* obbs = "obbs";                          // text

// Book catalogue and downloads
inline constexpr const char* LivrosDisponiveis = "LivrosDisponiveis";  // text: book records
inline constexpr const char* versoesZelvo = "versoesZelvo";            // text: comma list
inline constexpr const char* versoesUsuario = "versoesUsuario";        // text: comma list
inline constexpr const char* livrosZelvo = "livrosZelvo";              // text: ids joined by "-"
inline constexpr const char* IdDownload = "IdDownload";                // text
inline constexpr const char* TelaDownload = "TelaDownload";            // text "S" / "N"
inline constexpr const char* ComecaDownload = "ComecaDownload";        // text "S" / "N"
inline constexpr const char* comecoOuDownload = "comecoOuDownload";    // text "2" / "1"
inline constexpr const char* erro = "erro";                            // text "caiu a net"
inline constexpr const char* ContLivros = "ContLivros";                // int
inline constexpr const char* PriPri = "PriPri";                        // int 0 / 1

// Library browsing and audio player
inline constexpr const char* livroClicado = "livroClicado";  // int: book id
inline constexpr const char* nomeLivro = "nomeLivro";        // text
inline constexpr const char* licaoClicada = "licaoClicada";  // text
inline constexpr const char* caminhoAudio = "caminhoAudio";  // text
inline constexpr const char* caminhoSom = "caminhoSom";      // text
inline constexpr const char* nomeSons = "nomeSons";          // text: names each followed by "#"
inline constexpr const char* audioClicado = "audioClicado";  // int
inline constexpr const char* nomeAudio = "nomeAudio";        // text
inline constexpr const char* prova = "prova";                // text "licao" / "prova"
inline constexpr const char* Volume = "Volume";              // float 0.0 .. 1.0

// Book removal
inline constexpr const char* CenaExcluirLivro = "CenaExcluirLivro";  // text "S" / "N"
inline constexpr const char* ApagarLivro = "ApagarLivro";            // text "S" / "N"

// Media type and video
inline constexpr const char* Midia = "Midia";              // int 0 audio, 1 video
inline constexpr const char* MostraMidia = "MostraMidia";  // int 1 / 0
inline constexpr const char* LivrosLista = "LivrosLista";  // text: video module list
inline constexpr const char* VolumeVideo = "VolumeVideo";  // float

// Saved records (JSON texts)
inline constexpr const char* Save = "Save";
inline constexpr const char* SaveDownload = "SaveDownload";
inline constexpr const char* SaveLivro = "SaveLivro";

// Keys built from a number.
inline std::string baixar(int id) { return "baixar" + std::to_string(id); }    // text "S" / "N"
inline std::string VERSAOA(int id) { return "VERSAOA" + std::to_string(id); }  // int
inline std::string Dow_(int n) { return "Dow_" + std::to_string(n); }          // int 1 / 0

}  // namespace chaves
