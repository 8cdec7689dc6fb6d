/*
 * Builds the shared Screen on the first call and returns that same object afterwards.
 */
#include "platform/host/screen.h"

namespace platform {

Screen& process_screen() {
  static Screen screen;
  return screen;
}

}  // namespace platform
