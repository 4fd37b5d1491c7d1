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
  // Open addressing: each slot holds 32 bits of the name's hash above the
  // record's index + 1, or 0 when empty. The hash bits spare most lookups a
  // visit to a record that has another name.
  std::vector<std::uint64_t> slots;
};

// Indexes `players` as they stand now; the list must not change while the
// index is used. When `firstOfName` is given, it receives for each record the
// index of the first record that bears its name (its own for the first).
NameIndex buildNameIndex(const std::vector<PlayerRecord>& players,
                         std::vector<std::int32_t>* firstOfName = nullptr);

// For the name of each record of `queries`, in order, the index of the first
// indexed record of that name, or -1 when there is none. Over a large list
// the memory of later lookups is fetched while earlier ones are answered.
std::vector<std::int32_t> findAllFirstNamed(const NameIndex& index,
                                            const std::vector<PlayerRecord>& queries);

}  // namespace rating

#endif  // RATING_STANDINGS_NAME_INDEX_H_
