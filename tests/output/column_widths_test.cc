#include "output/column_widths.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "standings/table_helpers.h"
#include "test_util.h"

namespace rating {
namespace {

// A row with these values, its derived values worked out.
PlayerRecord record(std::string_view name, float column5, std::int32_t column7 = 1,
                    float column1 = 0) {
  PlayerRecord r;
  r.name = name;
  r.column1 = column1;
  r.column5 = column5;
  r.column7 = column7;
  computeDerivedValues(r);
  return r;
}

// The widths the run gathers for two reports, with `lineTemplate`: the table
// built, then measured.
ColumnWidths widthsOf(const std::vector<PlayerRecord>& now, const std::vector<PlayerRecord>& before,
                      const LineTemplate& lineTemplate = "", std::int32_t newPlayerCount = -1) {
  LaterReport newReport = test::reportOfRecords<LaterReport>(now, newPlayerCount);
  EarlierReport oldReport = test::reportOfRecords<EarlierReport>(before);
  return measureColumns(buildStandings(newReport, oldReport, test::kPinnedKey), lineTemplate);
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
    EXPECT_EQ(widthsOf({}, {}, "", c.count).placeWidth, c.want);
  }
}

TEST(ColumnWidths, DigitClassesAreStrictOnTheReal) {
  // The value is given to column1 .. column5 alike; column1 .. column4 have
  // only the classes 1 and 2.
  struct Case {
    float value;
    int width, smallWidth;
  } cases[] = {{9.0f, 1, 1},       {9.5f, 2, 2},     {-500.0f, 1, 1},  {0.0f, 1, 1},
               {99.0f, 2, 2},      {999.5f, 4, 2},   {99999.0f, 5, 2}, {99999.5f, 6, 2},
               {1234567.0f, 6, 2}, {12345.0f, 5, 2}, {10.0f, 2, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    PlayerRecord r = record("x", c.value, 1, c.value);
    r.column2 = r.column3 = r.column4 = c.value;
    computeDerivedValues(r);
    ColumnWidths w = widthsOf({r}, {});
    EXPECT_EQ(w.column5Width, c.width);
    EXPECT_EQ(w.column5ChangeWidth, c.width + 1);
    for (int width : {w.column1Width, w.column2Width, w.column3Width, w.column4Width}) {
      EXPECT_EQ(width, c.smallWidth);
    }
  }
}

TEST(ColumnWidths, LargestValueDecidesAndWidthsNeverShrink) {
  PlayerRecord wide = record("Altair", 12345.0f, 150, 150.0f);
  PlayerRecord narrow = record("Vega", 7.0f, 50, 9.0f);
  // Later players without a namesake get no line, and still count.
  ColumnWidths w = widthsOf({wide, narrow}, {record("Other", 1)});
  EXPECT_EQ(w.nameWidth, 6);
  EXPECT_EQ(w.column1Width, 2);
  EXPECT_EQ(w.column5Width, 5);
  EXPECT_EQ(w.column5ChangeWidth, 6);
  EXPECT_EQ(w.column7Width, 3);
  EXPECT_EQ(w.column7ChangeWidth, 3);
  ColumnWidths negative = widthsOf({record("n", 0, -1)}, {});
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
               {-200, -3, 4},
               // Unsigned, -3 lies above 5: the rise counts as a fall and
               // takes a place for the sign.
               {5, -3, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.before << " -> " << c.now);
    // The earlier report has two A's. The first in file order counts here,
    // though the ranking (equal ratings: reverse file order) pairs the line
    // of A with the second.
    std::vector<PlayerRecord> now = {record("A", 0, c.now), record("B", 0, 0)};
    std::vector<PlayerRecord> before = {record("A", 0, c.before), record("A", 0, c.now),
                                        record("C", 0, -999)};
    EXPECT_EQ(widthsOf(now, before).column7ChangeWidth, c.want);
  }
}

TEST(ColumnWidths, FittingWidensOnlyWhatWouldBeCut) {
  std::vector<PlayerRecord> now;
  for (const char* name : {"P0", "P1", "P2", "P3", "P4", "P5", "P6", "P7", "P8"}) {
    now.push_back(record(name, 5, 1));
  }
  now[0] = record("P0", 1234567.0f, 1, 4.0f);
  std::vector<PlayerRecord> before = {record("LongDepartedName", 9999999.0f, 5),
                                      record("P0", 5, 1)};
  ColumnWidths w = widthsOf(now, before, "%N %n %R %P %p %D %T %t %% %x");
  EXPECT_EQ(w.placeWidth, 2);          // the departed place 10
  EXPECT_EQ(w.nameWidth, 16);          // the departed name
  EXPECT_EQ(w.column5Width, 7);        // 1234567
  EXPECT_EQ(w.column5ChangeWidth, 8);  // -9999999
  EXPECT_EQ(w.column1Width, 1);
  EXPECT_EQ(w.columnSumWidth, 4);
  EXPECT_EQ(w.columnSumChangeWidth, 3);
  // %l is not in the template: its width stays one above the later
  // weighted 308641.75, though the departed line's -2499999 would need 8.
  EXPECT_EQ(w.weightedWidth, 6);
  EXPECT_EQ(w.weightedChangeWidth, 7);
}

TEST(ColumnWidths, ColumnSumsWidenToTheirLongestText) {
  // Each later player continues, so every column sum is printed by %T; the
  // width starts at 4.
  struct Case {
    std::vector<std::string> column1;  // the later column1 of each player; the rest is 0
    int want;
  } cases[] = {
      {{"5", "9.96"}, 4},         // "10.0"
      {{"999.96", "-12.25"}, 6},  // "1000.0" beats "-12.2"
      {{"3", "-1000.5"}, 7},      // "-1000.5"
      {{"-0.04", "0"}, 4},        // "-0.0"
      {{"1e39", "12"}, 4},        // "inf" and "12.0"
      {{"-1e39", "123456"}, 8},   // "123456.0" beats "-inf"
      {{"-1e39", "1"}, 4},        // "-inf"
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.column1));
    std::vector<std::string> rows;  // the records' names point into these
    for (std::size_t i = 0; i < c.column1.size(); ++i) {
      rows.push_back("P" + std::to_string(i) + "  " + c.column1[i]);
    }
    std::vector<PlayerRecord> now, before;
    for (const std::string& row : rows) {
      now.push_back(parsePlayerRow(row));
      computeDerivedValues(now.back());
      before.push_back(record(now.back().name, 0));
    }
    EXPECT_EQ(widthsOf(now, before, "%T").columnSumWidth, c.want);
  }
}

}  // namespace
}  // namespace rating
