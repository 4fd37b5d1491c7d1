#include "output/column_widths.h"

#include <gtest/gtest.h>

#include "test_util.h"

#include "standings/ranking.h"

namespace rating {
namespace {

PlayerRecord record(const std::string& name, float column5, std::int32_t column7 = 1) {
  PlayerRecord r;
  r.name = test::lastingName(name);
  r.column5 = column5;
  r.column7 = column7;
  return r;
}

TEST(ColumnWidths, StartValuesAndPlaceWidth) {
  ColumnWidths w;
  EXPECT_EQ(w.nameWidth, 0);
  EXPECT_EQ(w.column5ChangeWidth, 2);
  EXPECT_EQ(w.column7ChangeWidth, 1);
  struct Case {
    std::int32_t count;
    int want;
  } cases[] = {{0, 1}, {9, 1}, {10, 2}, {99, 2}, {100, 3}, {1000, 3}, {-5, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.count);
    measurePlayerCount(w, c.count);
    EXPECT_EQ(w.placeWidth, c.want);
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
    ColumnWidths w;
    measurePlayer(w, record("x", c.column5));
    EXPECT_EQ(w.column5Width, c.width);
    EXPECT_EQ(w.column5ChangeWidth, c.width + 1);
  }
}

TEST(ColumnWidths, LargestValueDecidesAndWidthsNeverShrink) {
  ColumnWidths w;
  PlayerRecord wide = record("Altair", 12345.0f, 150);
  wide.column1 = 150.0f;
  measurePlayer(w, wide);
  PlayerRecord narrow = record("Vega", 7.0f, 50);
  narrow.column1 = 9.0f;
  measurePlayer(w, narrow);
  EXPECT_EQ(w.nameWidth, 6);
  EXPECT_EQ(w.column1Width, 2);
  EXPECT_EQ(w.column5Width, 5);
  EXPECT_EQ(w.column5ChangeWidth, 6);
  EXPECT_EQ(w.column7Width, 3);
  EXPECT_EQ(w.column7ChangeWidth, 3);
  ColumnWidths negative;
  measurePlayer(negative, record("n", 0, -1));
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
               // A fall to a negative value is missed by the unsigned comparison;
               // fitting the columns to the table widens it later.
               {-3, 2, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.before << " -> " << c.now);
    ColumnWidths w;
    std::vector<PlayerRecord> now = {record("A", 0, c.now), record("B", 0, 0)};
    std::vector<PlayerRecord> before = {record("A", 0, c.before), record("A", 0, c.now),
                                        record("C", 0, -999)};
    measureColumn7Changes(w, now, before, pairByName(now, before).namesake);
    EXPECT_EQ(w.column7ChangeWidth, c.want);
  }
}

TEST(ColumnWidths, FittingWidensOnlyWhatWouldBeCut) {
  TurnReport now;
  now.playerCount = 9;
  for (int i = 0; i < 9; ++i) now.players.push_back(record("P" + std::to_string(i), 5, 1));
  now.players[0].column5 = 1234567.0f;
  now.players[0].column1 = 4.0f;
  TurnReport before;
  before.playerCount = 2;
  before.players = {record("LongDepartedName", 9999999.0f, 5), record("P0", 5, 1)};
  ColumnWidths w;
  measurePlayerCount(w, now.playerCount);
  for (const PlayerRecord& r : now.players) measurePlayer(w, r);
  rankPlayers(now.players);
  rankPlayers(before.players);
  fitColumnsToTable(w, "%N %n %R %P %p %D %T %t %% %x", compareStandings(now, before));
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
