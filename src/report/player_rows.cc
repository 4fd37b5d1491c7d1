#include "report/player_rows.h"

#include "report/numbers.h"

namespace rating {
namespace {

bool isBlank(char c) { return c == ' ' || c == '\t'; }

}  // namespace

PlayerRecord parsePlayerRow(std::string_view row) {
  PlayerRecord record;
  const char* p = row.data();
  const char* end = p + row.size();
  const char* nameEnd = p == end ? p : p + 1;  // the first byte is always part of the name
  while (nameEnd != end && !isBlank(*nameEnd)) ++nameEnd;
  record.name.assign(p, nameEnd);
  p = nameEnd;

  float* reals[] = {&record.column1, &record.column2, &record.column3,
                    &record.column4, &record.column5, &record.column6};
  for (int value = 0; value < 7; ++value) {
    while (p != end && !isBlank(*p)) ++p;  // the rest of the previous token
    while (p != end && isBlank(*p)) ++p;   // any mix of spaces and tabs
    std::string_view text(p, static_cast<std::size_t>(end - p));
    if (value < 6) {
      // The number read holds no blank, so the scan for the end of its
      // token may start after it.
      std::size_t used = 0;
      *reals[value] = readReal(text, &used);
      p += used;
    } else {
      record.column7 = readInteger(text);
    }
  }
  return record;
}

ExtendedReal sumOfColumns1To4(const PlayerRecord& record) {
  ExtendedReal sum = static_cast<ExtendedReal>(record.column1) + record.column2;
  sum = sum + record.column3;
  return sum + record.column4;
}

void computeDerivedValues(PlayerRecord& record) {
  // The order of the operations is part of the result: each step is rounded
  // to the 64-bit significand, and only the stored fields to float.
  ExtendedReal column6Part = static_cast<ExtendedReal>(record.column6) * 0.75L;
  ExtendedReal column5Part = static_cast<ExtendedReal>(record.column5) * 0.25L;
  record.weighted = static_cast<float>(column6Part + column5Part);

  ExtendedReal product = sumOfColumns1To4(record) * static_cast<ExtendedReal>(record.weighted);
  record.rating = static_cast<float>(product * 0.25L);
}

}  // namespace rating
