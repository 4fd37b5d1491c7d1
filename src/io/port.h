// What the processor and the compiler offer, in one place: the modules ask
// here instead of testing compilers and processors themselves.
//
// RATING_PREFETCH(address) asks for the cache line at address ahead of its
// use; it compiles to nothing where the compiler has no such hint.
// RATING_HAVE_SSE2 is 1 where the line reader may search with SSE2
// instructions; the CMake option RATING_PORTABLE_LINE_SCAN turns it off, so
// that the portable search can be tested on any processor.
#ifndef RATING_IO_PORT_H_
#define RATING_IO_PORT_H_

#if defined(__has_builtin)
#if __has_builtin(__builtin_prefetch)
#define RATING_PREFETCH(address) __builtin_prefetch(address)
#endif
#endif
#ifndef RATING_PREFETCH
#define RATING_PREFETCH(address) static_cast<void>(address)
#endif

#if defined(__SSE2__) && !defined(RATING_PORTABLE_LINE_SCAN)
#define RATING_HAVE_SSE2 1
#else
#define RATING_HAVE_SSE2 0
#endif

#endif  // RATING_IO_PORT_H_
