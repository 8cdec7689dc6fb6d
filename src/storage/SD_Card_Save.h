#pragma once
// The diagnostic storage screen's controller: checks the storage write permission when it
// starts, probes for an SD card on a button press and lists the files of the application's
// folder it found there.

#include <string>

#include "platform/scene/component.h"

class SD_Card_Save : public platform::Component {
  ESTANTE_COMPONENT(SD_Card_Save)
 public:
  // The application's folder on the mount point of the last probe; "" before the first.
  static inline std::string caminho;

  void ClickDownload();
  void verArquivos();
  // The diagnostic probe: the first existing candidate (a path of this machine), "" when there
  // is none or the platform is not Android. Remembers and creates the application's folder.
  static std::string GetAndroidInternalFilesDir();

  void describe(platform::Fields& f) override;
  void handlers(platform::Handlers& h) override;

 protected:
  void start() override;

 private:
  platform::Object* Load_ = nullptr;
  platform::Object* BotaoDownload_ = nullptr;
};
