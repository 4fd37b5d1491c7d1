// Runs the built program in temporary directories and compares bytes. What
// only POSIX systems have (modes, pipes, file size limits) is tested there;
// everything else holds on Windows too.
#include <gtest/gtest.h>
#ifdef _WIN32
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#else
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <map>

#include "test_util.h"

namespace rating {
namespace {

using test::crlf;
using test::makeReport;

const std::string kSourceDir = RATING_SOURCE_DIR;
// Stands in rating.txt for a table from an earlier run; every stop must leave these exact bytes
// behind.
const std::string kSentinel = "previous table, must survive\r\n";

// One golden run: the folder under the source tree, the two report names passed newer first, and
// the expected table's size; 0 skips the size check.
struct Golden {
  std::string folder, newReport, oldReport;
  std::size_t expectedSize = 0;  // of the expected table, where it is pinned
};

TEST(EndToEnd, GoldenCasesGiveTheirExpectedFilesByteForByte) {
  std::vector<Golden> cases = {
      // The worked example's table is 268 bytes with its CR LF line ends: a
      // checkout that converts line ends changes the size, not only the bytes.
      {"examples/worked", "turn8.rep", "turn7.rep", 268},
      {"examples/season", "turn15.rep", "turn14.rep"},
  };
  // Each folder of tests/golden holds rating.ini, new.rep, old.rep and the
  // expected table.
  for (const std::string& name : test::listDirectory(kSourceDir + "/tests/golden")) {
    // Golden folders all use the fixed names new.rep and old.rep, so no size is pinned for them.
    cases.push_back({"tests/golden/" + name, "new.rep", "old.rep"});
  }
  // The two examples plus at least five golden folders; fewer means the golden folders were not
  // found.
  ASSERT_GE(cases.size(), 7u);
  for (const Golden& c : cases) {
    SCOPED_TRACE(c.folder);
    test::TempDir dir;
    std::string source = kSourceDir + "/" + c.folder + "/";
    for (const std::string& name : {std::string("rating.ini"), c.newReport, c.oldReport}) {
      test::writeFile(dir.file(name), test::readFile(source + name));
    }
    // If the program wrote over the old file without truncating it, the tail of these 5000 bytes
    // would follow the new table and the byte comparison would fail.
    test::writeFile(dir.file("rating.txt"), std::string(5000, 'x'));  // longer than the table
    test::ProgramResult r = test::runProgram(dir.path, {c.newReport, c.oldReport});
    EXPECT_EQ(r.exitStatus, 0);
    EXPECT_EQ(r.out, "");
    std::string expected = test::readFile(source + "expected-rating.txt");
    if (c.expectedSize != 0) {
      EXPECT_EQ(expected.size(), c.expectedSize);
    }
    EXPECT_EQ(test::readFile(dir.file("rating.txt")), expected);
    // rating.ini, the two reports and rating.txt.
    EXPECT_EQ(test::listDirectory(dir.path).size(), 4u);  // no stray file
  }
}

TEST(EndToEnd, BannerWithFewerThanTwoArguments) {
  const std::string title =
      "\n\tTrevix ratings creation utility. v1.0b"
      "\n\tTrevix VANT & Kaskel Trevix formats are supported."
      "\n\tPlease tell me about any bugs and suggestions:\n\t\t\t\t  ";
  // Both no arguments and a single argument give the banner.
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{}, std::vector<std::string>{"only.rep"}}) {
    test::TempDir dir;  // no rating.ini: it must not even be looked for
    test::ProgramResult r = test::runProgram(dir.path, args);
    // Exit status 2; the title goes to standard output and the rest of the banner, with the usage
    // line, to standard error.
    EXPECT_EQ(r.exitStatus, 2);
    EXPECT_EQ(r.out, title);
    EXPECT_EQ(r.err, "trevix-ratings@example.org\r\n\r\n        Usage: rating <newrep> <oldrep>\n");
    // The run creates nothing, not even an empty rating.txt.
    EXPECT_TRUE(test::listDirectory(dir.path).empty());
  }
}

// A run that must stop: the files written first, the arguments, and the one line expected on
// standard output.
struct StopCase {
  std::string what;
  std::map<std::string, std::string> files;
  std::vector<std::string> args;
  std::string message;
};

// `count` bytes, the same for the same seed.
std::string randomBytes(std::uint32_t seed, int count) {
  // A linear congruential generator in std::uint32_t, which wraps modulo 2^32 on every platform,
  // so the bytes depend only on seed and count.
  std::string bytes;
  for (int i = 0; i < count; ++i) {
    seed = seed * 1103515245u + 12345u;
    // Only the top byte of each state is kept, since the low bits of such a generator repeat with
    // short periods.
    bytes.push_back(static_cast<char>(seed >> 24));
  }
  return bytes;
}

