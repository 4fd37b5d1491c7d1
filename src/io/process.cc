// The key's choice between a pinned one, the system's random source and the
// stand-in for it; the rest of the process seam is the platform's own.
#include "io/process.h"

#include <chrono>
#include <cstdint>

namespace rating {

HashKey randomKey(const HashKey* pinned) {
  if (pinned) return *pinned;
#ifdef RATING_PIN_KEY
  return {0x0706050403020100ull, 0x0F0E0D0C0B0A0908ull};
#else
  HashKey key{};
  if (platform::randomKey(key)) return key;
  // Far weaker than the system's source, but it still differs from run to
  // run, and where addresses are randomised, from process to process.
  std::uint64_t now = static_cast<std::uint64_t>(
      std::chrono::high_resolution_clock::now().time_since_epoch().count());
  std::uint64_t wall =
      static_cast<std::uint64_t>(std::chrono::system_clock::now().time_since_epoch().count());
  key[0] = now * 0x9E3779B97F4A7C15ull ^ reinterpret_cast<std::uintptr_t>(&key);
  key[1] = wall * 0xBF58476D1CE4E5B9ull ^ reinterpret_cast<std::uintptr_t>(&randomKey);
  return key;
#endif
}

}  // namespace rating
