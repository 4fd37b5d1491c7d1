/*
 * Checks the text and exit status that each RunStatus maps to, and how runRating behaves over a
 * FileSystem built on an in-memory map from names to bytes. The first test calls messageFor and
 * exitStatusFor directly for every status. The second test loads the worked example's files from
 * the source tree into the map, runs once with success and once with a stop, and then runs failing
 * cases that must leave their maps exactly as they were.
 */
#include "app/run.h"

#include <gtest/gtest.h>

#include "test_util.h"

namespace rating {
namespace {

TEST(Run, MessagesAndExitStatuses) {
  struct Case {
    RunOutcome outcome;
    std::string message;
    int exitStatus;
  } cases[] = {
      {{RunStatus::done, {}}, "", 0},
      {{RunStatus::usage, {}}, "", 2},
      {{RunStatus::cannotOpenConfig, {}}, "Cannot open configuration file.\n", 1},
      {{RunStatus::noTemplate, {}}, "Configuration file has no line template.\n", 1},
      {{RunStatus::cannotReadReport, "a%s.rep"}, "Cannot open file a%s.rep.\n", 1},
      {{RunStatus::notReport, "x.rep"}, "File x.rep isn't trevix report.\n", 1},
      {{RunStatus::gamesDontMatch, {}}, "Games don't match.\n", 1},
      {{RunStatus::sameTurns, {}}, "You don't need to compare same turns. Trust me.\n", 1},
      {{RunStatus::switchArguments, "o.rep"},
       "File o.rep is newer. You must switch arguments.\n",
       1},
      {{RunStatus::cannotOpenOutput, {}}, "Cannot open output file.\n", 1},
      {{RunStatus::cannotWriteOutput, {}}, "Cannot write output file.\n", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    EXPECT_EQ(messageFor(c.outcome), c.message);
    EXPECT_EQ(exitStatusFor(c.outcome.status), c.exitStatus);
  }
}

TEST(Run, InMemoryRunGivesTheBytesOfTheFileRun) {
  const std::string dir = std::string(RATING_SOURCE_DIR) + "/examples/worked/";
  MemoryFiles memory;
  for (const char* name : {"rating.ini", "turn8.rep", "turn7.rep"}) {
    memory[name] = test::readFile(dir + name);
  }
  // The copy is taken before any run, so the failure cases below start from the three inputs alone
  // and not from a map that already holds rating.txt.
  const MemoryFiles inputs = memory;
  RunOutcome outcome =
      runRating(FileSystem{&memory, &test::kPinnedKey}, {"turn8.rep", "turn7.rep"});
  EXPECT_EQ(outcome.status, RunStatus::done);
  EXPECT_EQ(memory["rating.txt"], test::readFile(dir + "expected-rating.txt"));
  // Three inputs plus rating.txt: the run wrote nothing else into the map.
  EXPECT_EQ(memory.size(), 4u);

  // A stop adds nothing and leaves an earlier table as it was.
  memory["rating.txt"] = "earlier table";
  // The arguments are swapped, so the newer turn8.rep comes second; the outcome must name it and
  // write nothing.
  outcome = runRating(FileSystem{&memory, &test::kPinnedKey}, {"turn7.rep", "turn8.rep"});
  EXPECT_EQ(outcome.status, RunStatus::switchArguments);
  EXPECT_EQ(outcome.fileName, "turn8.rep");
  EXPECT_EQ(memory["rating.txt"], "earlier table");

  struct Case {
    const char* what;
    RunArguments arguments;
    MemoryFiles files;
    RunStatus want;
  } cases[] = {
      {"no rating.ini", {"turn8.rep", "turn7.rep"}, {}, RunStatus::cannotOpenConfig},
      {"a missing report", {"turn8.rep", "turn6.rep"}, inputs, RunStatus::cannotReadReport},
      {"names are looked up exactly",
       {"Turn8.rep", "turn7.rep"},
       inputs,
       RunStatus::cannotReadReport},
  };
  // Each case runs on its own copy of the files, so one case cannot disturb another; the third
  // case differs only by a capital T.
  for (Case& c : cases) {
    SCOPED_TRACE(c.what);
    MemoryFiles before = c.files;
    EXPECT_EQ(runRating(FileSystem{&c.files, &test::kPinnedKey}, c.arguments).status, c.want);
    // A stop must not add, change or remove any entry, not even in the empty map of the first
    // case.
    EXPECT_EQ(c.files, before);
  }
}

}  // namespace
}  // namespace rating
