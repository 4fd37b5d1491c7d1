// The usage banner, shown when fewer than two report names are given.
#ifndef RATING_APP_BANNER_H_
#define RATING_APP_BANNER_H_

#include <cstdio>

namespace rating {

inline constexpr char kContactAddress[] = "trevix-ratings@example.org";

// Writes the program's title to `out`, flushes it, then the contact address
// and the usage line to `console`. When `colour` is set, the address is shown
// in bright white and the colour is then reset to the terminal's default.
void printBanner(std::FILE* out, std::FILE* console, bool colour);

}  // namespace rating

#endif  // RATING_APP_BANNER_H_
