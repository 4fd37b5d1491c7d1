#include "output/directives.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cstring>

#include "report/numbers.h"

namespace rating {
namespace {

std::int32_t truncated(float value) { return truncateToInt32(extendedFromFloat(value)); }

DirectiveValue integer(std::int32_t v) { return {DirectiveValue::integer, v, 0, {}}; }
DirectiveValue oneDecimal(double v) { return {DirectiveValue::oneDecimal, 0, v, {}}; }

// Writes the decimal digits of `magnitude` to end before `end`, two at a
// time; returns where they start.
char* writeDigitsBackward(std::uint64_t magnitude, char* end) {
  static constexpr char kPairs[] =
      "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
      "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
      "8081828384858687888990919293949596979899";
  while (magnitude >= 100) {
    std::size_t pair = static_cast<std::size_t>(magnitude % 100) * 2;
    magnitude /= 100;
    end -= 2;
    end[0] = kPairs[pair];
    end[1] = kPairs[pair + 1];
  }
  if (magnitude >= 10) {
    end -= 2;
    end[0] = kPairs[magnitude * 2];
    end[1] = kPairs[magnitude * 2 + 1];
  } else {
    *--end = static_cast<char>('0' + magnitude);
  }
  return end;
}

std::string_view integerText(std::int32_t v, ValueTextBuffer& buffer) {
  char* end = buffer.bytes + 16;
  std::uint32_t magnitude =
      v < 0 ? 0u - static_cast<std::uint32_t>(v) : static_cast<std::uint32_t>(v);
  char* start = writeDigitsBackward(magnitude, end);
  if (v < 0) *--start = '-';
  return {start, static_cast<std::size_t>(end - start)};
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
  char* last = buffer.bytes + sizeof buffer.bytes - 16;
  char* p = first;
  if (negative) *p++ = '-';
  if (!small) {
    // Only whole numbers get here (2^53 < 10^17): their exact digits, nine
    // at a time, by division of the significand shifted into 32-bit limbs.
    // (The library's formatting with a precision would bring in libm, whose
    // loading costs more than a typical run's table.)
    std::uint64_t significand = biased == 0 ? fraction : fraction | (std::uint64_t{1} << 52);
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
      char digits[9];
      std::uint32_t chunk = chunks[--count];
      for (int i = 8; i >= 0; --i, chunk /= 10) digits[i] = static_cast<char>('0' + chunk % 10);
      std::memcpy(p, digits, 9);
      p += 9;
    }
    std::memcpy(p, ".0", 2);
    return {first, static_cast<std::size_t>(p + 2 - first)};
  }
  p = std::to_chars(p, last, tenths / 10).ptr;
  *p++ = '.';
  *p++ = static_cast<char>('0' + tenths % 10);
  return {first, static_cast<std::size_t>(p - first)};
}

}  // namespace

bool isDirective(char sign) {
  constexpr std::string_view kSigns = "#@CDILNPRSTWilnpt";
  return kSigns.find(sign) != std::string_view::npos;
}

int ColumnWidths::*directiveWidth(char sign) {
  switch (sign) {
    case 'N':
    case 'n':
      return &ColumnWidths::placeWidth;
    case 'R':
      return &ColumnWidths::nameWidth;
    case 'D':
      return &ColumnWidths::column1Width;
    case 'W':
      return &ColumnWidths::column2Width;
    case 'S':
      return &ColumnWidths::column3Width;
    case 'C':
      return &ColumnWidths::column4Width;
    case 'T':
      return &ColumnWidths::columnSumWidth;
    case 't':
      return &ColumnWidths::columnSumChangeWidth;
    case 'P':
      return &ColumnWidths::column5Width;
    case 'I':
      return &ColumnWidths::column6Width;
    case 'L':
      return &ColumnWidths::weightedWidth;
    case 'p':
      return &ColumnWidths::column5ChangeWidth;
    case 'i':
      return &ColumnWidths::column6ChangeWidth;
    case 'l':
      return &ColumnWidths::weightedChangeWidth;
    case '#':
      return &ColumnWidths::column7Width;
    default:
      return &ColumnWidths::column7ChangeWidth;  // '@'
  }
}

bool isLeftAligned(char sign) { return sign == 'N' || sign == 'n' || sign == 'R'; }

DirectiveValue directiveValue(char sign, const PlayerComparison& line) {
  const PlayerRecord* now = line.departed ? nullptr : line.newRecord;
  switch (sign) {
    case 'N':
      return integer(line.newPlace);
    case 'n':
      return integer(line.oldPlace);
    case 'R':
      return {DirectiveValue::text, 0, 0, line.name};
    case 'p':
      return integer(line.column5Change);
    case 'i':
      return integer(line.column6Change);
    case 'l':
      return integer(line.weightedChange);
    case '@':
      return integer(line.column7Change);
    case 'P':
      return integer(now ? truncated(now->column5) : 0);
    case 'I':
      return integer(now ? truncated(now->column6) : 0);
    case 'L':
      return integer(now ? truncated(now->weighted) : 0);
    case '#':
      return integer(now ? now->column7 : 0);
  }
  if (!now) return {};  // the columns below have no value on a departed line
  switch (sign) {
    case 'D':
      return integer(truncated(now->column1));
    case 'W':
      return integer(truncated(now->column2));
    case 'S':
      return integer(truncated(now->column3));
    case 'C':
      return integer(truncated(now->column4));
    case 'T':
      return oneDecimal(line.newColumnSum);
    case 't':
      return oneDecimal(line.absColumnSumChange);
  }
  return {};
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

void appendValue(const DirectiveValue& value, std::string& out) {
  ValueTextBuffer buffer;
  out.append(valueText(value, buffer));
}

std::size_t valueLength(const DirectiveValue& value) {
  ValueTextBuffer buffer;
  return valueText(value, buffer).size();
}

}  // namespace rating
