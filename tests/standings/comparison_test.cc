#include "standings/comparison.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>

#include "report/player_rows.h"
#include "standings/ranking.h"
#include "standings/table_helpers.h"
#include "test_util.h"

namespace rating {
namespace {

LaterReport later(const std::vector<std::string>& rows) {
  return test::reportOfRows<LaterReport>(rows);
}

EarlierReport earlier(const std::vector<std::string>& rows) {
  return test::reportOfRows<EarlierReport>(rows);
}

std::vector<PlayerComparison> allLines(const LaterReport& now, const EarlierReport& before) {
  return test::allLines(buildStandings(now, before, test::kPinnedKey));
}

std::string summary(const std::vector<PlayerComparison>& lines) {
  std::string s;
  for (const PlayerComparison& c : lines) {
    s += std::string(c.name) + ":" + std::to_string(c.newPlace) + "/" + std::to_string(c.oldPlace) +
         (c.departed ? "+ " : " ");
  }
  return s;
}

TEST(Comparison, WorkedExampleLineForLine) {
  LaterReport now = later({"Corvo  1.8  1.5  1.0  1.1  790.0  650.2  12",
                           "Ansel  3.0  2.2  1.8  1.0  1210.5  990.3  19",
                           "Elkin  4.0  3.5  2.0  2.0  1500.0  1300.0  20",
                           "Brisk  4.5  3.0  2.5  2.0  1600.0  1450.0  22"});
  EarlierReport before = earlier({"Ansel  2.6  2.0  1.5  1.0  1105.0  901.8  17",
                                  "Brisk  2.5  1.7  1.3  1.0  610.2  655.0  12",
                                  "Dunmore  2.9  2.1  1.6  1.2  900.7  800.2  15",
                                  "Corvo  1.8  1.5  1.0  1.1  802.0  700.5  13"});
  std::vector<PlayerComparison> lines = allLines(now, before);
  ASSERT_EQ(summary(lines), "Brisk:1/3 Ansel:3/1 Corvo:4/4 Dunmore:5/2+ ");
  struct Want {
    std::int32_t column6, column5, weighted, column7;
    float newSum, oldSum;
  } want[] = {
      {795, 989, 843, 10, 12.0f, 6.5f},
      {88, 105, 92, 2, 8.0f, 7.1f},
      {-50, -12, -40, -1, 5.4f, 5.4f},
      {-800, -900, -825, -15, 0, 0},
  };
  for (std::size_t i = 0; i < lines.size(); ++i) {
    SCOPED_TRACE(lines[i].name);
    EXPECT_EQ(column6Change(lines[i]), want[i].column6);
    EXPECT_EQ(column5Change(lines[i]), want[i].column5);
    EXPECT_EQ(weightedChange(lines[i]), want[i].weighted);
    EXPECT_EQ(column7Change(lines[i]), want[i].column7);
    if (lines[i].departed) continue;
    EXPECT_EQ(newColumnSum(lines[i]), want[i].newSum);
    EXPECT_EQ(lines[i].oldRecord->columnSum, want[i].oldSum);
  }
  EXPECT_EQ(newWeighted(lines[0]), 1487.5f);  // 1450 * 0.75 + 1600 * 0.25
  EXPECT_NEAR(absColumnSumChange(lines[1]), 0.9000001, 1e-7);
  EXPECT_EQ(absColumnSumChange(lines[2]), 0.0);
  EXPECT_EQ(lines[3].newRecord, nullptr);
}

TEST(Comparison, PairingCases) {
  const std::string v = "  1  1  1  1  1  1  1";
  struct Case {
    std::vector<std::string> now, before;
    std::string want;
  } cases[] = {
      // Case differs: no pair; the earlier player departs.
      {{"Ansel" + v}, {"ansel" + v}, "ansel:2/1+ "},
      // Two earlier namesakes: the first in ranked order is paired; the other
      // neither pairs nor departs. Equal ratings rank in reverse row order.
      {{"Kai" + v}, {"Kai  1  1  1  1  1  1  1", "Kai  1  1  1  1  1  1  2"}, "Kai:1/1 "},
      // Two later namesakes both pair with the one earlier record.
      {{"Kai" + v, "Kai  9  9  9  9  9  9  9"}, {"Kai" + v}, "Kai:1/1 Kai:2/1 "},
      // No names in common: every earlier player departs after the count.
      {{"A" + v, "B" + v}, {"C  2  2  2  2  2  2  2", "D" + v}, "C:3/1+ D:4/2+ "},
      // An empty later report: departures start at 1.
      {{}, {"C" + v}, "C:1/1+ "},
      // A later player without a namesake leaves a gap in the places.
      {{"New  9  9  9  9  9  9  9", "Old" + v}, {"Old" + v}, "Old:2/1 "},
      {{"A" + v}, {}, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.want);
    EXPECT_EQ(summary(allLines(later(c.now), earlier(c.before))), c.want);
  }
}

TEST(Comparison, ChangesTruncateTheStoredFloats) {
  LaterReport now = later({"A  1  1  1  1  7.7  3.3  5"});
  EarlierReport before = earlier({"A  1  1  1  1  0.7  0.3  2147483647"});
  PlayerComparison c = allLines(now, before).at(0);
  EXPECT_EQ(column6Change(c), 2);  // 3.3f - 0.3f is just below 3
  EXPECT_EQ(column5Change(c), 6);  // 7.7f - 0.7f is just below 7
  EXPECT_EQ(column7Change(c), 5 - 2147483647);

  EarlierReport gone = earlier({"B  1  1  1  1  1  1  -2147483648"});
  PlayerComparison d = allLines(later({}), gone).at(0);
  EXPECT_EQ(column7Change(d), 2147483647);  // saturated, not wrapped
}

TEST(Comparison, TheTableIsThatOfItsDefinitionOverTheRankedLists) {
  // The players are paired by row before ranking; the table must still be
  // the one the definition gives over the ranked lists, duplicate names on
  // both sides included. The definition is followed literally here: for each
  // later rank the first earlier rank of the same name, then each earlier
  // rank whose name no later record bears.
  std::mt19937 random(5);
  for (int round = 0; round < 200; ++round) {
    SCOPED_TRACE(round);
    auto randomRecords = [&] {
      std::vector<PlayerRecord> records(random() % 12);
      for (PlayerRecord& r : records) {
        r.name = test::lastingName(std::string(1, static_cast<char>('a' + random() % 6)));
        r.rating = static_cast<float>(random() % 4);
        r.column5 = static_cast<float>(random() % 100);
      }
      return records;
    };
    std::vector<PlayerRecord> newRows = randomRecords(), oldRows = randomRecords();
    LaterReport now = test::reportOfRecords<LaterReport>(newRows);
    EarlierReport before = test::reportOfRecords<EarlierReport>(oldRows);
    StandingsTable table = buildStandings(now, before, test::kPinnedKey);
    std::vector<std::uint32_t> newRanked = rankPlayers(now.ratings);
    std::vector<std::uint32_t> oldRanked = rankPlayers(before.ratings);
    ASSERT_EQ(table.newRowAtRank, newRanked);
    ASSERT_EQ(table.oldRowAtRank, oldRanked);
    std::string want;
    std::vector<float> wantColumn5Change;
    auto place = [](std::size_t index) { return std::to_string(index + 1); };
    for (std::size_t p = 0; p < newRanked.size(); ++p) {
      std::string_view name = newRows[newRanked[p]].name;
      for (std::size_t q = 0; q < oldRanked.size(); ++q) {
        if (oldRows[oldRanked[q]].name != name) continue;
        want += std::string(name) + ":" + place(p) + "/" + place(q) + " ";
        wantColumn5Change.push_back(newRows[newRanked[p]].column5 - oldRows[oldRanked[q]].column5);
        break;
      }
    }
    std::size_t departedPlace = newRows.size();
    for (std::size_t q = 0; q < oldRanked.size(); ++q) {
      std::string_view name = oldRows[oldRanked[q]].name;
      auto sameName = [&](const PlayerRecord& r) { return r.name == name; };
      if (std::none_of(newRows.begin(), newRows.end(), sameName)) {
        want += std::string(name) + ":" + place(departedPlace++) + "/" + place(q) + "+ ";
        wantColumn5Change.push_back(-oldRows[oldRanked[q]].column5);
      }
    }
    std::vector<PlayerComparison> got = test::allLines(table);
    ASSERT_EQ(summary(got), want);
    for (std::size_t i = 0; i < got.size(); ++i) {
      EXPECT_EQ(column5Change(got[i]), wantColumn5Change[i]);
    }
    // The namesakes in row order, which the column7 change width takes.
    for (std::size_t r = 0; r < newRows.size(); ++r) {
      auto sameName = [&](const PlayerRecord& o) { return o.name == newRows[r].name; };
      auto first = std::find_if(oldRows.begin(), oldRows.end(), sameName);
      EXPECT_EQ(table.namesakeRow[r], first == oldRows.end() ? -1 : first - oldRows.begin());
    }
  }
}

}  // namespace
}  // namespace rating
