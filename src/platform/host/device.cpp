/*
 * Asks the system for its memory and kernel description and draws uniform random numbers over
 * half-open ranges.
 */
#include "platform/host/device.h"

#include <sys/utsname.h>
#include <unistd.h>

#include <cmath>

namespace platform::device {

int memory_mb() {
  const long pages = ::sysconf(_SC_PHYS_PAGES);
  const long page_size = ::sysconf(_SC_PAGE_SIZE);
  if (pages <= 0 || page_size <= 0) return 0;
  // Widened before multiplying, so the byte count doesn't overflow where long has 32 bits.
  return static_cast<int>(static_cast<long long>(pages) * page_size / (1024 * 1024));
}

std::string system_description() {
  utsname name {};
  if (::uname(&name) != 0) return "";
  return std::string(name.sysname) + " " + name.release + " " + name.machine;
}

Random::Random() : m_engine(std::random_device{}()) {}

float Random::real(float min, float max) {
  // Written as a negation so that a NaN bound also returns min.
  if (!(max > min)) return min;
  const float value = std::uniform_real_distribution<float>(min, max)(m_engine);
  // The distribution may round up to max itself; the range stays half-open.
  return value < max ? value : std::nextafter(max, min);
}

int Random::integer(int min, int max) {
  if (max <= min) return min;
  // The standard distribution includes its upper bound, hence max - 1: (1, 4) draws 1, 2 or 3.
  return std::uniform_int_distribution<int>(min, max - 1)(m_engine);
}

Random& random() {
  static Random shared;
  return shared;
}

}  // namespace platform::device
