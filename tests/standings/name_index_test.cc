#include "standings/name_index.h"

#include <gtest/gtest.h>

#include "test_util.h"

#include <random>

namespace rating {
namespace {

std::vector<PlayerRecord> named(const std::vector<std::string>& names) {
  std::vector<PlayerRecord> players(names.size());
  for (std::size_t i = 0; i < names.size(); ++i) players[i].name = test::lastingName(names[i]);
  return players;
}

// What the index must answer: the first record of the name, by linear search.
std::vector<std::int32_t> linearSearch(const std::vector<PlayerRecord>& players,
                                       const std::vector<PlayerRecord>& queries) {
  std::vector<std::int32_t> found;
  for (const PlayerRecord& q : queries) {
    std::int32_t first = -1;
    for (std::size_t i = 0; i < players.size() && first < 0; ++i) {
      if (players[i].name == q.name) first = static_cast<std::int32_t>(i);
    }
    found.push_back(first);
  }
  return found;
}

TEST(NameIndex, SmallCases) {
  std::vector<PlayerRecord> players = named({"Kai", "kai", "Kai", "", "Kai ", "Ann"});
  std::vector<PlayerRecord> queries = named({"Kai", "kai", "KAI", "", "Kai ", "Ann", "Bob"});
  EXPECT_EQ(findAllFirstNamed(buildNameIndex(players), queries),
            (std::vector<std::int32_t>{0, 1, -1, 3, 4, 5, -1}));
  std::vector<PlayerRecord> none;
  EXPECT_EQ(findAllFirstNamed(buildNameIndex(none), queries), std::vector<std::int32_t>(7, -1));
}

TEST(NameIndex, LargeListsWithDuplicatesMatchALinearSearch) {
  std::mt19937 random(4);
  std::vector<std::string> names, asked;
  for (int i = 0; i < 3000; ++i) {
    names.push_back("P" + std::to_string(random() % 2000) + std::string(random() % 12, 'x'));
    asked.push_back("P" + std::to_string(random() % 2500) + std::string(random() % 12, 'x'));
  }
  std::vector<PlayerRecord> players = named(names);
  std::vector<PlayerRecord> queries = named(asked);
  std::vector<std::int32_t> firstOfName;
  EXPECT_EQ(findAllFirstNamed(buildNameIndex(players, &firstOfName), queries),
            linearSearch(players, queries));
  EXPECT_EQ(firstOfName, linearSearch(players, players));
}

}  // namespace
}  // namespace rating
