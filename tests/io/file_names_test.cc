/*
 * Checks the conversion between UTF-16 file names and UTF-8 bytes. The first test runs
 * utf8FromUtf16 and utf16FromUtf8 in turn on each case, so each must undo the other. The cases
 * include lone or misordered surrogates, each written as a three-byte sequence of its own, so that
 * even a name that is not valid Unicode has bytes that turn back into it. The second test expects
 * nullopt for bytes that no name produces: broken or cut-short sequences, overlong forms, values
 * past U+10FFFF, and a surrogate pair written as two triples, since a real pair becomes one
 * four-byte sequence.
 */
#include "io/file_names.h"

#include <gtest/gtest.h>

#include <string>

namespace rating {
namespace {

TEST(FileNames, EveryUtf16NameHasBytesThatTurnBackIntoIt) {
  struct Case {
    std::string what;
    std::u16string name;
    std::string bytes;
  } cases[] = {
      {"empty", u"", ""},
      {"ASCII, a folder and a space", u"C:\\reports\\turn 14.rep", "C:\\reports\\turn 14.rep"},
      {"Cyrillic", u"\u0425\u043E\u0434 15", "\xD0\xA5\xD0\xBE\xD0\xB4 15"},
      {"Greek", u"\u03B3\u03CD\u03C1\u03BF\u03C2", "\xCE\xB3\xCF\x8D\xCF\x81\xCE\xBF\xCF\x82"},
      {"CJK", u"\u7B2C15\u56DE",
       "\xE7\xAC\xAC"
       "15\xE5\x9B\x9E"},
      {"the last two-byte and first three-byte characters", u"\u07FF\u0800",
       "\xDF\xBF\xE0\xA0\x80"},
      {"a surrogate pair: one character of four bytes", u"\U0001F600", "\xF0\x9F\x98\x80"},
      {"the last character", u"\U0010FFFF", "\xF4\x8F\xBF\xBF"},
      {"a lone lead surrogate", u"a" + std::u16string(1, char16_t(0xD800)) + u"b",
       "a\xED\xA0\x80"
       "b"},
      {"a lone trail surrogate", std::u16string(1, char16_t(0xDFFF)), "\xED\xBF\xBF"},
      {"a trail before a lead", std::u16string{char16_t(0xDC00), char16_t(0xD800)},
       "\xED\xB0\x80\xED\xA0\x80"},
      {"a lead at the end after a pair", u"\U0001F600" + std::u16string(1, char16_t(0xDBFF)),
       "\xF0\x9F\x98\x80\xED\xAF\xBF"},
      {"the last unit before the surrogates, the first after", u"\uD7FF\uE000",
       "\xED\x9F\xBF\xEE\x80\x80"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A case passes only if its bytes are exactly what utf8FromUtf16 writes and they read back to
    // the same code units.
    EXPECT_EQ(utf8FromUtf16(c.name), c.bytes);
    EXPECT_EQ(utf16FromUtf8(c.bytes), c.name);
  }
}

TEST(FileNames, BytesThatNoUtf16NameGivesAreRefused) {
  struct Case {
    std::string what;
    std::string bytes;
  } cases[] = {
      {"a code page byte", "\x8E\xE0"},
      {"a continuation byte alone", "a\x80"},
      {"a sequence cut short", "\xD0"},
      {"a three-byte sequence cut short", "\xE7\xAC"},
      {"a start byte where a continuation belongs", "\xE7\xAC\xE7"},
      {"a two-byte form of ASCII", "\xC1\xBF"},
      {"a three-byte form of a two-byte character", "\xE0\x9F\xBF"},
      {"a four-byte form of a three-byte character", "\xF0\x8F\xBF\xBF"},
      {"beyond U+10FFFF", "\xF4\x90\x80\x80"},
      {"a start byte of no length", "\xF8\x88\x80\x80\x80"},
      {"a surrogate pair written as two triples", "\xED\xA0\xBD\xED\xB8\x80"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The whole input is refused with nullopt, rather than a partly converted or substituted name.
    EXPECT_EQ(utf16FromUtf8(c.bytes), std::nullopt);
  }
}

}  // namespace
}  // namespace rating
