// The usage banner's bytes, with and without colour.
#include "app/banner.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace rating {
namespace {

// Checks the usage banner: bannerParts runs printBanner into two temporary files, one for output
// and one for the console stream, reads each back whole, and returns the output with the console
// bytes left in `console`. The test compares both with and without colour.
std::string bannerParts(bool colour, std::string& console) {
  std::FILE* out = std::tmpfile();
  std::FILE* err = std::tmpfile();
  printBanner(out, err, colour);
  auto contents = [](std::FILE* f) {
    // The position after writing is the byte count, so the string is sized before rewinding; the
    // resize trims it if fewer bytes are read.
    std::string bytes(static_cast<std::size_t>(std::ftell(f)), '\0');
    std::rewind(f);
    std::size_t n = std::fread(bytes.data(), 1, bytes.size(), f);
    bytes.resize(n);
    std::fclose(f);
    return bytes;
  };
  console = contents(err);
  return contents(out);
}

TEST(Banner, ColourOnlyOnATerminalAndResetToTheDefaultForeground) {
  const std::string usage = "\r\n        Usage: rating <newrep> <oldrep>\n";
  std::string console;
  std::string title = bannerParts(false, console);
  EXPECT_EQ(title.substr(0, 40), "\n\tTrevix ratings creation utility. v1.0b");
  EXPECT_EQ(console, std::string(kContactAddress) + "\r\n" + usage);
  // Colour leaves the output unchanged. Only the console part gains escapes: bright white before
  // the address, and the default foreground after its line break.
  EXPECT_EQ(bannerParts(true, console), title);
  EXPECT_EQ(console, "\x1b[97m" + std::string(kContactAddress) + "\r\n\x1b[39m" + usage);
}

}  // namespace
}  // namespace rating
