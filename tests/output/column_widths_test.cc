#include "output/column_widths.h"

#include <gtest/gtest.h>

#include <string_view>
#include <utility>

#include "standings/ranking.h"
#include "standings/table_helpers.h"
#include "test_util.h"

namespace rating {
namespace {

// Names are literals, which outlive any record that refers to them.
PlayerRecord record(std::string_view name, float column5, std::int32_t column7 = 1) {
  PlayerRecord r;
  r.name = test::lastingName(name);
  r.column5 = column5;
  r.column7 = column7;
  return r;
}

// The widths the run gathers for two reports in file order, with
// `lineTemplate`: paired, ranked, compared, then measured.
ColumnWidths widthsOf(TurnReport now, TurnReport before, const LineTemplate& lineTemplate = "") {
  StandingsTable table = test::rankAndCompare(now, before);
  return measureColumns(table, lineTemplate);
}

TurnReport reportOf(std::vector<PlayerRecord> players, std::int32_t playerCount = -1) {
  TurnReport report;
  report.playerCount = playerCount < 0 ? static_cast<std::int32_t>(players.size()) : playerCount;
  report.players = std::move(players);
  return report;
}

TEST(ColumnWidths, StartValuesAndPlaceWidth) {
  ColumnWidths w = widthsOf({}, {});
  EXPECT_EQ(w.nameWidth, 0);
  EXPECT_EQ(w.column1Width, 1);
  EXPECT_EQ(w.column5Width, 1);
  EXPECT_EQ(w.column5ChangeWidth, 2);
  EXPECT_EQ(w.column7Width, 1);
  EXPECT_EQ(w.column7ChangeWidth, 1);
  struct Case {
    std::int32_t count;
    int want;
  } cases[] = {{0, 1}, {9, 1}, {10, 2}, {99, 2}, {100, 3}, {1000, 3}, {-5, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.count);
    TurnReport now;
    now.playerCount = c.count;
    EXPECT_EQ(widthsOf(std::move(now), {}).placeWidth, c.want);
  }
}

TEST(ColumnWidths, DigitClassesAreStrictOnTheReal) {
  struct Case {
    float column5;
    int width;
  } cases[] = {{9.0f, 1},   {9.5f, 2},     {-500.0f, 1},  {0.0f, 1},       {99.0f, 2},
               {999.5f, 4}, {99999.0f, 5}, {99999.5f, 6}, {1234567.0f, 6}, {12345.0f, 5}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.column5);
    ColumnWidths w = widthsOf(reportOf({record("x", c.column5)}), {});
    EXPECT_EQ(w.column5Width, c.width);
    EXPECT_EQ(w.column5ChangeWidth, c.width + 1);
  }
}

TEST(ColumnWidths, LargestValueDecidesAndWidthsNeverShrink) {
  PlayerRecord wide = record("Altair", 12345.0f, 150);
  wide.column1 = 150.0f;
  PlayerRecord narrow = record("Vega", 7.0f, 50);
  narrow.column1 = 9.0f;
  // Later players without a namesake get no line, and still count.
  ColumnWidths w = widthsOf(reportOf({wide, narrow}), reportOf({record("Other", 1)}));
  EXPECT_EQ(w.nameWidth, 6);
  EXPECT_EQ(w.column1Width, 2);
  EXPECT_EQ(w.column5Width, 5);
  EXPECT_EQ(w.column5ChangeWidth, 6);
  EXPECT_EQ(w.column7Width, 3);
  EXPECT_EQ(w.column7ChangeWidth, 3);
  ColumnWidths negative = widthsOf(reportOf({record("n", 0, -1)}), {});
  EXPECT_EQ(negative.column7Width, 3);  // counted as a large unsigned value
}

TEST(ColumnWidths, Column7ChangesOfContinuingPlayers) {
  struct Case {
    std::int32_t now, before;
    int want;
  } cases[] = {{5, 120, 4},
               {5, 8, 2},
               {8, 5, 1},
               {50, 5, 2},
               {7, 7, 1},
               // A negative later value gives column7 its widest class, 3. The
               // change of -3 from 2 is of class 1 (the unsigned comparison
               // misses the fall), so the width stays 3; from -3 to -200 the
               // unsigned comparison sees the fall and adds the sign.
               {-3, 2, 3},
               {-200, -3, 4}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.before << " -> " << c.now);
    // The earlier report has two A's. The first in file order counts here,
    // though the ranking (equal ratings: reverse file order) pairs the line
    // of A with the second.
    TurnReport now = reportOf({record("A", 0, c.now), record("B", 0, 0)});
    TurnReport before =
        reportOf({record("A", 0, c.before), record("A", 0, c.now), record("C", 0, -999)});
    EXPECT_EQ(widthsOf(std::move(now), std::move(before)).column7ChangeWidth, c.want);
  }
}

TEST(ColumnWidths, FittingWidensOnlyWhatWouldBeCut) {
  TurnReport now;
  now.playerCount = 9;
  for (const char* name : {"P0", "P1", "P2", "P3", "P4", "P5", "P6", "P7", "P8"}) {
    now.players.push_back(record(name, 5, 1));
  }
  now.players[0].column5 = 1234567.0f;
  now.players[0].column1 = 4.0f;
  TurnReport before;
  before.playerCount = 2;
  before.players = {record("LongDepartedName", 9999999.0f, 5), record("P0", 5, 1)};
  ColumnWidths w = widthsOf(std::move(now), std::move(before), "%N %n %R %P %p %D %T %t %% %x");
  EXPECT_EQ(w.placeWidth, 2);          // the departed place 10
  EXPECT_EQ(w.nameWidth, 16);          // the departed name
  EXPECT_EQ(w.column5Width, 7);        // 1234567
  EXPECT_EQ(w.column5ChangeWidth, 8);  // -9999999
  EXPECT_EQ(w.column1Width, 1);
  EXPECT_EQ(w.columnSumWidth, 4);
  EXPECT_EQ(w.columnSumChangeWidth, 3);
  EXPECT_EQ(w.weightedChangeWidth, 2);  // %l is not in the template
}

}  // namespace
}  // namespace rating
