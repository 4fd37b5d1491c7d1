#include "output/directives.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cstring>

#include "extended/extended.h"

namespace rating {
namespace {

std::string_view integerText(std::int32_t v, ValueTextBuffer& buffer) {
  char* end =
      std::to_chars(buffer.bytes, buffer.bytes + sizeof buffer.bytes - kValueTextSlack, v).ptr;
  return {buffer.bytes, static_cast<std::size_t>(end - buffer.bytes)};
}

// The exact decimal digits of significand * 2^exponent (significand below
// 2^53, exponent from 0 to 971: a double's whole number) written at p, nine
// at a time, by division of the significand shifted into 32-bit limbs; the
// end of the digits. (The library's formatting with a precision would bring
// in libm, whose loading costs more than a typical run's table.)
//
// The program's own "%.1f" (oneDecimalText below with this) pays: with
// std::to_chars and a precision of 1 for the finite values, the typical run
// takes 369,543 instructions against 328,422 and players-1k 6,425,855 against
// 5,605,604 (`BENCH_ONLY=typical,players-1k make bench`).
char* wholeNumberText(std::uint64_t significand, int exponent, char* p, char* last) {
  std::uint32_t limbs[34] = {};
  int size = exponent / 32 + 3;
  std::uint64_t low = significand << (exponent % 32);
  std::uint64_t high = exponent % 32 == 0 ? 0 : significand >> (64 - exponent % 32);
  limbs[exponent / 32] = static_cast<std::uint32_t>(low);
  limbs[exponent / 32 + 1] = static_cast<std::uint32_t>(low >> 32);
  limbs[exponent / 32 + 2] = static_cast<std::uint32_t>(high);
  std::uint32_t chunks[40];
  int count = 0;
  while (size > 0) {
    std::uint64_t remainder = 0;
    for (int i = size - 1; i >= 0; --i) {
      std::uint64_t t = (remainder << 32) | limbs[i];
      limbs[i] = static_cast<std::uint32_t>(t / 1000000000u);
      remainder = t % 1000000000u;
    }
    chunks[count++] = static_cast<std::uint32_t>(remainder);
    while (size > 0 && limbs[size - 1] == 0) --size;
  }
  p = std::to_chars(p, last, chunks[--count]).ptr;
  while (count > 0) {
    std::uint32_t chunk = chunks[--count];
    for (int i = 8; i >= 0; --i, chunk /= 10) p[i] = static_cast<char>('0' + chunk % 10);
    p += 9;
  }
  return p;
}

// "%.1f": the exact binary value rounded to the nearest tenth, ties to even,
// with infinities and NaNs written as the C library writes them.
std::string_view oneDecimalText(double value, ValueTextBuffer& buffer) {
  auto bits = std::bit_cast<std::uint64_t>(value);
  bool negative = (bits >> 63) != 0;
  int biased = static_cast<int>((bits >> 52) & 0x7FF);
  std::uint64_t fraction = bits & ((std::uint64_t{1} << 52) - 1);
  if (biased == 0x7FF) {
    std::string_view name =
        fraction != 0 ? (negative ? "-nan" : "nan") : (negative ? "-inf" : "inf");
    std::memcpy(buffer.bytes, name.data(), name.size());
    return {buffer.bytes, name.size()};
  }
  // |value| * 10 = tenths * 2^exponent exactly: the significand times ten
  // needs at most 57 bits. Rounding it to a whole number of tenths needs
  // only shifts.
  std::uint64_t tenths = (biased == 0 ? fraction : fraction | (std::uint64_t{1} << 52)) * 10;
  int exponent = (biased == 0 ? 1 : biased) - 1075;
  constexpr std::uint64_t kLimit = 1000000000000000000u;  // 10^18 tenths
  bool small = true;
  if (exponent >= 0) {
    small = exponent < 7 && (tenths << exponent) < kLimit;
    tenths <<= small ? exponent : 0;
  } else if (exponent <= -64) {
    tenths = 0;  // under a twentieth: rounds to zero
  } else {
    int shift = -exponent;
    std::uint64_t rest = tenths & ((std::uint64_t{1} << shift) - 1);
    std::uint64_t half = std::uint64_t{1} << (shift - 1);
    tenths >>= shift;
    if (rest > half || (rest == half && tenths % 2 == 1)) ++tenths;
  }
  char* first = buffer.bytes;
  char* last = buffer.bytes + sizeof buffer.bytes - kValueTextSlack;
  char* p = first;
  if (negative) *p++ = '-';
  if (!small) {
    // Only whole numbers get here (2^53 < 10^17).
    std::uint64_t significand = biased == 0 ? fraction : fraction | (std::uint64_t{1} << 52);
    p = wholeNumberText(significand, exponent, p, last);
    std::memcpy(p, ".0", 2);
    return {first, static_cast<std::size_t>(p + 2 - first)};
  }
  p = std::to_chars(p, last, tenths / 10).ptr;
  *p++ = '.';
  *p++ = static_cast<char>('0' + tenths % 10);
  return {first, static_cast<std::size_t>(p - first)};
}

}  // namespace

const Directive* findDirective(char sign) {
  for (const Directive& directive : kDirectives) {
    if (directive.sign == sign) return &directive;
  }
  return nullptr;
}

std::string_view valueText(const DirectiveValue& value, ValueTextBuffer& buffer) {
  switch (value.kind) {
    case DirectiveValue::integer:
      return integerText(value.integerValue, buffer);
    case DirectiveValue::oneDecimal:
      return oneDecimalText(value.realValue, buffer);
    case DirectiveValue::text:
      return value.textValue;
    case DirectiveValue::none:
      break;
  }
  return {};
}

std::size_t valueLength(const DirectiveValue& value) {
  ValueTextBuffer buffer;
  return valueText(value, buffer).size();
}

}  // namespace rating
