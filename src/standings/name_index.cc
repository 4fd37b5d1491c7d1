#include "standings/name_index.h"

namespace rating {
namespace {

// FNV-1a: cheap, and good enough for names under a power-of-two table.
std::uint64_t hashName(std::string_view name) {
  std::uint64_t h = 14695981039346656037ull;
  for (unsigned char c : name) {
    h ^= c;
    h *= 1099511628211ull;
  }
  return h ^ (h >> 29);
}

}  // namespace

NameIndex buildNameIndex(const std::vector<PlayerRecord>& players) {
  NameIndex index;
  index.players = &players;
  std::size_t capacity = 16;
  while (capacity < players.size() * 2) capacity *= 2;
  index.slots.assign(capacity, 0);
  std::size_t mask = capacity - 1;
  for (std::size_t i = 0; i < players.size(); ++i) {
    std::size_t slot = hashName(players[i].name) & mask;
    for (;; slot = (slot + 1) & mask) {
      std::uint32_t entry = index.slots[slot];
      if (entry == 0) {
        index.slots[slot] = static_cast<std::uint32_t>(i + 1);
        break;
      }
      // A later record of the same name leaves the first in place.
      if (players[entry - 1].name == players[i].name) break;
    }
  }
  return index;
}

std::int64_t findFirstNamed(const NameIndex& index, std::string_view name) {
  const std::vector<PlayerRecord>& players = *index.players;
  std::size_t mask = index.slots.size() - 1;
  for (std::size_t slot = hashName(name) & mask;; slot = (slot + 1) & mask) {
    std::uint32_t entry = index.slots[slot];
    if (entry == 0) return -1;
    if (players[entry - 1].name == name) return static_cast<std::int64_t>(entry) - 1;
  }
}

}  // namespace rating
