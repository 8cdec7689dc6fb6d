/*
 * Holds the wording shown to the user as inline static strings, so the header can define them and
 * the whole program shares one object for each. ControleInfos binds references to some of these
 * objects and repeats others as literals of its own. An edit here therefore reaches the first
 * group by itself, while the second has to be changed in both classes.
 */
#pragma once
// The fixed message texts and the message box.

#include <string>

namespace platform {
// Declaring the class is enough to return a pointer; a caller that uses the box needs the full
// definition from platform/scene/object.h.
class Object;
}

class ControleMensagem {
 public:
  // ControleInfos::MsgSemNet is a reference to this object and follows any change of the text.
  static inline const std::string MsgSemNet =
      "Não foi possível conectar com o servidor, por favor verifique sua conexão com a internet.";
  // Carries the password-recovery site address of the settings.
  static std::string MsgUsuarioIncorreto();
  static inline const std::string MsgUsuarioNaoCoord =
      "Este usuário não é coordenador, é necessário um usuário coordenador.";
  // ControleInfos has its own literal with this wording, so change both together.
  static inline const std::string MsgUsuarioAluno =
      "Usuários do tipo aluno não possuem acesso neste aplicativo.";
  // The same wording is called MsgSenhaAdmIncorreta in ControleInfos.
  static inline const std::string MsgSenhaAdmIncorretaCadastro = "As senhas não conferem.";
  static inline const std::string MsgSenhaAdmCampoVazio = "Campo de senha vazio.";
  // Adjacent literals are joined with nothing between them, so each piece carries its own trailing
  // space.
  static inline const std::string MsgSemSenhaAdm =
      "Aplicativo não possui senha, é necessário fazer Logoff e logar com um usuário de "
      "coordenador.";
  // The ControleInfos member of the same name holds a different text, "As senhas não conferem.",
  // so moving a caller from one class to the other changes what the user reads.
  static inline const std::string MsgSenhaAdmIncorreta = "Senha inválida.";
  static inline const std::string MsgSenhaAdmSucesso = "Senha criada com sucesso.";
  static inline const std::string MsgMidia = "Você está em:";
  // This text and the next three are the targets of references in ControleInfos; renaming or
  // removing one breaks that header.
  static inline const std::string MsgFalhaDownload =
      "Não foi possível realizar o download, falha na conexão com o servidor. Verifique a sua "
      "conexão com a internet ou tente realizar novamente o download.";
  static inline const std::string MsgFalhaDownloadCapa =
      "Não foi possível realizar o download da capa do livro, falha na conexão com o servidor. "
      "Verifique a sua conexão com a internet ou tente realizar novamente o download.";
  static inline const std::string MsgFalhaGravacaoCapa =
      "Não foi possível salvar a imagem da capa, verificaque a permissão ao acesso da pasta nas "
      "configurações do aparelho.";
  static inline const std::string MsgFalhaDescompactar =
      "Não foi possível concluir o processo de descompactação, verifica se possui memoria "
      "suficiente no aparelho ou tente fazer novamente o download.";
  // Repeated as a separate literal in ControleInfos, as is MsgErroVersao below.
  static inline const std::string MsgFalhaConfig =
      "Não foi possível acessar as configurações do aparelho.";
  static inline const std::string MsgErroVersao =
      "Não foi possível verificar o versionamento do conteúdo.";
  static inline const std::string MsgConfig =
      "Problema com o ajuste de resolução, por favor entre em contato com a fundação e informe as "
      "configurações do aparelho.";
  static inline const std::string MsgLivros =
      "Não foi possível conectar com o servidor para verificar os livros, por favor, verifique "
      "sua internet e tente novamente.";
  static inline const std::string MsgFalhaLivros =
      "Não foi possível encontrar os livros, por favor feche o aplicativo e execute novamente.";
  static inline const std::string MsgFalhaListaLivros =
      "Não foi possível conectar no servidor para verificar a lista de livros, por favor, "
      "verifique sua internet.";
  static inline const std::string MsgFalhaCaminhoAudios =
      "Não foi possível encontrar os áudios, por favor, verifique o metodo de gravação escolhido "
      "e tente novamente.";
  static inline const std::string MsgNaoTemProvas = "Este livro não possui provas.";

  // Shows msg in a new message box over the current screen; its OK button closes it. Returns at
  // once. The box is returned for callers that want it (null when the template is missing).
  static platform::Object* InstanciaMsg(const std::string& msg);
};
