#pragma once
// The screen: its size, the orientation the application asks for, and whether it may sleep.
//
// Desktop backend: the values are recorded here and the window honours them when it next looks
// (a requested resolution resizes the window; the orientation and the orientations automatic
// rotation may turn to only matter on a device, where the desktop window is always landscape;
// never-sleep maps to the screen saver). Interface thread only.

namespace platform {

enum class Orientation { Portrait, PortraitUpsideDown, LandscapeLeft, LandscapeRight, AutoRotation };

class Screen {
 public:
  Screen() = default;
  Screen(int width, int height) : m_width(width), m_height(height) {}

  int width() const { return m_width; }
  int height() const { return m_height; }
  bool fullscreen() const { return m_fullscreen; }
  void set_resolution(int width, int height, bool fullscreen) {
    m_width = width;
    m_height = height;
    m_fullscreen = fullscreen;
    ++m_resolution_requests;
  }

  Orientation orientation() const { return m_orientation; }
  void set_orientation(Orientation orientation) { m_orientation = orientation; }

  // The orientations automatic rotation may turn the screen to: landscape either way round, no
  // portrait, unless the application says otherwise.
  bool rotation_allowed(Orientation orientation) const {
    int i = static_cast<int>(orientation);
    return i < kTurnable && m_rotation_allowed[i];
  }
  void set_rotation_allowed(Orientation orientation, bool allowed) {
    int i = static_cast<int>(orientation);
    if (i < kTurnable) m_rotation_allowed[i] = allowed;
  }

  bool never_sleep() const { return m_never_sleep; }
  void set_never_sleep(bool never_sleep) { m_never_sleep = never_sleep; }

  // Counts set_resolution calls, so the window sees a request even when the size is unchanged.
  int resolution_requests() const { return m_resolution_requests; }

 private:
  static constexpr int kTurnable = 4;  // the four orientations before AutoRotation
  int m_width = 1280;
  int m_height = 720;
  bool m_fullscreen = false;
  Orientation m_orientation = Orientation::LandscapeLeft;
  bool m_rotation_allowed[kTurnable] = {false, false, true, true};
  bool m_never_sleep = false;
  int m_resolution_requests = 0;
};

// The process's screen: the screens of the system ask it, the window follows it.
Screen& process_screen();

}  // namespace platform
