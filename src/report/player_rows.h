// Player status rows: one player's name and seven values per line, and the
// two values derived from them.
#ifndef RATING_REPORT_PLAYER_ROWS_H_
#define RATING_REPORT_PLAYER_ROWS_H_

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "extended/extended.h"

namespace rating {

// One row as read, with its two derived values. Reports do not keep rows in
// this form (see LaterRecord and EarlierRecord); it is what parsing gives.
struct PlayerRecord {
  std::string_view name;  // a view into the row it was read from
  float column1 = 0, column2 = 0, column3 = 0, column4 = 0, column5 = 0, column6 = 0;
  float rating = 0;    // derived
  float weighted = 0;  // derived
  std::int32_t column7 = 0;
};

// What the later report keeps of a row: every value its table line prints or
// its widths read. weighted is worked out again where it is needed
// (weightedOf), which costs less than the room it would take.
struct LaterRecord {
  float column1 = 0, column2 = 0, column3 = 0, column4 = 0, column5 = 0, column6 = 0;
  std::int32_t column7 = 0;
};

// What the earlier report keeps of a row: the values its changes are taken
// against, and its column sum already rounded to float (columnSum).
struct EarlierRecord {
  float column5 = 0, column6 = 0;
  float columnSum = 0;
  std::int32_t column7 = 0;
};

// A report's names, in row order, packed one after another in one block: the
// name of row r runs from ends[r - 1] (0 for the first) to ends[r]. A name
// costs its own bytes and four more. The block holds less than 4 GiB.
struct NameList {
  std::string bytes;
  std::vector<std::uint32_t> ends;
};

// Appends `name` as the next row's name. A block that would reach 4 GiB
// throws std::length_error, as a list longer than memory could hold.
void keepName(NameList& names, std::string_view name);

// The name of row `row`; valid while `names` is not changed.
inline std::string_view nameAt(const NameList& names, std::size_t row) {
  std::uint32_t begin = row == 0 ? 0 : names.ends[row - 1];
  return {names.bytes.data() + begin, names.ends[row] - begin};  // never a null pointer
}

// Reads one row. The name is the row's first token: it starts with the row's
// first byte, whatever that is, and ends before the next space or tab. Each
// of the seven values follows after the rest of the previous token and any
// mix of spaces and tabs; values 1 to 6 are read by the real rule, value 7 by
// the integer rule. A missing value reads as 0; anything after the seventh
// value is ignored. Sets name and column1 to column7 only; the name is a view
// into `row`.
PlayerRecord parsePlayerRow(std::string_view row);

// column6 * 0.75 + column5 * 0.25 at extended precision, rounded to float.
float weightedOf(float column5, float column6);

// The column sum: column1 + column2 + column3 + column4, added in that order
// at extended precision and rounded once to float.
float columnSum(const PlayerRecord& record);
float columnSum(const LaterRecord& record);

// Sets weighted = weightedOf(column5, column6), then
// rating = (column1 + column2 + column3 + column4) * weighted * 0.25, with
// every intermediate at extended precision and each field rounded to float
// when it is stored. rating uses the stored weighted.
void computeDerivedValues(PlayerRecord& record);

}  // namespace rating

#endif  // RATING_REPORT_PLAYER_ROWS_H_
