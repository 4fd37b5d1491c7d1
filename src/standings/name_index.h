// An index from player names to the first record of a list that bears each
// name. Names are equal only when equal byte for byte.
//
// The index is a hash table, answering in about constant time per name. Its
// hash is fixed, so runs are repeatable, and so names can be chosen that all
// fall on the same slots. Whenever a name needs more than kMaxProbes steps,
// the index turns into a list of the records ordered by name, searched by
// bisection: no choice of names costs more than O(n log n) in all.
#ifndef RATING_STANDINGS_NAME_INDEX_H_
#define RATING_STANDINGS_NAME_INDEX_H_

#include <cstdint>
#include <string_view>
#include <vector>

#include "report/player_rows.h"

namespace rating {

// The longest walk through the hash table before the index is ordered
// instead. Names of real reports need a handful of steps at most.
inline constexpr std::size_t kMaxProbes = 64;

struct NameIndex {
  const NameList* names = nullptr;
  // Open addressing: each slot holds 32 bits of the name's hash above the
  // record's index + 1, or 0 when empty. The hash bits spare most lookups a
  // visit to a record that has another name.
  std::vector<std::uint64_t> slots;
  // Once ordered: the records' indices by name, and by index among equal
  // names; `slots` is then unused.
  bool isOrdered = false;
  std::vector<std::uint32_t> ordered;
};

// Indexes the rows of `names` as they stand now; the list must not change
// while the index is used. When `firstOfName` is given, it receives for each
// row the index of the first row that bears its name (its own for the first).
NameIndex buildNameIndex(const NameList& names, std::vector<std::int32_t>* firstOfName = nullptr);

// For each row of `queries`, in order, the index of the first indexed row of
// that name, or -1 when there is none. Over a large list the memory of later
// lookups is fetched while earlier ones are answered.
std::vector<std::int32_t> findAllFirstNamed(const NameIndex& index, const NameList& queries);

// The hash by which the table files a name.
std::uint64_t hashName(std::string_view name);

}  // namespace rating

#endif  // RATING_STANDINGS_NAME_INDEX_H_
