/*
 * Drives the report reader through its steps in order: game id and turn from the first line, then
 * the player count, the status table heading and the rows. Texts are built in memory with CRLF
 * line ends. The readReport helper stops at the first step that does not return ok and records
 * which step it was, so each test sees how far a text got and what the report held by then.
 */
#include "report/report_reader.h"

#include <gtest/gtest.h>

#include "test_util.h"

namespace rating {
namespace {

using test::crlf;

// Which step stopped the reading, if any.
enum class Stop { none, gameId, turn, playerCount, table, rows };

// stop stays none when every step succeeded. status holds the last step's result, and report keeps
// whatever the steps filled before stopping.
template <typename Report>
struct Reading {
  Stop stop = Stop::none;
  ReportStatus status = ReportStatus::ok;
  Report report;
};

// Every step reads from the same LineReader and LineBuffer, so each starts where the previous one
// left off and the order of calls is fixed. Report is LaterReport by default; EarlierReport is
// read the same way.
template <typename Report = LaterReport>
Reading<Report> readReport(const std::string& text) {
  LineReader lines;
  openMemoryLineReader(text, lines);
  LineBuffer line;
  ReportReader reader{&lines, &line, {}};
  Reading<Report> r;
  auto failed = [&](ReportStatus s, Stop at) {
    r.status = s;
    if (s != ReportStatus::ok) r.stop = at;
    return s != ReportStatus::ok;
  };
  if (failed(readGameId(reader, r.report), Stop::gameId)) return r;
  if (failed(readTurn(reader, r.report), Stop::turn)) return r;
  if (failed(readPlayerCount(reader, r.report), Stop::playerCount)) return r;
  if (failed(skipToStatusTable(reader), Stop::table)) return r;
  failed(readPlayerRows(reader, r.report), Stop::rows);
  return r;
}

// This is the shortest rest of a report that every step accepts: two free lines, a count of 1, the
// heading, the two lines after it and one full row.
const std::string kRest =
    crlf({"l2", "l3", "Players: 1", "Status of Players", "h1", "h2", "Ann  1  1  1  1  1  1  1"});

TEST(ReportReader, ReadsTheFirstLine) {
  // The id is taken after "Trevix VANT" plus one skipped byte, up to the next space, so "VANTX42"
  // gives "42" and a double space gives an empty id. "Turn " must follow on the same line with
  // exact case and spacing. A non-number gives 0, and an overlong number saturates.
  struct Case {
    std::string firstLine;
    Stop stop;
    std::string gameId;
    std::int32_t turn;
  } cases[] = {
      {"Trevix VANT G17 Turn 8", Stop::none, "G17", 8},
      {"Report: Trevix VANT G17 Northern, Turn 8", Stop::none, "G17", 8},
      {"Trevix VANTX42 Turn 3", Stop::none, "42", 3},
      {"Trevix VANT  Turn 3", Stop::none, "", 3},
      {"Trevix VANT G\t17 x Turn 3", Stop::none, "G\t17", 3},
      {"Trevix VANT G17 Turn -3", Stop::none, "G17", -3},
      {"Trevix VANT G17 Turn x", Stop::none, "G17", 0},
      {"Trevix VANT G17 Turn 99999999999", Stop::none, "G17", 2147483647},
      {"Turn 8 Trevix VANT G17", Stop::turn, "G17", 0},
      {"Trevix VANT G17 Turn: 8", Stop::turn, "G17", 0},
      {"Trevix VANT G17 turn 8", Stop::turn, "G17", 0},
      {"Trevix VANT G17", Stop::turn, "G17", 0},
      {"Trevix VANT", Stop::turn, "", 0},
      {"Trevix VANT ", Stop::turn, "", 0},
      {"trevix vant G17 Turn 8", Stop::gameId, "", 0},
      {"", Stop::gameId, "", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.firstLine);
    Reading r = readReport(crlf({c.firstLine}) + kRest);
    EXPECT_EQ(r.stop, c.stop);
    EXPECT_EQ(r.report.gameId, c.gameId);
    EXPECT_EQ(r.report.turn, c.turn);
  }
  EXPECT_EQ(readReport("").stop, Stop::gameId);
  // The marker is sought on the first line only.
  EXPECT_EQ(readReport(crlf({"x", "Trevix VANT G1 Turn 1"})).stop, Stop::gameId);
}

TEST(ReportReader, FindsThePlayerCount) {
  const std::string first = "Trevix VANT G Turn 2\r\n";
  const std::string table = crlf({"Status of Players", "h1", "h2"});
  // In these cases a later "Players:" line overrides an earlier one, and the marker need not start
  // its line. A line without the colon, no such line, or a negative count fails; the negative
  // value is still stored.
  struct Case {
    std::vector<std::string> lines;  // from line 2 on, up to the table
    Stop stop;
    std::int32_t playerCount;
  } cases[] = {
      {{"a", "b", "Players: 0"}, Stop::none, 0},
      {{"", "", "", "", "Players: 0"}, Stop::none, 0},
      {{"Players: 9", "Players: 9", "x Players: 0"}, Stop::none, 0},
      {{"a", "b", "Players:0", "Players:x"}, Stop::none, 0},  // the byte after ':' is skipped
      {{"a", "b", "Players:"}, Stop::none, 0},
      {{"a", "b", "   "}, Stop::playerCount, 0},
      {{"a", "b", "Players -1"}, Stop::playerCount, 0},
      {{"a", "b", "Players: -1"}, Stop::playerCount, -1},
      {{"a"}, Stop::playerCount, 0},
      {{"a", "b", "", ""}, Stop::playerCount, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.lines));
    Reading r = readReport(first + crlf(c.lines) + table);
    EXPECT_EQ(r.stop, c.stop);
    EXPECT_EQ(r.report.playerCount, c.playerCount);
  }
  // Glued to its count, the first digit is the skipped byte.
  EXPECT_EQ(
      readReport(first + crlf({"a", "b", "Players:25"}) + table + crlf({"1", "2", "3", "4", "5"}))
          .report.playerCount,
      5);
}

// The heading may carry trailing text. The two lines after it are passed over even when they are
// full rows, and only playerCount rows are read, so "Cid" is left unread.
TEST(ReportReader, ReadsRowsAfterTheTwoLinesThatFollowTheHeading) {
  std::string text = crlf({"Trevix VANT G Turn 2", "", "", "Players: 2", "Status of Players x",
                           "Ghost  9  9  9  9  9  9  9", "Ghost  9  9  9  9  9  9  9",
                           "Ann  1  2  3  4  5  6  7", "Bob  1  1  1  1  1  1  1", "Cid"});
  Reading r = readReport(text);
  ASSERT_EQ(r.stop, Stop::none);
  ASSERT_EQ(r.report.rowCount(), 2u);
  ASSERT_EQ(r.report.players.size(), 2u);
  EXPECT_EQ(nameAt(r.report.names, 0), "Ann");
  EXPECT_EQ(r.report.players[0].column1, 1.0f);
  EXPECT_EQ(r.report.players[0].column6, 6.0f);
  EXPECT_EQ(r.report.players[0].column7, 7);
  EXPECT_EQ(nameAt(r.report.names, 1), "Bob");
  // A nonzero rating shows that computeDerivedValues ran on each row as it was stored.
  EXPECT_NE(r.report.ratings[1], 0.0f);  // derived values are set
}

TEST(ReportReader, AnEarlierReportKeepsWhatItsChangesAreTakenAgainst) {
  std::string text = crlf({"Trevix VANT G Turn 2", "", "", "Players: 2", "Status of Players x",
                           "h1", "h2", "Ann  1  2  3.1  4  5  6  7", "Bob  1  1  1  1  1  1  1"});
  // The same text is read into an EarlierReport, which stores columnSum, the sum of columns 1 to
  // 4.
  Reading r = readReport<EarlierReport>(text);
  ASSERT_EQ(r.stop, Stop::none);
  ASSERT_EQ(r.report.players.size(), 2u);
  EXPECT_EQ(nameAt(r.report.names, 0), "Ann");
  EXPECT_EQ(r.report.players[0].column5, 5.0f);
  EXPECT_EQ(r.report.players[0].column6, 6.0f);
  EXPECT_EQ(r.report.players[0].columnSum, 10.1f);  // 1 + 2 + 3.1 + 4, rounded once
  EXPECT_EQ(r.report.players[0].column7, 7);
  PlayerRecord ann = parsePlayerRow("Ann  1  2  3.1  4  5  6  7");
  computeDerivedValues(ann);
  EXPECT_EQ(r.report.ratings[0], ann.rating);
}

// Every failing step gives notReport, so a missing header line or too few rows is as fatal as a
// missing heading. Rows holding only a name still count.
TEST(ReportReader, AReportThatEndsEarlyIsNotAReport) {
  const std::string head = crlf({"Trevix VANT G Turn 2", "", "", "Players: 3"});
  struct Case {
    std::string rest;
    Stop stop;
  } cases[] = {
      {crlf({"no heading here"}), Stop::table},
      {crlf({"Status of Players", "h1"}), Stop::table},
      {crlf({"Status of Players", "h1", "h2", "A 1 1 1 1 1 1 1", "B 1 1 1 1 1 1 1"}), Stop::rows},
      {crlf({"Status of Players", "h1", "h2", "A", "B", "C"}), Stop::none},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rest);
    Reading r = readReport(head + c.rest);
    EXPECT_EQ(r.stop, c.stop);
    EXPECT_EQ(r.status, c.stop == Stop::none ? ReportStatus::ok : ReportStatus::notReport);
  }
}

