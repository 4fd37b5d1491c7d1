#include "standings/name_index.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>

#include "test_util.h"

namespace rating {
namespace {

using test::kPinnedKey;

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

// Keys that the answers must not depend on.
const HashKey kKeys[] = {kPinnedKey, {0, 0}, {~0ull, 1}};

TEST(NameIndex, SmallCasesWhateverTheKey) {
  NameList players = named({"Kai", "kai", "Kai", "", "Kai ", "Ann"});
  NameList queries = named({"Kai", "kai", "KAI", "", "Kai ", "Ann", "Bob"});
  NameList none;
  for (const HashKey& key : kKeys) {
    SCOPED_TRACE(key[0]);
    NameIndex index = buildNameIndex(players, key);
    EXPECT_EQ(findAllFirstNamed(index, queries),
              (std::vector<std::int32_t>{0, 1, -1, 3, 4, 5, -1}));
    NameIndex empty = buildNameIndex(none, key);
    EXPECT_EQ(findAllFirstNamed(empty, queries), std::vector<std::int32_t>(7, -1));
  }
}

TEST(NameIndex, LargeListsWithDuplicatesMatchALinearSearchWhateverTheKey) {
  std::mt19937 random(4);
  std::vector<std::string> names, asked;
  for (int i = 0; i < 3000; ++i) {
    names.push_back("P" + std::to_string(random() % 2000) + std::string(random() % 12, 'x'));
    asked.push_back("P" + std::to_string(random() % 2500) + std::string(random() % 12, 'x'));
  }
  NameList players = named(names);
  NameList queries = named(asked);
  std::vector<std::int32_t> want = linearSearch(players, queries);
  std::vector<std::int32_t> wantFirst = linearSearch(players, players);
  for (const HashKey& key : kKeys) {
    SCOPED_TRACE(key[0]);
    std::vector<std::int32_t> firstOfName;
    NameIndex index = buildNameIndex(players, key, &firstOfName);
    EXPECT_EQ(findAllFirstNamed(index, queries), want);
    EXPECT_FALSE(index.isOrdered);  // ordinary names keep the hash table
    EXPECT_EQ(firstOfName, wantFirst);
  }
}

TEST(NameIndex, TheHashDependsOnTheKeyAndOnEveryByte) {
  std::string name(40, 'a');
  std::uint64_t base = hashName(kPinnedKey, name);
  EXPECT_NE(hashName({kPinnedKey[0] ^ 1, kPinnedKey[1]}, name), base);
  EXPECT_NE(hashName({kPinnedKey[0], kPinnedKey[1] ^ (1ull << 63)}, name), base);
  for (std::size_t length = 0; length <= name.size(); ++length) {
    std::string shorter = name.substr(0, length);
    for (std::size_t at = 0; at < length; ++at) {
      std::string changed = shorter;
      changed[at] ^= 0x80;
      EXPECT_NE(hashName(kPinnedKey, changed), hashName(kPinnedKey, shorter))
          << length << " " << at;
    }
    if (length > 0) {
      EXPECT_NE(hashName(kPinnedKey, shorter), hashName(kPinnedKey, shorter + '\0'));
    }
  }
}

// The hash by which the index filed names before it was keyed. Anyone could
// read it, and choose names that all share one value of it.
std::uint64_t unkeyedHash(std::string_view name) {
  const char* p = name.data();
  std::size_t n = name.size();
  std::uint64_t h = 0x9E3779B97F4A7C15ull ^ n;
  for (; n >= 8; p += 8, n -= 8) {
    std::uint64_t word;
    std::memcpy(&word, p, 8);
    h = (h ^ word) * 0xFF51AFD7ED558CCDull;
    h ^= h >> 32;
  }
  std::uint64_t tail = 0;
  if (n > 0) {
    std::uint64_t last;
    std::memcpy(&last, name.data() + name.size() - 8, 8);
    tail = last >> (8 * (8 - n));
  }
  h = (h ^ tail) * 0xC4CEB9FE1A85EC53ull;
  return h ^ (h >> 29);
}

std::uint64_t inverseOf(std::uint64_t odd) {
  std::uint64_t x = odd;
  for (int i = 0; i < 6; ++i) x *= 2 - odd * x;
  return x;
}

// The flood that slowed the unkeyed index tenfold: groups of 63 names of 232
// bytes sharing a 216-byte start, each group on one value of the unkeyed
// hash, the groups' home slots in a table of `capacity` slots 128 apart.
std::vector<std::string> unkeyedFlood(std::size_t groups, std::size_t capacity) {
  const std::string start(216, 'F');
  std::uint64_t h = 0x9E3779B97F4A7C15ull ^ 232;
  for (std::size_t i = 0; i < start.size(); i += 8) {
    h = (h ^ 0x4646464646464646ull) * 0xFF51AFD7ED558CCDull;
    h ^= h >> 32;
  }
  std::mt19937_64 random(9);
  std::vector<std::string> names;
  for (std::size_t g = 0; g < groups; ++g) {
    // The state before the last mix that gives the hash 128 * g: the final
    // steps undone one by one.
    std::uint64_t hash = (random() & ~(capacity - 1)) | (128 * g % capacity);
    std::uint64_t state = hash ^ (hash >> 29) ^ (hash >> 58);
    state *= inverseOf(0xC4CEB9FE1A85EC53ull);
    state ^= state >> 32;
    std::uint64_t beforeMix = state * inverseOf(0xFF51AFD7ED558CCDull);
    for (int k = 0; k < 63; ++k) {
      std::uint64_t first = random();
      std::uint64_t mixed = (h ^ first) * 0xFF51AFD7ED558CCDull;
      mixed ^= mixed >> 32;
      std::uint64_t second = mixed ^ beforeMix;
      std::string name = start;
      name.append(reinterpret_cast<const char*>(&first), 8);
      name.append(reinterpret_cast<const char*>(&second), 8);
      names.push_back(name);
    }
  }
  return names;
}

TEST(NameIndex, NamesThatCollideUnkeyedWalkNoFurtherThanOrdinaryNames) {
  // 256 groups fill a table of 32768 slots, as 16,128 names make it.
  std::vector<std::string> names = unkeyedFlood(256, 32768);
  ASSERT_EQ(unkeyedHash(names[0]), unkeyedHash(names[62]));
  ASSERT_EQ(unkeyedHash(names[63]) & 32767, 128u);
  NameList players = named(names);
  std::vector<std::string> absentNames = unkeyedFlood(300, 32768);  // other names, same hashes
  NameList absent = named(std::vector<std::string>(absentNames.end() - 1000, absentNames.end()));
  for (const HashKey& key : kKeys) {
    SCOPED_TRACE(key[0]);
    NameIndex index = buildNameIndex(players, key);
    std::vector<std::int32_t> found = findAllFirstNamed(index, players);
    findAllFirstNamed(index, absent);
    EXPECT_FALSE(index.isOrdered);
    EXPECT_LE(index.longestWalk, kMaxProbes);
    EXPECT_LE(index.totalWalk,
              2 * (players.ends.size() + absent.ends.size()) + 2 * players.ends.size());
    for (std::size_t i = 0; i < found.size(); i += 997)
      EXPECT_EQ(found[i], static_cast<std::int32_t>(i));
  }
}

// `count` distinct names whose hash under `key` puts them on the slot `home`
// of a table of `capacity` slots, as someone who knew the key could choose
// them.
std::vector<std::string> namesOnSlot(std::size_t count, std::uint64_t home, std::size_t capacity,
                                     const std::string& prefix, const HashKey& key = kPinnedKey) {
  std::vector<std::string> names;
  for (std::uint64_t i = 0; names.size() < count; ++i) {
    std::string name = prefix + std::to_string(i);
    if ((hashName(key, name) & (capacity - 1)) == home) names.push_back(name);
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
  NameIndex index = buildNameIndex(players, kPinnedKey, &firstOfName);
  EXPECT_TRUE(index.isOrdered);
  EXPECT_EQ(findAllFirstNamed(index, queries), linearSearch(players, queries));
  EXPECT_EQ(firstOfName, linearSearch(players, players));
}

TEST(NameIndex, ManyShortWalksTogetherOrderTheIndex) {
  // 16 groups of 20 names, each group on a slot of its own 64 apart in a
  // table of 1024: no walk is longer than 20, but they average 10.5.
  std::vector<std::string> names;
  for (std::uint64_t g = 0; g < 16; ++g) {
    std::vector<std::string> group = namesOnSlot(20, 64 * g, 1024, "g" + std::to_string(g) + "-");
    names.insert(names.end(), group.begin(), group.end());
  }
  NameList players = named(names);
  std::vector<std::int32_t> firstOfName;
  NameIndex index = buildNameIndex(players, kPinnedKey, &firstOfName);
  EXPECT_TRUE(index.isOrdered);
  EXPECT_LE(index.longestWalk, 20u);
  EXPECT_EQ(firstOfName, linearSearch(players, players));
  EXPECT_EQ(findAllFirstNamed(index, players), linearSearch(players, players));
}

// The slots that asking `name` alone walks in `index`.
std::size_t walkOf(NameIndex& index, const std::string& name) {
  std::size_t before = index.totalWalk;
  findAllFirstNamed(index, named({name}));
  return index.totalWalk - before;
}

TEST(NameIndex, ANameOnEveryRowOrEveryOtherCountsOnce) {
  // Under each of 20 keys, one name that walks far comes on every row of a
  // report, or on every other, ordinary names between. Its walks alone would
  // average above kProbesPerName; counted once, they order nothing. The
  // later reports are asked of 500 ordinary names in a table of 1024 slots:
  // the first name "Q<number>" that they lack and that walks 8 slots or more,
  // or the one of them that walks furthest. The earlier report holds a run
  // of 8 names on slots 100 to 107 of a table of 2048, then 1000 times a
  // name whose walk starts at slot 100.
  std::vector<std::string> ordinary;
  for (int i = 0; i < 500; ++i) ordinary.push_back("P" + std::to_string(i * 7919));
  const NameList ordinaryList = named(ordinary);
  std::mt19937_64 random(20);
  for (int k = 0; k < 20; ++k) {
    const HashKey key = {random(), random()};
    NameIndex index = buildNameIndex(ordinaryList, key);
    std::string absent;
    for (int i = 0; absent.empty(); ++i) {
      if (walkOf(index, "Q" + std::to_string(i)) >= 8) absent = "Q" + std::to_string(i);
    }
    std::string present = ordinary[0];
    for (const std::string& name : ordinary) {
      if (walkOf(index, name) > walkOf(index, present)) present = name;
    }
    ASSERT_GT(walkOf(index, present), kProbesPerName);
    std::vector<std::string> everyOther;
    for (const std::string& name : ordinary) everyOther.insert(everyOther.end(), {absent, name});
    std::vector<std::string> earlierRepeating;
    for (std::uint64_t slot = 100; slot < 108; ++slot) {
      earlierRepeating.push_back(namesOnSlot(1, slot, 2048, "S" + std::to_string(slot), key)[0]);
    }
    earlierRepeating.insert(earlierRepeating.end(), 1000, namesOnSlot(1, 100, 2048, "R", key)[0]);
    struct Case {
      const char* what;
      const std::vector<std::string>& earlier;
      std::vector<std::string> later;
    } cases[] = {
        {"absent on every row", ordinary, std::vector<std::string>(500, absent)},
        {"absent on every other row", ordinary, everyOther},
        {"present on every row", ordinary, std::vector<std::string>(500, present)},
        {"on 1000 rows of the earlier report", earlierRepeating, ordinary},
    };
    for (const Case& c : cases) {
      SCOPED_TRACE(testing::Message() << "key " << k << ", " << c.what);
      NameList players = named(c.earlier);
      NameList queries = named(c.later);
      NameIndex built = buildNameIndex(players, key);
      std::vector<std::int32_t> found = findAllFirstNamed(built, queries);
      EXPECT_FALSE(built.isOrdered) << built.longestWalk << " " << built.totalWalk;
      EXPECT_EQ(found, linearSearch(players, queries));
    }
  }
}

TEST(NameIndex, LookupsThatWalkTooFarOrderTheIndex) {
  // 500 ordinary names and 20 or 80 more make a table of 2048 slots. In one case
  // the 80 land on slots 10 to 89, one each, and make one run of full slots
  // longer than kMaxProbes, though none walked far to be placed; a name that
  // is not there and lands at the run's start walks all of it. In the other,
  // 20 of them share slot 900, and 30 names that are not there, asked
  // beside only 60 others, walk past them all.
  std::vector<std::string> ordinary;
  for (int i = 0; i < 500; ++i) ordinary.push_back("P" + std::to_string(i * 7919));
  std::vector<std::string> chain;
  for (std::uint64_t slot = 10; slot < 90; ++slot) {
    chain.push_back(namesOnSlot(1, slot, 2048, "a" + std::to_string(slot) + "-")[0]);
  }
  std::vector<std::string> crowd = namesOnSlot(20, 900, 2048, "c");
  struct Case {
    std::vector<std::string> added;   // indexed after the ordinary names
    std::vector<std::string> absent;  // asked after the first `asked` ordinary names
    std::size_t asked;
  };
  const Case cases[] = {
      {chain, namesOnSlot(1, 10, 2048, "q"), 500},
      {crowd, namesOnSlot(30, 900, 2048, "r"), 60},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.absent.size());
    std::vector<std::string> names = ordinary;
    names.insert(names.end(), c.added.begin(), c.added.end());
    std::vector<std::string> asked(ordinary.begin(), ordinary.begin() + static_cast<long>(c.asked));
    asked.insert(asked.end(), c.absent.begin(), c.absent.end());
    NameList players = named(names);
    NameList queries = named(asked);
    NameIndex index = buildNameIndex(players, kPinnedKey);
    ASSERT_EQ(index.slots.size(), 2048u);
    ASSERT_FALSE(index.isOrdered) << index.longestWalk << " " << index.totalWalk;
    EXPECT_EQ(findAllFirstNamed(index, queries), linearSearch(players, queries));
    EXPECT_TRUE(index.isOrdered);
  }
}

}  // namespace
}  // namespace rating
