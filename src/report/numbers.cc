#include "report/numbers.h"

#include "extended/decimal.h"

namespace rating {
namespace {

// White space as the C library's isspace sees it in the "C" locale.
bool isSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
bool isDigit(char c) { return static_cast<unsigned char>(c - '0') < 10; }

const char* skipSpace(const char* p, const char* end) {
  while (p != end && isSpace(*p)) ++p;
  return p;
}

}  // namespace

std::int32_t readInteger(std::string_view text) {
  const char* end = text.data() + text.size();
  const char* p = skipSpace(text.data(), end);
  bool negative = false;
  if (p != end && (*p == '+' || *p == '-')) negative = *p++ == '-';
  // Accumulated as a negative number so that the lowest value fits as well.
  constexpr std::int64_t kLow = std::numeric_limits<std::int32_t>::min();
  std::int64_t value = 0;
  for (; p != end && isDigit(*p); ++p) {
    value = value * 10 - (*p - '0');
    if (value < kLow) value = kLow;
  }
  if (!negative) value = -value;
  if (value > std::numeric_limits<std::int32_t>::max())
    return std::numeric_limits<std::int32_t>::max();
  return static_cast<std::int32_t>(value);
}

float readReal(std::string_view text, std::size_t* used) {
  DecimalRead number = readDecimal(text.data(), text.data() + text.size());
  if (used) *used = static_cast<std::size_t>(number.end - text.data());
  return number.value;
}

std::int32_t saturatingDifference(std::int32_t a, std::int32_t b) {
  std::int64_t d = static_cast<std::int64_t>(a) - b;
  if (d > std::numeric_limits<std::int32_t>::max()) return std::numeric_limits<std::int32_t>::max();
  if (d < std::numeric_limits<std::int32_t>::min()) return std::numeric_limits<std::int32_t>::min();
  return static_cast<std::int32_t>(d);
}

}  // namespace rating
