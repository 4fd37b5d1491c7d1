#include "report/player_rows.h"

#include <cstring>
#include <limits>
#include <memory>
#include <stdexcept>

#include "extended/decimal.h"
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

// Past the rest of the token at p and the blanks after it: where the next
// value starts, or a place at or past the row's end when there is none. The
// rest of a token is empty where a number ended on a blank, as most do.
const char* nextValue(const char* p) {
  while (!isBlank(*p)) ++p;
  while (isBlank(*p)) ++p;  // any mix of spaces and tabs
  return p;
}

// Reads a real value at p into `column`; where its number ended.
const char* readColumn(const char* p, const char* viewEnd, float& column) {
  DecimalRead number = readDecimal(p, viewEnd);
  column = number.value;
  return number.end;
}

// One pass over the row: each value is read where the blanks before it end,
// and the scan for the next one goes on from where its number ended, so the
// bytes of a number are looked at once. The first missing value ends the
// scan; it and those after it stay 0.
//
// Against one loop over all seven values that asked in each round which
// rule to read by and read the seventh by a call to readInteger, players-1k
// takes 5,325,674 instructions instead of 5,484,390, players-100k
// 521,354,631 instead of 537,244,511, and typical 327,143 instead of 328,873
// (`valgrind --tool=callgrind --callgrind-out-file=/dev/null ./rating
// new.rep old.rep`, built as bench/run_bench.py builds, in folders written
// by bench/gen_workload.py with `--players 1000`, `--players 100000` and
// `--players 12 --filler 2000`).
PlayerRecord parsePaddedRow(const char* p, const char* end, const char* original) {
  PlayerRecord record;
  const char* nameEnd =
      p == end ? p : findBlank(p + 1);  // the first byte is always part of the name
  record.name = std::string_view(original, static_cast<std::size_t>(nameEnd - p));
  const char* viewEnd = end + kBlankPadding;
  // One place reads a real, so that readDecimal is built into this loop.
  // Written out for each of the six, readDecimal stays a call, and
  // players-1k takes 5,525,277 instructions, players-100k 541,309,663 and
  // typical 329,597 (measured as above).
  float* reals[] = {&record.column1, &record.column2, &record.column3,
                    &record.column4, &record.column5, &record.column6};
  p = nextValue(nameEnd);
  for (float* column : reals) {
    if (p >= end) return record;
    p = nextValue(readColumn(p, viewEnd, *column));
  }
  if (p < end) record.column7 = readIntegerAt(p, viewEnd);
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
