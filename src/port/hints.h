// Hints to the compiler and the processor, in one place: the modules ask
// here instead of testing compilers themselves. None of them changes what
// the code computes; where the compiler has no such hint they compile to the
// plain expression.
//
// RATING_PREFETCH(address) asks for the cache line at `address` ahead of its
// use; any address may be given, a bad one is never read. (Branch hints are
// left out: no measured path needs one.)
#ifndef RATING_PORT_HINTS_H_
#define RATING_PORT_HINTS_H_

#if defined(__has_builtin)
#if __has_builtin(__builtin_prefetch)
#define RATING_PREFETCH(address) __builtin_prefetch(address)
#endif
#endif
#ifndef RATING_PREFETCH
#define RATING_PREFETCH(address) static_cast<void>(address)
#endif

#include <cstddef>

namespace rating::port {

// How many items ahead a loop over a large list asks for what it will read:
// far enough for a line to arrive from memory before its turn, near enough
// that it is still in the cache then. A loop that asks in two steps asks for
// the second half-way there.
inline constexpr std::size_t kPrefetchAhead = 16;

// A list of fewer items than this stays in the cache once it has been
// walked, and is walked again without asking.
inline constexpr std::size_t kPrefetchFrom = 32768;

}  // namespace rating::port

#endif  // RATING_PORT_HINTS_H_
