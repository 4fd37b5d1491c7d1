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

TurnReport reportOf(const std::vector<std::string>& rows) {
  TurnReport report;
  report.playerCount = static_cast<std::int32_t>(rows.size());
  for (const std::string& row : rows) {
    report.players.push_back(parsePlayerRow(row));
    report.players.back().name = keepName(report.names, report.players.back().name);
    computeDerivedValues(report.players.back());
  }
  rankPlayers(report.players);
  return report;
}

std::vector<PlayerComparison> allLines(const TurnReport& now, const TurnReport& before) {
  return test::allLines(test::tableOfRankedLists(now, before));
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
  TurnReport now = reportOf({"Corvo  1.8  1.5  1.0  1.1  790.0  650.2  12",
                             "Ansel  3.0  2.2  1.8  1.0  1210.5  990.3  19",
                             "Elkin  4.0  3.5  2.0  2.0  1500.0  1300.0  20",
                             "Brisk  4.5  3.0  2.5  2.0  1600.0  1450.0  22"});
  TurnReport before = reportOf({"Ansel  2.6  2.0  1.5  1.0  1105.0  901.8  17",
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
    EXPECT_EQ(lines[i].values.column6Change, want[i].column6);
    EXPECT_EQ(lines[i].values.column5Change, want[i].column5);
    EXPECT_EQ(lines[i].values.weightedChange, want[i].weighted);
    EXPECT_EQ(lines[i].values.column7Change, want[i].column7);
    EXPECT_EQ(lines[i].values.newColumnSum, want[i].newSum);
    EXPECT_EQ(lines[i].values.oldColumnSum, want[i].oldSum);
  }
  EXPECT_NEAR(lines[1].values.absColumnSumChange, 0.9000001, 1e-7);
  EXPECT_EQ(lines[2].values.absColumnSumChange, 0.0);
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
    EXPECT_EQ(summary(allLines(reportOf(c.now), reportOf(c.before))), c.want);
  }
}

TEST(Comparison, ChangesTruncateTheStoredFloats) {
  TurnReport now = reportOf({"A  1  1  1  1  7.7  3.3  5"});
  TurnReport before = reportOf({"A  1  1  1  1  0.7  0.3  2147483647"});
  PlayerComparison c = allLines(now, before).at(0);
  EXPECT_EQ(c.values.column6Change, 2);  // 3.3f - 0.3f is just below 3
  EXPECT_EQ(c.values.column5Change, 6);  // 7.7f - 0.7f is just below 7
  EXPECT_EQ(c.values.column7Change, 5 - 2147483647);

  TurnReport gone = reportOf({"B  1  1  1  1  1  1  -2147483648"});
  PlayerComparison d = allLines(reportOf({}), gone).at(0);
  EXPECT_EQ(d.values.column7Change, 2147483647);  // saturated, not wrapped
}

TEST(Comparison, PairingInRowOrderGivesTheTableOfTheRankedLists) {
  // The run pairs the lists before ranking them; the table must be the one
  // that pairing the ranked lists gives, duplicate names on both sides
  // included.
  std::mt19937 random(5);
  for (int round = 0; round < 200; ++round) {
    SCOPED_TRACE(round);
    auto randomRows = [&] {
      TurnReport report;
      std::size_t count = random() % 12;
      for (std::size_t i = 0; i < count; ++i) {
        PlayerRecord r;
        r.name = test::lastingName(std::string(1, static_cast<char>('a' + random() % 6)));
        r.rating = static_cast<float>(random() % 4);
        r.column5 = static_cast<float>(random() % 100);
        report.players.push_back(r);
      }
      report.playerCount = static_cast<std::int32_t>(count);
      return report;
    };
    TurnReport now = randomRows(), before = randomRows();
    std::vector<PlayerRecord> oldRows = before.players;
    NamePairing pairing = pairByName(now.players, before.players, test::kPinnedKey);
    std::vector<std::uint32_t> newRowAtRank = rankPlayers(now.players);
    std::vector<std::uint32_t> oldRowAtRank = rankPlayers(before.players);
    StandingsTable table = compareStandings(now, before, pairing, newRowAtRank, oldRowAtRank);
    std::vector<PlayerComparison> want = allLines(now, before), got = test::allLines(table);
    ASSERT_EQ(summary(got), summary(want));
    for (std::size_t i = 0; i < got.size(); ++i) {
      EXPECT_EQ(got[i].oldRecord, want[i].oldRecord);
      EXPECT_EQ(got[i].values.column5Change, want[i].values.column5Change);
    }
    // The namesakes in row order, which the column7 change width takes.
    for (std::size_t p = 0; p < now.players.size(); ++p) {
      auto sameName = [&](const PlayerRecord& r) { return r.name == now.players[p].name; };
      auto first = std::find_if(oldRows.begin(), oldRows.end(), sameName);
      std::int32_t q = table.rowNamesakeRank[p];
      if (first == oldRows.end()) {
        EXPECT_EQ(q, -1);
      } else {
        ASSERT_GE(q, 0);
        EXPECT_EQ(oldRowAtRank[static_cast<std::size_t>(q)], first - oldRows.begin());
      }
    }
  }
}

}  // namespace
}  // namespace rating
