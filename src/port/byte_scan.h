// Tests of many bytes at once, for the scans over a line's text: the line
// reader's search for line ends and the row parser's search for blanks.
//
// The word-at-a-time tests work on a 64-bit word loaded from eight bytes of
// text (loadWord) and need nothing from the processor. Their result is a
// mask with the high bit of a byte set where that byte passes the test and
// every other bit clear; firstMarkedByte turns it into the position, in the
// text, of the first byte that passed.
//
// Where the processor has SSE2 (RATING_HAVE_SSE2 is 1), sixteenBytesEqualToEither
// tests sixteen bytes in one step. The CMake option RATING_PORTABLE_LINE_SCAN
// sets RATING_HAVE_SSE2 to 0, so that the word-at-a-time search can be tested
// on any processor.
#ifndef RATING_PORT_BYTE_SCAN_H_
#define RATING_PORT_BYTE_SCAN_H_

#include <bit>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__) && !defined(RATING_PORTABLE_LINE_SCAN)
#define RATING_HAVE_SSE2 1
#include <emmintrin.h>
#else
#define RATING_HAVE_SSE2 0
#endif

namespace rating::port {

inline constexpr std::uint64_t kEachByte = 0x0101010101010101u;
inline constexpr std::uint64_t kHighBits = kEachByte * 0x80;

// The eight bytes at p as one word, in the processor's byte order; p needs
// no alignment.
inline std::uint64_t loadWord(const char* p) {
  std::uint64_t word;
  std::memcpy(&word, p, sizeof word);
  return word;
}

// The high bit of each byte of `word` that equals `a` or `b`, exactly: no
// carry runs from one byte into the next.
inline std::uint64_t bytesEqualToEither(std::uint64_t word, unsigned char a, unsigned char b) {
  constexpr std::uint64_t kLow7 = kEachByte * 0x7F;
  std::uint64_t x = word ^ (kEachByte * a), y = word ^ (kEachByte * b);
  // A byte of x is non-zero where its low seven bits, plus 0x7F, reach the
  // high bit, or where the high bit is set already.
  std::uint64_t xNonZero = ((x & kLow7) + kLow7) | x;
  std::uint64_t yNonZero = ((y & kLow7) + kLow7) | y;
  return ~(xNonZero & yNonZero) & kHighBits;
}

// Non-zero if some byte of `word` is below `limit` (at most 128), zero if
// none is. Cheaper than bytesEqualToEither, but the bits it sets do not say
// which bytes: a borrow may mark a byte above one that is below the limit.
inline std::uint64_t anyByteBelow(std::uint64_t word, unsigned char limit) {
  return (word - kEachByte * limit) & ~word & kHighBits;
}

// The position in the text (0 to 7) of the first byte marked in `mask`, a
// non-zero result of bytesEqualToEither for a word read by loadWord.
inline int firstMarkedByte(std::uint64_t mask) {
  int bit =
      std::endian::native == std::endian::little ? std::countr_zero(mask) : std::countl_zero(mask);
  return bit >> 3;
}

#if RATING_HAVE_SSE2
// Bit i set where p[i] equals `a` or `b`, for the sixteen bytes at p (no
// alignment needed); bits 16 and above are clear.
inline unsigned sixteenBytesEqualToEither(const char* p, char a, char b) {
  __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
  __m128i found = _mm_or_si128(_mm_cmpeq_epi8(bytes, _mm_set1_epi8(a)),
                               _mm_cmpeq_epi8(bytes, _mm_set1_epi8(b)));
  return static_cast<unsigned>(_mm_movemask_epi8(found));
}
#endif

}  // namespace rating::port

#endif  // RATING_PORT_BYTE_SCAN_H_
