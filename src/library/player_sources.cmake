# The track lists, the exam list and the audio player, built into the library subsystem.
list(APPEND LIBRARY_PLAYER_SOURCES
  faixas.cpp tempo_faixa.cpp lista_botoes.cpp telaAudio.cpp telaAudioProva.cpp telaProva.cpp
  clickLoadUsuarioA.cpp telaPlay.cpp MusicSpectrumController.cpp player_register.cpp)
# The player sounds through the platform's media layer; linked once the library target exists.
cmake_language(DEFER CALL target_link_libraries library PUBLIC platform_media)
