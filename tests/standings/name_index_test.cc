#include "standings/name_index.h"

#include <gtest/gtest.h>

#include <random>

namespace rating {
namespace {

NameList named(const std::vector<std::string>& names) {
  NameList list;
  for (const std::string& name : names) keepName(list, name);
  return list;
}

// What the index must answer: the first row of the name, by linear search.
std::vector<std::int32_t> linearSearch(const NameList& players, const NameList& queries) {
  std::vector<std::int32_t> found;
  for (std::size_t q = 0; q < queries.ends.size(); ++q) {
    std::int32_t first = -1;
    for (std::size_t i = 0; i < players.ends.size() && first < 0; ++i) {
      if (nameAt(players, i) == nameAt(queries, q)) first = static_cast<std::int32_t>(i);
    }
    found.push_back(first);
  }
  return found;
}

TEST(NameIndex, SmallCases) {
  NameList players = named({"Kai", "kai", "Kai", "", "Kai ", "Ann"});
  NameList queries = named({"Kai", "kai", "KAI", "", "Kai ", "Ann", "Bob"});
  EXPECT_EQ(findAllFirstNamed(buildNameIndex(players), queries),
            (std::vector<std::int32_t>{0, 1, -1, 3, 4, 5, -1}));
  NameList none;
  EXPECT_EQ(findAllFirstNamed(buildNameIndex(none), queries), std::vector<std::int32_t>(7, -1));
}

TEST(NameIndex, LargeListsWithDuplicatesMatchALinearSearch) {
  std::mt19937 random(4);
  std::vector<std::string> names, asked;
  for (int i = 0; i < 3000; ++i) {
    names.push_back("P" + std::to_string(random() % 2000) + std::string(random() % 12, 'x'));
    asked.push_back("P" + std::to_string(random() % 2500) + std::string(random() % 12, 'x'));
  }
  NameList players = named(names);
  NameList queries = named(asked);
  std::vector<std::int32_t> firstOfName;
  NameIndex index = buildNameIndex(players, &firstOfName);
  EXPECT_FALSE(index.isOrdered);  // ordinary names keep the hash table
  EXPECT_EQ(findAllFirstNamed(index, queries), linearSearch(players, queries));
  EXPECT_EQ(firstOfName, linearSearch(players, players));
}

// `count` distinct names whose hash puts them on the slot `home` of a table
// of `capacity` slots, as someone who read the hash could choose them.
std::vector<std::string> namesOnSlot(std::size_t count, std::uint64_t home, std::size_t capacity,
                                     const std::string& prefix) {
  std::vector<std::string> names;
  for (std::uint64_t i = 0; names.size() < count; ++i) {
    std::string name = prefix + std::to_string(i);
    if ((hashName(name) & (capacity - 1)) == home) names.push_back(name);
  }
  return names;
}

TEST(NameIndex, NamesChosenToCollideAreStillFoundAndOrderTheIndex) {
  // 200 records make a table of 512 slots; every name lands on slot 7, with
  // some names twice.
  std::vector<std::string> names = namesOnSlot(150, 7, 512, "c");
  for (int i = 0; i < 50; ++i) names.push_back(names[static_cast<std::size_t>(i * 3)]);
  std::vector<std::string> asked = namesOnSlot(100, 7, 512, "q");  // absent, same slot
  asked.insert(asked.end(), names.begin() + 100, names.end());
  NameList players = named(names);
  NameList queries = named(asked);
  std::vector<std::int32_t> firstOfName;
  NameIndex index = buildNameIndex(players, &firstOfName);
  EXPECT_TRUE(index.isOrdered);
  EXPECT_EQ(findAllFirstNamed(index, queries), linearSearch(players, queries));
  EXPECT_EQ(firstOfName, linearSearch(players, players));
}

TEST(NameIndex, LookupsThatWalkTooFarAreAnsweredByBisection) {
  // Two groups of 40 names on neighbouring stretches make one run of 80 full
  // slots, though no name needed more than 40 steps to be placed. A name
  // that is not there and lands at the run's start walks all of it.
  std::vector<std::string> names = namesOnSlot(40, 10, 256, "a");
  std::vector<std::string> second = namesOnSlot(40, 50, 256, "b");
  names.insert(names.end(), second.begin(), second.end());
  std::vector<std::string> asked = namesOnSlot(30, 10, 256, "q");
  asked.insert(asked.end(), names.begin(), names.begin() + 50);
  NameList players = named(names);
  NameList queries = named(asked);
  NameIndex index = buildNameIndex(players);
  EXPECT_FALSE(index.isOrdered);
  EXPECT_EQ(findAllFirstNamed(index, queries), linearSearch(players, queries));
}

}  // namespace
}  // namespace rating