// Runs the case beside an existing rating.txt and checks the one message,
// the exit status, and that the directory is exactly as it was.
void expectStop(const StopCase& c) {
  SCOPED_TRACE(c.what);
  test::TempDir dir;
  for (const auto& [name, bytes] : c.files) test::writeFile(dir.file(name), bytes);
  // The sentinel is written after the case's files, so it always holds and the listing taken next
  // includes it.
  test::writeFile(dir.file("rating.txt"), kSentinel);
  // A stray temporary file left by the run, or a removed one, would make this listing differ
  // afterwards.
  std::vector<std::string> before = test::listDirectory(dir.path);
  test::ProgramResult r = test::runProgram(dir.path, c.args);
  EXPECT_EQ(r.out, c.message);
  EXPECT_EQ(r.exitStatus, 1);
  EXPECT_EQ(test::readFile(dir.file("rating.txt")), kSentinel);
  EXPECT_EQ(test::listDirectory(dir.path), before);
}

TEST(EndToEnd, EveryStopPrintsOneMessageAndLeavesRatingTxtAlone) {
  const std::string ini = "%N %R\r\n";
  // A row is a name followed by seven numbers.
  const std::vector<std::string> rows = {"Ann  1  1  1  1  1  1  1", "Bob  2  2  2  2  2  2  2"};
  const std::string r8 = makeReport("G1", 8, rows);
  const std::string r7 = makeReport("G1", 7, rows);
  // The same report with a first line that has no "Turn", game still G1.
  const std::string noTurn = crlf({"Trevix VANT G1 no turn here"}) + r7.substr(r7.find("\r\n") + 2);
  // Like noTurn but for game G2; its case expects "Games don't match", so the game mismatch is
  // reported ahead of the missing turn.
  const std::string otherGameNoTurn =
      crlf({"Trevix VANT G2 no turn"}) + r7.substr(r7.find("\r\n") + 2);
  // "Gamers:" stands where "Players:" would be, and no table follows.
  const std::string noPlayers = crlf({"Trevix VANT G1 Turn 7", "", "", "Gamers: 2"});
  // Cut just before Bob's row, so the old report ends inside its table.
  const std::string truncated = r7.substr(0, r7.find("Bob"));
  // The cases fix the order of checks: the configuration before any report, the new report read
  // and judged before the old one is opened, game names compared case-sensitively, and a name
  // given twice stopped before any turn order. Names are printed as they are, printf-like
  // directives included, and "." gives "Cannot open file .." with the sentence's own full stop.
  const StopCase cases[] = {
      {"no rating.ini",
       {{"n.rep", r8}, {"o.rep", r7}},
       {"n.rep", "o.rep"},
       "Cannot open configuration file.\n"},
      {"no rating.ini and no reports", {}, {"n.rep", "o.rep"}, "Cannot open configuration file.\n"},
      {"no template",
       {{"rating.ini", "; only a comment\r\n"}, {"n.rep", r8}, {"o.rep", r7}},
       {"n.rep", "o.rep"},
       "Configuration file has no line template.\n"},
      {"missing new report",
       {{"rating.ini", ini}},
       {"n.rep", "o.rep"},
       "Cannot open file n.rep.\n"},
      {"bad new before missing old",
       {{"rating.ini", ini}, {"n.rep", "junk\r\n"}},
       {"n.rep", "o.rep"},
       "File n.rep isn't trevix report.\n"},
      {"missing old report",
       {{"rating.ini", ini}, {"n.rep", r8}},
       {"n.rep", "o.rep"},
       "Cannot open file o.rep.\n"},
      {"old without marker",
       {{"rating.ini", ini}, {"n.rep", r8}, {"o.rep", "\r\n" + r7}},
       {"n.rep", "o.rep"},
       "File o.rep isn't trevix report.\n"},
      {"games differ in case",
       {{"rating.ini", ini}, {"n.rep", r8}, {"o.rep", makeReport("g1", 7, rows)}},
       {"n.rep", "o.rep"},
       "Games don't match.\n"},
      {"other game without Turn",
       {{"rating.ini", ini}, {"n.rep", r8}, {"o.rep", otherGameNoTurn}},
       {"n.rep", "o.rep"},
       "Games don't match.\n"},
      {"old without Turn",
       {{"rating.ini", ini}, {"n.rep", r8}, {"o.rep", noTurn}},
       {"n.rep", "o.rep"},
       "File o.rep isn't trevix report.\n"},
      {"same file twice",
       {{"rating.ini", ini}, {"n.rep", r8}},
       {"n.rep", "n.rep"},
       "You don't need to compare same turns. Trust me.\n"},
      {"swapped",
       {{"rating.ini", ini}, {"n.rep", r8}, {"o.rep", r7}},
       {"o.rep", "n.rep"},
       "File n.rep is newer. You must switch arguments.\n"},
      {"old without Players:",
       {{"rating.ini", ini}, {"n.rep", r8}, {"o.rep", noPlayers}},
       {"n.rep", "o.rep"},
       "File o.rep isn't trevix report.\n"},
      {"old ends inside its table",
       {{"rating.ini", ini}, {"n.rep", r8}, {"o.rep", truncated}},
       {"n.rep", "o.rep"},
       "File o.rep isn't trevix report.\n"},
      {"file names are data",
       {{"rating.ini", ini}},
       {"%s%n%x.rep", "o.rep"},
       "Cannot open file %s%n%x.rep.\n"},
      {"a report that is a directory",
       {{"rating.ini", ini}},
       {".", "o.rep"},
       "Cannot open file ..\n"},
  };
  for (const StopCase& c : cases) expectStop(c);
}

