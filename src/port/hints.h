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

#endif  // RATING_PORT_HINTS_H_
