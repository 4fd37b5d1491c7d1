#include "app/banner.h"

namespace rating {

void printBanner(std::FILE* out, std::FILE* console, bool colour) {
  std::fputs("\n\tTrevix ratings creation utility. v1.0b", out);
  std::fputs("\n\tTrevix VANT & Kaskel Trevix formats are supported.", out);
  std::fputs("\n\tPlease tell me about any bugs and suggestions:\n\t\t\t\t  ", out);
  // The console parts must appear after the title, as on a single screen.
  std::fflush(out);
  if (colour) std::fputs("\x1b[97m", console);
  std::fputs(kContactAddress, console);
  std::fputs("\r\n", console);
  if (colour) std::fputs("\x1b[39m", console);
  std::fputs("\r\n        Usage: rating <newrep> <oldrep>\n", console);
  std::fflush(console);
}

}  // namespace rating
