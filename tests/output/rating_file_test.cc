/*
 * Writes the rating file of an empty table into an in-memory file system and compares its exact
 * bytes. The lineTemplate appears unexpanded at the start of the first line, followed by fixed
 * bytes with the turn number in decimal, then a separator line.
 */
#include "output/rating_file.h"

#include <gtest/gtest.h>

#include "standings/comparison.h"
#include "test_util.h"

namespace rating {
namespace {

// Runs the whole open, write and commit sequence against MemoryFiles with default widths, and
// returns the bytes stored under kRatingFileName.
std::string contentFor(const LineTemplate& lineTemplate, std::int32_t oldTurn) {
  MemoryFiles memory;
  OutputFile out;
  EXPECT_EQ(openOutputFile(FileSystem{&memory}, kRatingFileName, out), OutputStatus::ok);
  LaterReport noneNow;
  EarlierReport noneBefore;
  writeRatingFile(lineTemplate, oldTurn, ColumnWidths{},
                  buildStandings(noneNow, noneBefore, test::kPinnedKey), out);
  EXPECT_EQ(commitOutputFile(out), OutputStatus::ok);
  return memory[kRatingFileName];
}

TEST(RatingFile, HeaderAndSeparatorOfAnEmptyTable) {
  // Seventy-five '=' characters. Lines end in CR LF.
  const std::string separator = std::string(75, '=') + "\r\n";
  struct Case {
    LineTemplate lineTemplate;
    std::int32_t turn;
    std::string want;
  } cases[] = {
      {"%R ", 0,
       "%R \x88\xA7\xAC\xA5\xAD\xA5\xAD\xA8\xEF\x20\xE1\x20\x30\x20\xE5\xAE\xA4\xA0\r\n" +
           separator},
      {"%R", -3,
       "%R\x88\xA7\xAC\xA5\xAD\xA5\xAD\xA8\xEF\x20\xE1\x20-3\x20\xE5\xAE\xA4\xA0\r\n" + separator},
      {"", 2147483647,
       "\x88\xA7\xAC\xA5\xAD\xA5\xAD\xA8\xEF\x20\xE1\x20"
       "2147483647\x20\xE5\xAE\xA4\xA0\r\n" +
           separator},
  };
  // Zero, a negative turn and the int32 maximum are all written in plain decimal.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.turn);
    EXPECT_EQ(contentFor(c.lineTemplate, c.turn), c.want);
  }
}

}  // namespace
}  // namespace rating
