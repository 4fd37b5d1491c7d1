#include "report/player_rows.h"

#include <cstring>
#include <limits>
#include <memory>
#include <stdexcept>

#include "extended/extended.h"
#include "io/line_reader.h"
#include "port/byte_scan.h"
#include "report/numbers.h"

namespace rating {
namespace {

bool isBlank(char c) { return c == ' ' || c == '\t'; }

// The first blank at or after p; there must be one within reach. A word of
// eight bytes is tested per step, as names are a dozen bytes or so: a byte
// at a time, players-1k takes 5,659,114 instructions against 5,605,604 (1.0%
// more; `BENCH_ONLY=players-1k make bench`).
const char* findBlank(const char* p) {
  for (;; p += 8) {
    std::uint64_t blank = port::bytesEqualToEither(port::loadWord(p), ' ', '\t');
    if (blank) return p + port::firstMarkedByte(blank);
  }
}

// A row is scanned in a copy followed by blanks and then zeros, so the scans
// need no bounds: every scan for a blank stops at the row's end at the
// latest, every scan past blanks stops within the padding, and words may be
// read anywhere up to there. The blanks do not change what a value reads as,
// since no number continues into a blank.
constexpr std::size_t kBlankPadding = 24;
constexpr std::size_t kPadding = kBlankPadding + 16;

PlayerRecord parsePaddedRow(const char* p, const char* end, const char* original) {
  PlayerRecord record;
  const char* nameEnd =
      p == end ? p : findBlank(p + 1);  // the first byte is always part of the name
  record.name = std::string_view(original, static_cast<std::size_t>(nameEnd - p));
  p = nameEnd;
  const char* viewEnd = end + kBlankPadding;

  float* reals[] = {&record.column1, &record.column2, &record.column3,
                    &record.column4, &record.column5, &record.column6};
  for (int value = 0; value < 7; ++value) {
    while (!isBlank(*p)) ++p;  // the rest of the previous token
    while (isBlank(*p)) ++p;   // any mix of spaces and tabs
    if (p >= end) break;       // this value and those after it are missing
    std::string_view text(p, static_cast<std::size_t>(viewEnd - p));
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

}  // namespace

PlayerRecord parsePlayerRow(std::string_view row) {
  // A row read from a report fits the line length and is copied on the stack.
  char local[kMaxLineLength + kPadding];
  std::unique_ptr<char[]> large;
  char* copy = local;
  if (row.size() > kMaxLineLength) {
    large = std::make_unique<char[]>(row.size() + kPadding);
    copy = large.get();
  }
  std::memcpy(copy, row.data(), row.size());
  std::memset(copy + row.size(), ' ', kBlankPadding);
  std::memset(copy + row.size() + kBlankPadding, 0, kPadding - kBlankPadding);
  return parsePaddedRow(copy, copy + row.size(), row.data());
}

void keepName(NameList& names, std::string_view name) {
  std::size_t end = names.bytes.size() + name.size();
  if (end > std::numeric_limits<std::uint32_t>::max()) throw std::length_error("names");
  names.bytes.append(name);
  names.ends.push_back(static_cast<std::uint32_t>(end));
}

namespace {

// The column sum unrounded: column1 + column2 + column3 + column4, added in
// this order at extended precision.
Extended extendedColumnSum(float column1, float column2, float column3, float column4) {
  Extended sum = extendedFromFloat(column1) + extendedFromFloat(column2);
  sum = sum + extendedFromFloat(column3);
  return sum + extendedFromFloat(column4);
}

Extended extendedColumnSum(const PlayerRecord& record) {
  return extendedColumnSum(record.column1, record.column2, record.column3, record.column4);
}

}  // namespace

float columnSum(const PlayerRecord& record) { return toFloat(extendedColumnSum(record)); }

float columnSum(const LaterRecord& record) {
  return toFloat(extendedColumnSum(record.column1, record.column2, record.column3, record.column4));
}

float weightedOf(float column5, float column6) {
  Extended column6Part = timesThreeQuarters(extendedFromFloat(column6));
  Extended column5Part = timesQuarter(extendedFromFloat(column5));
  return toFloat(column6Part + column5Part);
}

void computeDerivedValues(PlayerRecord& record) {
  // The order of the operations is part of the result: each step is rounded
  // to the 64-bit significand, and only the stored fields to float.
  record.weighted = weightedOf(record.column5, record.column6);

  Extended product = extendedColumnSum(record) * extendedFromFloat(record.weighted);
  record.rating = toFloat(timesQuarter(product));
}

}  // namespace rating
