/*
 * Checks the word-at-a-time byte tests against a plain loop over the bytes. Every pair of values
 * goes into the two middle bytes of an eight-byte word. bytesEqualToEither must set the top bit of
 * exactly those bytes that equal space or tab, and firstMarkedByte must give the first such byte's
 * index. anyByteBelow(word, 14) must be non-zero just when some byte is below 14. With SSE2, a
 * sixteen-byte version must set bit i of its mask when byte i is CR or LF.
 */
#include "port/byte_scan.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <string>

namespace rating {
namespace {

// Every pair of byte values, side by side in the middle of a word, so that a
// carry or a borrow from one byte into the next would show.
TEST(ByteScanTest, WordTestsMatchABytewiseLook) {
  for (int first = 0; first < 256; ++first) {
    for (int second = 0; second < 256; ++second) {
      std::string text = "abcdefgh";
      text[3] = static_cast<char>(first);
      text[4] = static_cast<char>(second);
      std::uint64_t word = port::loadWord(text.data());
      std::uint64_t want = 0;
      int firstBlank = -1;
      bool below14 = false;
      for (int i = 0; i < 8; ++i) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        if (c < 14) below14 = true;
        if (c != ' ' && c != '\t') continue;
        if (firstBlank < 0) firstBlank = i;
        // The marker is the top bit of the byte's own lane: byte i lies in lane i on little-endian
        // machines and in lane 7 - i on big-endian ones.
        int bit = std::endian::native == std::endian::little ? 8 * i + 7 : 8 * (7 - i) + 7;
        want |= std::uint64_t{1} << bit;
      }
      SCOPED_TRACE(testing::Message() << first << " " << second);
      std::uint64_t got = port::bytesEqualToEither(word, ' ', '\t');
      ASSERT_EQ(got, want);
      if (firstBlank >= 0) {
        ASSERT_EQ(port::firstMarkedByte(got), firstBlank);
      }
      ASSERT_EQ(port::anyByteBelow(word, 14) != 0, below14);
    }
  }
}

#if RATING_HAVE_SSE2
TEST(ByteScanTest, SixteenBytesMarkEachLineEnd) {
  struct Case {
    std::string text;
    unsigned want;
  } cases[] = {
      {"0123456789abcdef", 0},
      {"\r123456789abcdef", 1u << 0},
      {"0123456789abcde\n", 1u << 15},
      {"01\r\n456789\n\rcdef", (1u << 2) | (1u << 3) | (1u << 10) | (1u << 11)},
      {"\x8d\x8a\x0c\x0e\x0b\x8a\x8d"
       "789abcdef",
       0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(port::sixteenBytesEqualToEither(c.text.data(), '\r', '\n'), c.want);
  }
}
#endif

}  // namespace
}  // namespace rating
