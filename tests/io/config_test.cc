/*
 * Checks how the line template is found: readLineTemplate reads an in-memory LineReader and takes
 * the first line that is not empty and does not start with ';'. It skips a leading byte order mark
 * and cuts the line to 255 bytes, and reports noTemplate when no such line exists.
 * loadLineTemplate does the same from a file, and reports cannotOpen for a missing file or a
 * directory.
 */
#include "io/config.h"

#include <gtest/gtest.h>

#include "test_util.h"

namespace rating {
namespace {

TEST(Config, TakesTheFirstLineThatIsNeitherCommentNorEmpty) {
  struct Case {
    std::string input;
    ConfigStatus status;
    std::string want;
  } cases[] = {
      {"%N %R\r\n", ConfigStatus::ok, "%N %R"},
      {"; comment\r\n\r\n;\r\n%N %R \t\r\nignored\r\n", ConfigStatus::ok, "%N %R \t"},
      {"   \r\n", ConfigStatus::ok, "   "},
      {" ; not a comment\r\n", ConfigStatus::ok, " ; not a comment"},
      {"\t%R\r\n", ConfigStatus::ok, "\t%R"},
      {"; a\n; b\n%R\n", ConfigStatus::ok, "%R"},
      {"\xEF\xBB\xBF; comment\r\n%R\r\n", ConfigStatus::ok, "%R"},
      {"\xEF\xBB\xBF%R", ConfigStatus::ok, "%R"},
      {std::string(300, 'x') + "\r\n", ConfigStatus::ok, std::string(255, 'x')},
      {"", ConfigStatus::noTemplate, ""},
      {"; only\r\n\r\n; comments\r\n", ConfigStatus::noTemplate, ""},
      {"\xEF\xBB\xBF", ConfigStatus::noTemplate, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.input);
    LineReader reader;
    openMemoryLineReader(c.input, reader);
    LineBuffer line;
    // Each case gets a fresh reader and buffer. lineTemplate is compared even for noTemplate,
    // where it must come back empty.
    ConfigResult result = readLineTemplate(reader, line);
    EXPECT_EQ(result.status, c.status);
    EXPECT_EQ(result.lineTemplate, c.want);
  }
}

TEST(Config, LoadsFromAFileAndReportsOneThatCannotBeOpened) {
  test::TempDir dir;
  LineBuffer line;
  EXPECT_EQ(loadLineTemplate(FileSystem{}, dir.file("rating.ini").c_str(), line).status,
            ConfigStatus::cannotOpen);
  // A directory is refused with the same cannotOpen status as a missing file.
  EXPECT_EQ(loadLineTemplate(FileSystem{}, dir.path.c_str(), line).status,
            ConfigStatus::cannotOpen);
  // The comment line is passed over, so the template is the second line, without its CR LF.
  test::writeFile(dir.file("rating.ini"), ";x\r\n%N. %R\r\n");
  ConfigResult result = loadLineTemplate(FileSystem{}, dir.file("rating.ini").c_str(), line);
  EXPECT_EQ(result.status, ConfigStatus::ok);
  EXPECT_EQ(result.lineTemplate, "%N. %R");
}

}  // namespace
}  // namespace rating
