#pragma once
// The video mode flags shared by the download and video screens.

namespace platform {
class Object;
}

class ControlePlayer {
 public:
  static inline bool Video = false;
  static inline int IDVideoDownload = 0;
  // The selection marker of the selected book on the download screen; valid while it runs.
  static inline platform::Object* GuardaBtnVideo = nullptr;

  static void reset() {
    Video = false;
    IDVideoDownload = 0;
    GuardaBtnVideo = nullptr;
  }
};
