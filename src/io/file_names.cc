/*
 * Converts file names between UTF-16 and UTF-8 bytes so that every UTF-16 name, even one with a
 * lone surrogate, survives the round trip. utf8FromUtf16 joins a lead and a following trail into
 * one character and encodes every other unit alone. utf16FromUtf8 decodes one sequence at a time
 * and rejects any byte string that utf8FromUtf16 could not have produced.
 */
#include "io/file_names.h"

#include <cstdint>

namespace rating {
namespace {

bool isLeadSurrogate(std::uint32_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool isTrailSurrogate(std::uint32_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

// The code's range picks the byte count, and each continuation byte carries six bits; U+00E9
// becomes 0xC3 0xA9.
void appendUtf8(std::string& bytes, std::uint32_t code) {
  if (code < 0x80) {
    bytes.push_back(static_cast<char>(code));
  } else if (code < 0x800) {
    bytes.push_back(static_cast<char>(0xC0 | code >> 6));
    bytes.push_back(static_cast<char>(0x80 | (code & 0x3F)));
  } else if (code < 0x10000) {
    bytes.push_back(static_cast<char>(0xE0 | code >> 12));
    bytes.push_back(static_cast<char>(0x80 | (code >> 6 & 0x3F)));
    bytes.push_back(static_cast<char>(0x80 | (code & 0x3F)));
  } else {
    bytes.push_back(static_cast<char>(0xF0 | code >> 18));
    bytes.push_back(static_cast<char>(0x80 | (code >> 12 & 0x3F)));
    bytes.push_back(static_cast<char>(0x80 | (code >> 6 & 0x3F)));
    bytes.push_back(static_cast<char>(0x80 | (code & 0x3F)));
  }
}

}  // namespace

std::string utf8FromUtf16(std::u16string_view name) {
  std::string bytes;
  bytes.reserve(name.size());
  for (std::size_t i = 0; i < name.size(); ++i) {
    std::uint32_t unit = name[i];
    if (isLeadSurrogate(unit) && i + 1 < name.size() && isTrailSurrogate(name[i + 1])) {
      // D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
      appendUtf8(bytes, 0x10000 + ((unit - 0xD800) << 10) + (name[i + 1] - 0xDC00u));
      ++i;
    } else {
      appendUtf8(bytes, unit);  // a lone surrogate too
    }
  }
  return bytes;
}

std::optional<std::u16string> utf16FromUtf8(std::string_view bytes) {
  std::u16string name;
  name.reserve(bytes.size());
  bool afterLoneLead = false;  // the last unit is a lead surrogate written alone
  std::size_t i = 0;
  while (i < bytes.size()) {
    std::uint32_t first = static_cast<unsigned char>(bytes[i]);
    // Bytes 0x80 to 0xC1 (continuations and overlong two-byte leads) and 0xF5 upward get length 0
    // and are refused.
    std::size_t length = first < 0x80   ? 1
                         : first < 0xC2 ? 0
                         : first < 0xE0 ? 2
                         : first < 0xF0 ? 3
                         : first < 0xF5 ? 4
                                        : 0;
    if (length == 0 || bytes.size() - i < length) return std::nullopt;
    // 0x7F >> length keeps the lead's payload bits: five for a two-byte lead, three for a
    // four-byte one.
    std::uint32_t code = length == 1 ? first : first & (0x7F >> length);
    for (std::size_t k = 1; k < length; ++k) {
      std::uint32_t next = static_cast<unsigned char>(bytes[i + k]);
      if ((next & 0xC0) != 0x80) return std::nullopt;
      code = code << 6 | (next & 0x3F);
    }
    static constexpr std::uint32_t kLeast[] = {0, 0, 0x80, 0x800, 0x10000};
    // kLeast rejects overlong forms; E0 80 80 decodes to 0, below 0x800.
    if (code < kLeast[length] || code > 0x10FFFF) return std::nullopt;
    // A lead triple followed by a trail triple is refused, because utf8FromUtf16 writes that pair
    // as four bytes; accepting it would give two byte strings for one name.
    if (isTrailSurrogate(code) && afterLoneLead) return std::nullopt;  // a pair, as two triples
    afterLoneLead = isLeadSurrogate(code);
    if (code < 0x10000) {
      name.push_back(static_cast<char16_t>(code));
    } else {
      name.push_back(static_cast<char16_t>(0xD800 + ((code - 0x10000) >> 10)));
      name.push_back(static_cast<char16_t>(0xDC00 + ((code - 0x10000) & 0x3FF)));
    }
    i += length;
  }
  return name;
}

}  // namespace rating
