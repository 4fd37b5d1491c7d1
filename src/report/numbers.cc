/*
 * Reads integers and reals from a view's bounds by the pointer-based readers, and subtracts two
 * 32-bit integers without wrapping.
 */
#include "report/numbers.h"

#include "extended/decimal.h"

namespace rating {

std::int32_t readInteger(std::string_view text) {
  return readIntegerAt(text.data(), text.data() + text.size());
}

float readReal(std::string_view text, std::size_t* used) {
  DecimalRead number = readDecimal(text.data(), text.data() + text.size());
  // The count is measured from the view's start, so skipped white space counts too.
  if (used) *used = static_cast<std::size_t>(number.end - text.data());
  return number.value;
}

std::int32_t saturatingDifference(std::int32_t a, std::int32_t b) {
  // Any two 32-bit values differ by something that fits in 64 bits, so this never overflows: 0 -
  // INT32_MIN gives 2147483648 here, which is then clamped to the maximum.
  std::int64_t d = static_cast<std::int64_t>(a) - b;
  if (d > std::numeric_limits<std::int32_t>::max()) return std::numeric_limits<std::int32_t>::max();
  if (d < std::numeric_limits<std::int32_t>::min()) return std::numeric_limits<std::int32_t>::min();
  return static_cast<std::int32_t>(d);
}

}  // namespace rating
