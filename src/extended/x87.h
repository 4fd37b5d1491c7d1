// The fast path: Extended as the processor's own long double, where that is
// the x87 format (included by extended/extended.h only there). The
// operations are those of the program's own code (rating::portable), done by
// the x87 unit, with the same results to the bit; only the decimal input
// is the program's own code on every build (extended/decimal.h), and
// extendedFromDecimal's result is copied in. `BENCH_ONLY=players-1k make
// bench` counts 5,681,847 instructions for the run, and 9,626,129 with
// `BENCH_FLAGS=-DRATING_PORTABLE_EXTENDED=ON`; players-100k, counted by
// `valgrind --tool=callgrind build-bench/rating new.rep old.rep` in its
// workload folder, 571,674,243 against 965,743,722.
#ifndef RATING_EXTENDED_X87_H_
#define RATING_EXTENDED_X87_H_

#include <cfloat>
#include <cstdint>
#include <cstring>

#include "extended/decimal.h"
#include "extended/format.h"

static_assert(LDBL_MANT_DIG == 64, "the fast path needs the x87 long double");

namespace rating {

struct Extended {
  long double value = 0;
};

inline Extended extendedFromFloat(float value) { return {value}; }
inline Extended extendedFromInteger(std::uint64_t magnitude, bool negative = false) {
  long double v = static_cast<long double>(magnitude);
  return {negative ? -v : v};
}
inline Extended add(Extended a, Extended b) { return {a.value + b.value}; }
inline Extended subtract(Extended a, Extended b) { return {a.value - b.value}; }
inline Extended multiply(Extended a, Extended b) { return {a.value * b.value}; }
inline Extended timesThreeQuarters(Extended a) { return {a.value * 0.75L}; }
inline Extended timesQuarter(Extended a) { return {a.value * 0.25L}; }
inline Extended operator+(Extended a, Extended b) { return add(a, b); }
inline Extended operator-(Extended a, Extended b) { return subtract(a, b); }
inline Extended operator*(Extended a, Extended b) { return multiply(a, b); }

// The same bits as a long double.
inline Extended fromPortable(portable::Extended x) {
  Extended e;
  static_assert(sizeof e.value >= 10, "the x87 format takes ten bytes");
  std::memcpy(&e.value, &x.significand, 8);
  std::memcpy(reinterpret_cast<char*>(&e.value) + 8, &x.signExponent, 2);
  return e;
}

inline Extended extendedFromDecimal(const DecimalText& number) {
  return fromPortable(portable::extendedFromDecimal(number));
}
inline float toFloat(Extended value) { return static_cast<float>(value.value); }
inline double toDouble(Extended value) { return static_cast<double>(value.value); }
inline bool isNaN(Extended value) { return value.value != value.value; }
// Used by tests.
inline bool isInfinite(Extended value) {
  return value.value - value.value != 0 && value.value == value.value;
}
inline bool signBit(Extended value) {
  unsigned char top;
  std::memcpy(&top, reinterpret_cast<const char*>(&value.value) + 9, 1);
  return (top & 0x80u) != 0;
}
inline Extended negate(Extended value) { return {-value.value}; }
inline Extended absolute(Extended value) { return signBit(value) ? negate(value) : value; }
// Used by tests.
inline bool lessThan(Extended a, Extended b) { return a.value < b.value; }
inline bool equal(Extended a, Extended b) { return a.value == b.value; }
inline std::int32_t truncateToInt32(Extended value) {
  if (isNaN(value)) return 0;
  if (value.value >= 2147483647.0L) return 2147483647;
  if (value.value <= -2147483648.0L) return -2147483647 - 1;
  return static_cast<std::int32_t>(value.value);
}

}  // namespace rating

#endif  // RATING_EXTENDED_X87_H_