// Three rows against a claim of two billion fail at the rows step, and the capacity bound shows
// the lists were not sized from the claim.
TEST(ReportReader, AHugeClaimedCountAllocatesOnlyForRowsSeen) {
  Reading r = readReport(crlf({"Trevix VANT G Turn 2", "", "", "Players: 2000000000",
                               "Status of Players", "h1", "h2", "A", "B", "C"}));
  EXPECT_EQ(r.stop, Stop::rows);
  EXPECT_LE(r.report.players.capacity(), 4096u);
  EXPECT_LE(r.report.ratings.capacity(), 4096u);
}

// The cases expect room to be set aside once, from the bytes left unread. Rows no shorter than "A
// 1 1 1 1 1 1 1" leave room for all 300, so capacity equals size. Three hundred one-letter rows
// are fewer bytes than that, so less room is set aside and the lists grow past it.
TEST(ReportReader, RoomForRowsIsSetAsideOnceFromTheBytesLeft) {
  struct Case {
    std::string row;
    int count;
    bool sizedOnce;  // whether the room set aside held every row
  } cases[] = {
      {"Ann  1  2  3  4  5  6  7", 300, true},
      {"A 1 1 1 1 1 1 1", 300, true},  // the shortest row that has all its values
      {"A", 300, false},               // rows shorter than foretold: the lists grow
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.row);
    std::vector<std::string> lines = {
        "Trevix VANT G Turn 2", "",   "",  "Players: " + std::to_string(c.count),
        "Status of Players",    "h1", "h2"};
    lines.insert(lines.end(), static_cast<std::size_t>(c.count), c.row);
    Reading r = readReport(crlf(lines));
    ASSERT_EQ(r.stop, Stop::none);
    ASSERT_EQ(r.report.rowCount(), static_cast<std::size_t>(c.count));
    EXPECT_EQ(r.report.players.capacity() == r.report.players.size(), c.sizedOnce);
    EXPECT_EQ(r.report.ratings.capacity() == r.report.ratings.size(), c.sizedOnce);
  }
}

}  // namespace
}  // namespace rating