TEST(EndToEnd, HostileInputGetsOneMessageAndChangesNothing) {
  const std::string ini = "%N %R\r\n";
  const std::string good = makeReport("G", 2, {"Ann  1  1  1  1  1  1  1"});
  // 100000 pseudo-random bytes, the same on every run.
  const std::string random = randomBytes(12345, 100000);
  // 10 << 20 = 10485760 bytes of 'T' with no line end.
  const std::string tenMegabyteLine(10 << 20, 'T');
  // 200000 LF bytes and nothing else.
  const std::string emptyLines(100000 * 2, '\n');
  // A report header that declares 2000000000 players yet is followed by only three rows; the run
  // must reject it as not a report.
  const std::string claims =
      crlf({"Trevix VANT G Turn 1", "", "", "Players: 2000000000", "Status of Players", "h", "h",
            "A 1 1 1 1 1 1 1", "B 1 1 1 1 1 1 1", "C 1 1 1 1 1 1 1"});
  const StopCase cases[] = {
      {"random bytes",
       {{"rating.ini", ini}, {"n.rep", random}, {"o.rep", good}},
       {"n.rep", "o.rep"},
       "File n.rep isn't trevix report.\n"},
      {"NUL bytes",
       {{"rating.ini", ini}, {"n.rep", good}, {"o.rep", std::string(5000, '\0')}},
       {"n.rep", "o.rep"},
       "File o.rep isn't trevix report.\n"},
      {"one 10 MB line",
       {{"rating.ini", ini}, {"n.rep", tenMegabyteLine}, {"o.rep", good}},
       {"n.rep", "o.rep"},
       "File n.rep isn't trevix report.\n"},
      {"100000 empty lines",
       {{"rating.ini", ini}, {"n.rep", good}, {"o.rep", emptyLines}},
       {"n.rep", "o.rep"},
       "File o.rep isn't trevix report.\n"},
      {"empty lines as rating.ini",
       {{"rating.ini", emptyLines}, {"n.rep", good}, {"o.rep", good}},
       {"n.rep", "o.rep"},
       "Configuration file has no line template.\n"},
      {"claims 2000000000 players",
       {{"rating.ini", ini}, {"n.rep", claims}, {"o.rep", good}},
       {"n.rep", "o.rep"},
       "File n.rep isn't trevix report.\n"},
      {"empty report",
       {{"rating.ini", ini}, {"n.rep", ""}, {"o.rep", good}},
       {"n.rep", "o.rep"},
       "File n.rep isn't trevix report.\n"},
  };
  for (const StopCase& c : cases) expectStop(c);
}

// A folder with a configuration and two reports of one player, Ann, whose
// values change between them: the common start of the tests below.
class EndToEndOneGame : public testing::Test {
 protected:
  // Ann's values differ between the two turns, so the table has something to show; the template
  // line is "%N %R %n".
  void SetUp() override {
    test::writeFile(dir.file("rating.ini"), "%N %R %n\r\n");
    test::writeFile(dir.file("n.rep"), makeReport("G", 2, {"Ann  1  1  1  1  1  1  1"}));
    test::writeFile(dir.file("o.rep"), makeReport("G", 1, {"Ann  2  2  2  2  2  2  2"}));
  }
  test::TempDir dir;
};

TEST_F(EndToEndOneGame, ARandomOrHugeTemplateIsTakenAsData) {
  // 200 pseudo-random bytes from seed 777.
  std::string random = randomBytes(777, 200);
  for (char& c : random) {
    if (c == '\r' || c == '\n') c = '%';  // one line
  }
  // The random template, then 10 MiB of '%' as one line.
  for (const std::string& lineTemplate : {random, std::string(10 << 20, '%')}) {
    test::writeFile(dir.file("rating.ini"), "x" + lineTemplate);  // "x": not a comment
    test::ProgramResult r = test::runProgram(dir.path, {"n.rep", "o.rep"});
    EXPECT_EQ(r.exitStatus, 0);
    std::string table = test::readFile(dir.file("rating.txt"));
    // Only the first 255 bytes are expected to survive: the random template's 201 bytes stay
    // whole, and the huge one leaves "x" and 254 '%'.
    std::string kept = ("x" + lineTemplate).substr(0, 255);
    EXPECT_EQ(table.substr(0, kept.size()), kept);  // the template text, cut to one line
  }
}

TEST_F(EndToEndOneGame, ExtraArgumentsAreIgnored) {
  // Arguments beyond the second are ignored, and the run still writes its table.
  test::ProgramResult r = test::runProgram(dir.path, {"n.rep", "o.rep", "extra", "more"});
  EXPECT_EQ(r.exitStatus, 0);
  EXPECT_TRUE(test::fileExists(dir.file("rating.txt")));
}

