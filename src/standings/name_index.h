// An index from player names to the first record of a list that bears each
// name. Names are equal only when equal byte for byte.
#ifndef RATING_STANDINGS_NAME_INDEX_H_
#define RATING_STANDINGS_NAME_INDEX_H_

#include <cstdint>
#include <string_view>
#include <vector>

#include "report/player_rows.h"

namespace rating {

struct NameIndex {
  const std::vector<PlayerRecord>* players = nullptr;
  std::vector<std::uint32_t> slots;  // record index + 1; 0 is an empty slot
};

// Indexes `players` as they stand now; the list must not change while the
// index is used.
NameIndex buildNameIndex(const std::vector<PlayerRecord>& players);

// The index of the first record named `name`, or -1 when there is none.
std::int64_t findFirstNamed(const NameIndex& index, std::string_view name);

}  // namespace rating

#endif  // RATING_STANDINGS_NAME_INDEX_H_
