// Player status rows: one player's name and seven values per line, and the
// two values derived from them.
#ifndef RATING_REPORT_PLAYER_ROWS_H_
#define RATING_REPORT_PLAYER_ROWS_H_

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "extended/extended.h"

namespace rating {

struct PlayerRecord {
  std::string_view name;  // empty only for an empty row; see NameBlock
  float column1 = 0, column2 = 0, column3 = 0, column4 = 0, column5 = 0, column6 = 0;
  float rating = 0;    // derived
  float weighted = 0;  // derived
  std::int32_t column7 = 0;
};

// Where the names of a report's records live: one block of memory that grows
// in large chunks, so that a record holds only a view of its name and a
// name costs its own bytes and nothing more. A name, once kept, stays where
// it is for as long as the block lives, even when the block is moved.
struct NameBlock {
  std::vector<std::unique_ptr<char[]>> chunks;
  std::size_t used = 0;  // bytes taken in the last chunk
};

// Copies `name` into `block` and returns the copy.
std::string_view keepName(NameBlock& block, std::string_view name);

// Reads one row. The name is the row's first token: it starts with the row's
// first byte, whatever that is, and ends before the next space or tab. Each
// of the seven values follows after the rest of the previous token and any
// mix of spaces and tabs; values 1 to 6 are read by the real rule, value 7 by
// the integer rule. A missing value reads as 0; anything after the seventh
// value is ignored. Sets name and column1 to column7 only; the name is a view
// into `row`.
PlayerRecord parsePlayerRow(std::string_view row);

// column1 + column2 + column3 + column4, added in this order at extended
// precision, unrounded.
Extended sumOfColumns1To4(const PlayerRecord& record);

// Sets weighted = column6 * 0.75 + column5 * 0.25, then
// rating = (column1 + column2 + column3 + column4) * weighted * 0.25, with
// every intermediate at extended precision and each field rounded to float
// when it is stored. rating uses the stored weighted.
void computeDerivedValues(PlayerRecord& record);

}  // namespace rating

#endif  // RATING_REPORT_PLAYER_ROWS_H_