TEST(EndToEnd, OutputFailuresLeaveTheOldTableAndNoStrayFile) {
  const std::string bigRow = "Ann  1  1  1  1  1  1  1";
  std::vector<std::string> rows;
  // 2000 rows, P0 to P1999, so that the table is far larger than the 1000-byte limit below.
  for (int i = 0; i < 2000; ++i) rows.push_back("P" + std::to_string(i) + "  1  1  1  1  1  1  1");
  struct Case {
    std::string what;
    // Passed as runProgram's third argument; 0 in the directory case.
    long fileSizeLimit;
    // When true, rating.txt is made a directory, so the output cannot be opened at all.
    bool directory;
    std::string message;
  } cases[] = {
#ifndef _WIN32
      {"file size limit", 1000, false, "Cannot write output file.\n"},
#endif
      {"rating.txt is a directory", 0, true, "Cannot open output file.\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    test::TempDir dir;
    test::writeFile(dir.file("rating.ini"), "%N %R %P %p\r\n");
    test::writeFile(dir.file("n.rep"), makeReport("G", 2, rows));
    test::writeFile(dir.file("o.rep"), makeReport("G", 1, rows));
    if (c.directory) {
      ASSERT_TRUE(std::filesystem::create_directory(dir.file("rating.txt")));
    } else {
      test::writeFile(dir.file("rating.txt"), kSentinel);
    }
    // The listing includes rating.txt in both cases, so any leftover temporary file shows up as a
    // difference.
    std::vector<std::string> before = test::listDirectory(dir.path);
    test::ProgramResult r = test::runProgram(dir.path, {"n.rep", "o.rep"}, c.fileSizeLimit);
    EXPECT_EQ(r.out, c.message);
    EXPECT_EQ(r.exitStatus, 1);
    EXPECT_EQ(test::listDirectory(dir.path), before);
    // A directory has no bytes to compare; the listing check covers it.
    if (!c.directory) {
      EXPECT_EQ(test::readFile(dir.file("rating.txt")), kSentinel);
    }
  }
}

TEST(EndToEnd, LaterRunsInTheSameFolderReplaceRatingTxt) {
  test::TempDir dir;
  const std::string source = kSourceDir + "/examples/worked/";
  for (const char* name : {"rating.ini", "turn7.rep", "turn8.rep"}) {
    test::writeFile(dir.file(name), test::readFile(source + name));
  }
  const std::string worked = test::readFile(source + "expected-rating.txt");
  // One-player report of game G17, turn 9; the second step, which compares it with turn8.rep, must
  // still succeed.
  test::writeFile(dir.file("turn9.rep"), makeReport("G17", 9, {"Ann  1  1  1  1  1  1  1"}));
  struct Step {
    std::vector<std::string> args;
    // Whether the table must equal the worked example's expected table.
    bool worked;
  } steps[] = {
      {{"turn8.rep", "turn7.rep"}, true},
      {{"turn9.rep", "turn8.rep"}, false},
      {{"turn8.rep", "turn7.rep"}, true},
  };
  // The third step repeats the first after a different table, so rating.txt must be replaced again
  // and come back byte for byte.
  for (const Step& step : steps) {
    SCOPED_TRACE(step.args[0]);
    test::ProgramResult r = test::runProgram(dir.path, step.args);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.exitStatus, 0);
    std::string table = test::readFile(dir.file("rating.txt"));
    EXPECT_EQ(table == worked, step.worked);
    // Every table, whether worked or not, contains a run of 75 '='.
    EXPECT_NE(table.find(std::string(75, '=')), std::string::npos);
    // rating.ini, three reports and rating.txt.
    EXPECT_EQ(test::listDirectory(dir.path).size(), 5u);  // no stray file
  }
}

TEST(EndToEnd, EveryByteOfANamePassesThrough) {
  // 0x1A ends a text-mode file on Windows; CR alone and code page 866 bytes
  // must pass as they are too.
  test::TempDir dir;
  const std::string name = "A\x1A\x8E\xE0\xA8\xAE\xAD";
  // The '|' after %R marks where the name ends in the table.
  test::writeFile(dir.file("rating.ini"), "%R|\r\n");
  test::writeFile(dir.file("n.rep"), makeReport("G", 2, {name + "  1  1  1  1  1  1  1"}));
  test::writeFile(dir.file("o.rep"), makeReport("G", 1, {name + "  1  1  1  1  1  1  1"}));
  test::ProgramResult r = test::runProgram(dir.path, {"n.rep", "o.rep"});
  EXPECT_EQ(r.exitStatus, 0);
  std::string table = test::readFile(dir.file("rating.txt"));
  // The last 10 bytes: the 7-byte name, '|', CR and LF.
  EXPECT_EQ(table.substr(table.size() - name.size() - 3), name + "|\r\n");
}

