#pragma once
// What the device tells about itself, and uniform random numbers.

#include <cstdint>
#include <random>
#include <string>

namespace platform::device {

// Physical memory in MiB (0 when the system does not say).
int memory_mb();

// The operating system as one line: kernel name, release and machine ("Linux 6.1.0-18-amd64
// x86_64"); "" when the system does not say.
std::string system_description();

// Uniform random numbers. Each caller may own one; tests seed it to repeat a run.
class Random {
 public:
  Random();
  explicit Random(std::uint32_t seed) : m_engine(seed) {}

  void seed(std::uint32_t seed) { m_engine.seed(seed); }
  // A float in [min, max); min when the range is empty (max <= min).
  float real(float min, float max);
  // An integer in [min, max); min when the range is empty (max <= min).
  int integer(int min, int max);

 private:
  std::mt19937 m_engine;
};

// The process's shared generator, seeded from the system once. Interface thread only.
Random& random();

}  // namespace platform::device