TEST(EndToEnd, ReportsNamedInAnyScriptOpenAndMessagesShowTheirNames) {
  // No one ANSI code page of Windows holds Cyrillic, Greek and CJK together:
  // there such names reach the program only in UTF-16. A message written to a
  // file shows them in UTF-8 on every system.
  const std::string source = kSourceDir + "/examples/season/";
  const std::string later = test::readFile(source + "turn15.rep");
  const std::string earlier = test::readFile(source + "turn14.rep");
  // Three folders, each holding both turns of the season under names in one script.
  const std::map<std::string, std::string> reports = {
      {"ход 15/Ход 15.rep", later},       {"ход 15/Ход 14.rep", earlier},
      {"γύρος/Γύρος 15.rep", later},      {"γύρος/Γύρος 14.rep", earlier},
      {"第十五回合/第15回合.rep", later}, {"第十五回合/第14回合.rep", earlier},
  };
  const std::string table = test::readFile(source + "expected-rating.txt");
  struct Case {
    std::vector<std::string> args;
    // The mixed pairs also give the season's table, since only the reports' contents and not their
    // names decide.
    std::string message;  // empty: the season's table
  } cases[] = {
      {{"ход 15/Ход 15.rep", "ход 15/Ход 14.rep"}, ""},
      {{"γύρος/Γύρος 15.rep", "γύρος/Γύρος 14.rep"}, ""},
      {{"第十五回合/第15回合.rep", "第十五回合/第14回合.rep"}, ""},
      {{"ход 15/Ход 15.rep", "γύρος/Γύρος 14.rep"}, ""},
      {{"第十五回合/第15回合.rep", "ход 15/Ход 14.rep"}, ""},
      {{"ход 15/Ход 16.rep", "ход 15/Ход 14.rep"}, "Cannot open file ход 15/Ход 16.rep.\n"},
      {{"γύρος/Γύρος 15.rep", "γύρος/Γύρος 13.rep"}, "Cannot open file γύρος/Γύρος 13.rep.\n"},
      {{"第十五回合/第16回合.rep", "第十五回合/第14回合.rep"},
       "Cannot open file 第十五回合/第16回合.rep.\n"},
      {{"第十六回合/第16回合.rep", "第十五回合/第14回合.rep"},
       "Cannot open file 第十六回合/第16回合.rep.\n"},
      {{"γύρος/Γύρος 14.rep", "ход 15/Ход 15.rep"},
       "File ход 15/Ход 15.rep is newer. You must switch arguments.\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args[0] + " " + c.args[1]);
    test::TempDir dir;
    test::writeFile(dir.file("rating.ini"), test::readFile(source + "rating.ini"));
    for (const auto& [name, bytes] : reports) {
      // Only the part before '/' is created; create_directory does nothing for a folder that
      // already exists, so the second report of each folder reuses it.
      std::filesystem::create_directory(test::pathOf(dir.file(name.substr(0, name.find('/')))));
      test::writeFile(dir.file(name), bytes);
    }
    test::writeFile(dir.file("rating.txt"), kSentinel);
    test::ProgramResult r = test::runProgram(dir.path, c.args);
    EXPECT_EQ(r.out, c.message);
    EXPECT_EQ(r.exitStatus, c.message.empty() ? 0 : 1);
    EXPECT_EQ(test::readFile(dir.file("rating.txt")), c.message.empty() ? table : kSentinel);
    // rating.ini, rating.txt and the three folders.
    EXPECT_EQ(test::listDirectory(dir.path).size(), 5u);  // no stray file
  }
}

TEST_F(EndToEndOneGame, AReadOnlyRatingTxtIsLeftAlone) {
#ifndef _WIN32
  if (::geteuid() == 0) GTEST_SKIP() << "root may write a read-only file; CI runs this as nobody";
#endif
  test::writeFile(dir.file("rating.txt"), kSentinel);
  namespace fs = std::filesystem;
  // Removes write permission for owner, group and others.
  fs::permissions(dir.file("rating.txt"),
                  fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                  fs::perm_options::remove);
  test::ProgramResult r = test::runProgram(dir.path, {"n.rep", "o.rep"});
  // Owner write permission is given back right after the run, before any check.
  fs::permissions(dir.file("rating.txt"), fs::perms::owner_write, fs::perm_options::add);
  EXPECT_EQ(r.out, "Cannot open output file.\n");
  EXPECT_EQ(r.exitStatus, 1);
  EXPECT_EQ(test::readFile(dir.file("rating.txt")), kSentinel);
  // rating.ini, n.rep, o.rep and rating.txt; no new table appeared beside the old one.
  EXPECT_EQ(test::listDirectory(dir.path).size(), 4u);
}

#ifdef _WIN32
TEST(EndToEnd, ARatingTxtHeldByAnotherProgramIsWaitedForAboutASecond) {
  // A virus scanner holds every new or changed file for a moment; an editor
  // or a viewer may hold rating.txt open. A holder that shares only reading
  // stops the check that rating.txt may be written; one that shares
  // everything stops only the move of the new table over it.
  const DWORD sharesAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;
  struct Holder {
    std::string what;
    DWORD share;       // what the holder lets others do meanwhile
    int releaseAfter;  // milliseconds after the run starts; -1: only after it ends
    std::string message;
  } holders[] = {
      {"shares reading, lets go after 200 ms", FILE_SHARE_READ, 200, ""},
      {"shares reading, holds on", FILE_SHARE_READ, -1, "Cannot open output file.\n"},
      {"shares everything, lets go after 200 ms", sharesAll, 200, ""},
      {"shares everything, holds on", sharesAll, -1, "Cannot write output file.\n"},
  };
  const std::string source = kSourceDir + "/examples/worked/";
  const std::string worked = test::readFile(source + "expected-rating.txt");
  for (const Holder& h : holders) {
    SCOPED_TRACE(h.what);
    test::TempDir dir;
    for (const char* name : {"rating.ini", "turn7.rep", "turn8.rep"}) {
      test::writeFile(dir.file(name), test::readFile(source + name));
    }
    test::writeFile(dir.file("rating.txt"), kSentinel);
    // Opens the existing rating.txt for reading and lets others share only what h.share allows,
    // for as long as the handle stays open.
    HANDLE holder = ::CreateFileW(test::pathOf(dir.file("rating.txt")).c_str(), GENERIC_READ,
                                  h.share, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(holder, INVALID_HANDLE_VALUE);
    test::StartedProgram run;
    // Starting without waiting lets the holder let go while the program runs.
    test::startProgram(run, dir.path, {"turn8.rep", "turn7.rep"});
    // A release time of -1 keeps the handle open until the run has ended.
    if (h.releaseAfter >= 0) {
      ::Sleep(static_cast<DWORD>(h.releaseAfter));
      ::CloseHandle(holder);
    }
    test::ProgramResult r = test::waitForProgram(run);
    if (h.releaseAfter < 0) ::CloseHandle(holder);
    EXPECT_EQ(r.out, h.message);
    EXPECT_EQ(r.exitStatus, h.message.empty() ? 0 : 1);
    EXPECT_EQ(test::readFile(dir.file("rating.txt")), h.message.empty() ? worked : kSentinel);
    // rating.ini, two reports and rating.txt.
    EXPECT_EQ(test::listDirectory(dir.path).size(), 4u);  // no stray file
  }
}
#endif

#ifndef _WIN32
TEST_F(EndToEndOneGame, AnUnwritableDirectoryGivesCannotOpenOutputFile) {
  if (::geteuid() == 0) GTEST_SKIP() << "root may write anywhere; CI runs this as nobody";
  // 0500 leaves the owner read and search rights but no write, so no file can be created in the
  // folder.
  ASSERT_EQ(::chmod(dir.path.c_str(), 0500), 0);
  test::ProgramResult r = test::runProgram(dir.path, {"n.rep", "o.rep"});
  ::chmod(dir.path.c_str(), 0700);
  EXPECT_EQ(r.out, "Cannot open output file.\n");
  // Not even an empty rating.txt was created.
  EXPECT_FALSE(test::fileExists(dir.file("rating.txt")));
}

// Why the program cannot be run under an address-space limit in this build,
// or null where it can.
const char* whyNoAddressSpaceLimit() {
#if defined(__SANITIZE_ADDRESS__)
  return "AddressSanitizer cannot run under an address-space limit";
#elif defined(RATING_EMULATOR)
  return "the limit would hold the emulator, not the program";
#else
  return nullptr;
#endif
}

TEST(EndToEnd, RunningOutOfMemoryGivesOneMessageAndChangesNothing) {
  if (const char* why = whyNoAddressSpaceLimit()) GTEST_SKIP() << why;
  std::vector<std::string> rows;
  // 400000 rows, so that the run needs far more than the 32 MiB allowed below.
  for (int i = 0; i < 400000; ++i) rows.push_back("P" + std::to_string(i) + " 1 1 1 1 1 1 1");
  test::TempDir dir;
  test::writeFile(dir.file("rating.ini"), "%N %R %P %p\r\n");
  test::writeFile(dir.file("n.rep"), makeReport("G", 2, rows));
  test::writeFile(dir.file("o.rep"), makeReport("G", 1, rows));
  test::writeFile(dir.file("rating.txt"), kSentinel);
  std::vector<std::string> before = test::listDirectory(dir.path);
  // No file size limit (0) and an address-space limit of 32L << 20 = 33554432 bytes.
  test::ProgramResult r = test::runProgram(dir.path, {"n.rep", "o.rep"}, 0, 32L << 20);
  EXPECT_EQ(r.out, "Not enough memory.\n");
  // The message goes to standard output only; nothing reaches standard error.
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(r.exitStatus, 1);
  EXPECT_EQ(test::listDirectory(dir.path), before);
  EXPECT_EQ(test::readFile(dir.file("rating.txt")), kSentinel);
}

TEST_F(EndToEndOneGame, TheFolderIsSyncedAfterTheRename) {
  // Until the folder is synced, a power cut may bring the old table back.
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "LeakSanitizer cannot run under a tracer";
#endif
  const std::string strace = "/usr/bin/strace";
  if (!test::fileExists(strace)) GTEST_SKIP() << "needs strace";
  test::writeFile(dir.file("rating.txt"), kSentinel);
  std::string log = dir.file("trace.log");
  // The program runs under strace: -f follows child processes, -qq quiets strace's own messages,
  // -o writes the trace to log, and -e traces only the rename calls and the syncs.
  test::ProgramResult r = test::runProgram(
      dir.path, {"n.rep", "o.rep"}, 0, 0,
      {strace, "-f", "-qq", "-o", log, "-e", "trace=rename,renameat,renameat2,fsync,fdatasync"});
  ASSERT_EQ(r.exitStatus, 0) << r.out << r.err;
  std::string trace = test::readFile(log);
  // The first successful rename whose target ends in rating.txt.
  std::size_t rename = trace.find("rating.txt\") = 0");
  ASSERT_NE(rename, std::string::npos) << trace;
  // "fsync(" is searched only after the rename; "fdatasync(" does not contain it, so only an fsync
  // call satisfies the check.
  EXPECT_NE(trace.find("fsync(", rename), std::string::npos) << trace;
}

TEST_F(EndToEndOneGame, ReportsMayComeFromPipes) {
  // The reference table, made from the two regular files.
  test::ProgramResult fromFiles = test::runProgram(dir.path, {"n.rep", "o.rep"});
  std::string expected = test::readFile(dir.file("rating.txt"));
  ::unlink(dir.file("rating.txt").c_str());
  ASSERT_EQ(::mkfifo(dir.file("n.fifo").c_str(), 0600), 0);
  // The feeder's open for writing blocks until the program opens the FIFO for reading, and then it
  // writes n.rep's bytes through it.
  pid_t feeder = ::fork();
  if (feeder == 0) {
    std::string bytes = test::readFile(dir.file("n.rep"));
    FILE* f = std::fopen(dir.file("n.fifo").c_str(), "wb");
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
    ::_exit(0);
  }
  test::ProgramResult fromPipe = test::runProgram(dir.path, {"n.fifo", "o.rep"});
  ::waitpid(feeder, nullptr, 0);
  EXPECT_EQ(fromPipe.exitStatus, 0);
  EXPECT_EQ(test::readFile(dir.file("rating.txt")), expected);
}

TEST(EndToEnd, EveryAddressSpaceLimitGivesTheMessageOrTheTable) {
  // Between the least memory the program starts with and the least that a
  // run needs, every limit, a few KiB apart, must end in "Not enough
  // memory.", even where too little is left to throw an exception.
  if (const char* why = whyNoAddressSpaceLimit()) GTEST_SKIP() << why;
  struct Case {
    std::string what;
    std::string ini, later, earlier;
    long stepKiB;
  };
  // Later rows are P0 to P9999; earlier rows keep P0 to P7999 and rename the rest to P18000 to
  // P19999, so 8000 players are in both reports and 2000 in only one each.
  std::vector<std::string> later, earlier;
  for (int i = 0; i < 10000; ++i) {
    // For i = 100 the values are "  3  2  3  4  100  6  7".
    std::string values =
        "  " + std::to_string(i % 97) + "  2  3  4  " + std::to_string(i) + "  6  7";
    later.push_back("P" + std::to_string(i) + values);
    earlier.push_back("P" + std::to_string(i < 8000 ? i : i + 10000) + values);
  }
  const std::string worked = kSourceDir + "/examples/worked/";
  // The larger run uses a coarser step, 8 KiB against 4, so the scan over its wider range needs
  // fewer runs.
  const Case cases[] = {
      {"the worked example", test::readFile(worked + "rating.ini"),
       test::readFile(worked + "turn8.rep"), test::readFile(worked + "turn7.rep"), 4},
      {"10,000 players", "%N %R %P %p %T(%t)\r\n", makeReport("G", 2, later),
       makeReport("G", 1, earlier), 8},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    test::TempDir dir;
    test::writeFile(dir.file("rating.ini"), c.ini);
    test::writeFile(dir.file("n.rep"), c.later);
    test::writeFile(dir.file("o.rep"), c.earlier);
    test::writeFile(dir.file("rating.txt"), kSentinel);
    const std::vector<std::string> before = test::listDirectory(dir.path);
    // The sentinel is rewritten before every run, so one run's table cannot spoil the next run's
    // check; the limit is given in KiB and passed in bytes.
    auto runUnder = [&](long kib, const std::vector<std::string>& arguments) {
      test::writeFile(dir.file("rating.txt"), kSentinel);
      return test::runProgram(dir.path, arguments, 0, kib * 1024);
    };
    // The least limit at which `works` holds, by bisection up to 1 GiB.
    auto least = [](long low, auto works) {
      // The upper bound of 1 << 20 KiB, 1 GiB, is taken to work and low to fail; each step halves
      // the gap until the two are 1 KiB apart, so a search from 0 needs 20 runs, and high is then
      // the least working limit.
      long high = 1L << 20;
      while (high - low > 1) {
        long middle = (low + high) / 2;
        (works(middle) ? high : low) = middle;
      }
      return high;
    };
    // The least limit at which a run with no arguments gets as far as the banner and exit status
    // 2.
    long starts = least(0, [&](long kib) { return runUnder(kib, {}).exitStatus == 2; });
    // A full run needs at least what the banner run needs, so the search starts there.
    long succeeds = least(starts, [&](long kib) {
      return runUnder(kib, {"n.rep", "o.rep"}).exitStatus == 0;
    });
    ASSERT_LT(starts, succeeds);
    // Every limit from starts up to succeeds - 1 in steps of stepKiB: for starts 2000 and succeeds
    // 2100 at 8 KiB that is 13 runs, 2000 to 2096.
    for (long kib = starts; kib < succeeds; kib += c.stepKiB) {
      test::ProgramResult r = runUnder(kib, {"n.rep", "o.rep"});
      // Each run must fail with exactly the memory message, exit 1, no stray file and the sentinel
      // intact.
      bool clean = r.out == "Not enough memory.\n" && r.err.empty() && r.exitStatus == 1 &&
                   test::listDirectory(dir.path) == before &&
                   test::readFile(dir.file("rating.txt")) == kSentinel;
      ASSERT_TRUE(clean) << "limit " << kib << " KiB (" << starts << " to " << succeeds
                         << "): exit " << r.exitStatus << ", out \"" << r.out << "\", err \""
                         << r.err << "\"";
    }
  }
}

// Runs the program with standard output and error on a pipe that nobody
// reads any more, SIGPIPE at its default action; returns how it ended.
int runIntoAClosedPipe(const std::string& directory, const std::vector<std::string>& arguments) {
  int ends[2];
  // -1 for any failure in setting up the run itself.
  if (::pipe(ends) != 0) return -1;
  pid_t child = ::fork();
  if (child == 0) {
    ::close(ends[0]);  // the reader is gone before anything is written
    ::signal(SIGPIPE, SIG_DFL);
    // 126 if the child cannot redirect both streams or enter the folder; 127 below if the program
    // cannot be started.
    if (::dup2(ends[1], 1) < 0 || ::dup2(ends[1], 2) < 0 || ::chdir(directory.c_str()) != 0) {
      ::_exit(126);
    }
    std::vector<std::string> words = {RATING_BINARY};
    words.insert(words.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    // std::string::data() gives a non-const pointer, as execv needs.
    for (std::string& w : words) argv.push_back(w.data());
    argv.push_back(nullptr);
    ::execv(argv[0], argv.data());
    ::_exit(127);
  }
  ::close(ends[0]);
  ::close(ends[1]);
  int status = 0;
  // -1 if the fork or the wait fails.
  if (child < 0 || ::waitpid(child, &status, 0) != child) return -1;
  // A normal exit gives its status; death by a signal gives 128 plus the signal number, as shells
  // report it.
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

TEST(EndToEnd, AClosedStandardOutputLeavesTheExitStatusAsItWas) {
#ifdef RATING_EMULATOR
  GTEST_SKIP() << "the emulator, not the program, would meet the closed pipe";
#endif
  test::TempDir dir;
  test::writeFile(dir.file("rating.ini"), "%N %R\r\n");
  test::writeFile(dir.file("n.rep"), makeReport("G", 2, {"Ann  1  1  1  1  1  1  1"}));
  test::writeFile(dir.file("o.rep"), makeReport("G", 1, {"Ann  1  1  1  1  1  1  1"}));
  struct Case {
    std::vector<std::string> arguments;
    int want;
  };
  // Each case writes something, or nothing, into the closed pipe, yet must end with the exit
  // status of an ordinary run rather than by SIGPIPE.
  const Case cases[] = {
      {{}, 2},                      // the banner
      {{"nosuch1", "nosuch2"}, 1},  // a stop and its message
      {{"n.rep", "o.rep"}, 0},      // a table, and nothing to say
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.want);
    EXPECT_EQ(runIntoAClosedPipe(dir.path, c.arguments), c.want);
  }
}

TEST(EndToEnd, ASignalIgnoredAtStartStaysIgnored) {
  // A run started under nohup must not end by SIGHUP, nor one that ignores
  // SIGUSR1 by that: the signal is sent over and over until the run ends.
#ifdef RATING_EMULATOR
  GTEST_SKIP() << "the emulator, not the program, would take the signals";
#endif
  std::vector<std::string> rows;
  // 100000 rows, so that the run lasts long enough to receive many signals.
  for (int i = 0; i < 100000; ++i)
    rows.push_back("P" + std::to_string(i) + "  1  2  3  4  5  6  7");
  test::TempDir dir;
  test::writeFile(dir.file("rating.ini"), "%N %R %P %p\r\n");
  test::writeFile(dir.file("n.rep"), makeReport("G", 2, rows));
  test::writeFile(dir.file("o.rep"), makeReport("G", 1, rows));
  for (int signal : {SIGHUP, SIGUSR1}) {
    SCOPED_TRACE(::strsignal(signal));
    ::unlink(dir.file("rating.txt").c_str());
    // Ignored from before the fork, so that no signal finds the child
    // without it.
    struct sigaction ignore {
    }, previous;
    // sigaction is given a handler of SIG_IGN, so the signal is set to be ignored.
    ignore.sa_handler = SIG_IGN;
    ::sigaction(signal, &ignore, &previous);
    // The parent restores its own disposition right after the fork; the child starts life with the
    // signal ignored.
    pid_t child = ::fork();
    ::sigaction(signal, &previous, nullptr);
    ASSERT_GE(child, 0);
    if (child == 0) {
      ::sigaction(signal, &ignore, nullptr);
      if (::chdir(dir.path.c_str()) != 0) ::_exit(126);
      ::execl(RATING_BINARY, RATING_BINARY, "n.rep", "o.rep", static_cast<char*>(nullptr));
      ::_exit(127);
    }
    int status = 0;
    int sent = 0;
    // WNOHANG returns 0 while the child still runs, so the signal is sent about every millisecond
    // until the run ends; sent is reported if the check fails.
    while (::waitpid(child, &status, WNOHANG) == 0) {
      ::kill(child, signal);
      ++sent;
      ::usleep(1000);
    }
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status << " after " << sent;
    // The run ended by finishing its work: a non-empty table was written.
    EXPECT_GT(test::readFile(dir.file("rating.txt")).size(), 0u);
  }
}

#endif

}  // namespace
}  // namespace rating
