// The file system seam as the rest of the program sees it, on whichever
// platform the tests are built for, and in memory. The POSIX side's own
// promises (modes, links, FIFOs, signals, failing writes) are tested in
// output_file_test.cc, and only there.
#include "io/file_system.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "test_util.h"

#ifndef _WIN32
#include <unistd.h>
#endif

namespace rating {
namespace {

std::string readWhole(InputFile& file, std::size_t chunk) {
  std::string bytes;
  std::vector<char> buffer(chunk);
  std::ptrdiff_t n;
  while ((n = readInputFile(file, buffer.data(), buffer.size())) > 0) {
    bytes.append(buffer.data(), static_cast<std::size_t>(n));
  }
  EXPECT_EQ(n, 0);
  return bytes;
}

TEST(FileSystem, ReadsEveryByteFromDiskAndFromMemoryAlike) {
  // CR LF, a lone LF, 0x1A (the end of a text file to some C libraries) and
  // NUL come back as they are.
  std::string bytes = std::string(
                          "a\r\nb\nc\x1A"
                          "d\0e",
                          9) +
                      std::string(100000, 'z');
  test::TempDir dir;
  test::writeFile(dir.file("f.rep"), bytes);
  MemoryFiles memory = {{"f.rep", bytes}};
  for (std::size_t chunk : {1u, 7u, 65536u}) {
    SCOPED_TRACE(chunk);
    InputFile disk, inMemory;
    ASSERT_TRUE(openInputFile(FileSystem{}, dir.file("f.rep").c_str(), disk));
    ASSERT_TRUE(openInputFile(FileSystem{&memory}, "f.rep", inMemory));
    EXPECT_EQ(readWhole(disk, chunk), bytes);
    EXPECT_EQ(readWhole(inMemory, chunk), bytes);
  }
}

TEST(FileSystem, RefusesToReadWhatIsNotThere) {
  test::TempDir dir;
  MemoryFiles memory = {{"a.rep", "x"}};
  InputFile file;
  EXPECT_FALSE(openInputFile(FileSystem{}, dir.file("missing.rep").c_str(), file));
  EXPECT_FALSE(openInputFile(FileSystem{}, dir.path.c_str(), file));  // a directory
  EXPECT_FALSE(openInputFile(FileSystem{&memory}, "b.rep", file));
  EXPECT_FALSE(openInputFile(FileSystem{&memory}, dir.file("a.rep").c_str(), file));
  EXPECT_EQ(file.fd, -1);
  EXPECT_FALSE(file.inMemory);
}

TEST(FileSystem, AMovedFileIsClosedOnce) {
  test::TempDir dir;
  test::writeFile(dir.file("f.rep"), "bytes");
  InputFile first;
  ASSERT_TRUE(openInputFile(FileSystem{}, dir.file("f.rep").c_str(), first));
  InputFile second = std::move(first);
  EXPECT_EQ(first.fd, -1);
  EXPECT_EQ(readWhole(second, 64), "bytes");
  closeInputFile(second);
  closeInputFile(second);  // safe twice
  EXPECT_EQ(second.fd, -1);
  char byte;
  EXPECT_EQ(readInputFile(second, &byte, 1), 0);  // a closed file reads as empty
  EXPECT_EQ(readInputFile(first, &byte, 1), 0);
}

#ifndef _WIN32
// Closes standard input while it lives, so that the next file opened takes
// descriptor 0, and opens it again when it goes.
struct StandardInputClosed {
  int saved = ::dup(0);
  StandardInputClosed() { ::close(0); }
  ~StandardInputClosed() {
    if (saved < 0) return;
    ::dup2(saved, 0);
    ::close(saved);
  }
};
#endif

TEST(FileSystem, ReplacesALongerFileWholeAndLeavesNothingElse) {
  // An existing file is replaced every time: by each kind of new file, and
  // by a named one that takes descriptor 0, as in a program started with
  // standard input closed on a system without unnamed files.
  struct Case {
    NewFileKind kind;
    bool onDescriptor0;
  } cases[] = {{NewFileKind::unnamedWherePossible, false},
               {NewFileKind::named, false},
               {NewFileKind::unnamedWherePossible, false},
#ifndef _WIN32
               {NewFileKind::named, true}
#endif
  };
  test::TempDir dir;
  std::string target = dir.file("rating.txt");
  test::writeFile(target, std::string(1000, 'o'));
  for (std::size_t run = 0; run < std::size(cases); ++run) {
    const Case& c = cases[run];
    SCOPED_TRACE(run);
    std::string bytes = "run " + std::to_string(run) + "\r\n\x1A" + std::string(300000, 'n');
    OutputFile out;
    {
#ifndef _WIN32
      std::optional<StandardInputClosed> closed;
      if (c.onDescriptor0) closed.emplace();
#endif
      ASSERT_EQ(openOutputFile(FileSystem{}, target.c_str(), out, c.kind), OutputStatus::ok);
      EXPECT_EQ(out.fd == 0, c.onDescriptor0);
      writeOutput(out, bytes.substr(0, 7));
      writeOutput(out, bytes.substr(7));  // more than one write block
      ASSERT_EQ(commitOutputFile(out), OutputStatus::ok);
    }
    EXPECT_EQ(test::readFile(target), bytes);
    EXPECT_EQ(test::listDirectory(dir.path), std::vector<std::string>{"rating.txt"});
  }
}

TEST(FileSystem, AnUncommittedFileLeavesTheOldOneAndNoStrayFile) {
  // Both kinds of new file: where the system has unnamed files, and named.
  for (NewFileKind kind : {NewFileKind::unnamedWherePossible, NewFileKind::named}) {
    SCOPED_TRACE(kind == NewFileKind::named ? "named" : "unnamed where possible");
    test::TempDir dir;
    std::string target = dir.file("rating.txt");
    test::writeFile(target, "old");
    {
      OutputFile out;
      ASSERT_EQ(openOutputFile(FileSystem{}, target.c_str(), out, kind), OutputStatus::ok);
      writeOutput(out, "abandoned");
      abandonOutputFile(out);
      abandonOutputFile(out);  // safe twice
    }
    {
      OutputFile out;  // goes uncommitted
      ASSERT_EQ(openOutputFile(FileSystem{}, target.c_str(), out, kind), OutputStatus::ok);
      writeOutput(out, std::string(300000, 'n'));
    }
    EXPECT_EQ(test::readFile(target), "old");
    EXPECT_EQ(test::listDirectory(dir.path), std::vector<std::string>{"rating.txt"});
  }
}

TEST(FileSystem, RefusesATargetThatMayNotBeWritten) {
  test::TempDir dir;
  ASSERT_TRUE(std::filesystem::create_directory(dir.file("rating.txt")));
  OutputFile out;
  EXPECT_EQ(openOutputFile(FileSystem{}, dir.file("rating.txt").c_str(), out),
            OutputStatus::cannotOpen);
  EXPECT_EQ(openOutputFile(FileSystem{}, dir.file("no/such/dir/rating.txt").c_str(), out),
            OutputStatus::cannotOpen);
  EXPECT_EQ(test::listDirectory(dir.path), std::vector<std::string>{"rating.txt"});
}

TEST(FileSystem, RefusesAReadOnlyTarget) {
#ifndef _WIN32
  if (::geteuid() == 0) GTEST_SKIP() << "root may write a read-only file; CI runs this as nobody";
#endif
  test::TempDir dir;
  std::string target = dir.file("rating.txt");
  test::writeFile(target, "old");
  namespace fs = std::filesystem;
  fs::permissions(target, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                  fs::perm_options::remove);
  OutputFile out;
  EXPECT_EQ(openOutputFile(FileSystem{}, target.c_str(), out), OutputStatus::cannotOpen);
  fs::permissions(target, fs::perms::owner_write, fs::perm_options::add);
  EXPECT_EQ(test::readFile(target), "old");
  EXPECT_EQ(test::listDirectory(dir.path), std::vector<std::string>{"rating.txt"});
}

// Lines made in the room outputRoom gives, with bytes past each line's end
// that are not kept, through several write blocks and a line longer than the
// room left after a block.
TEST(FileSystem, LinesMadeInPlaceKeepOnlyTheirBytes) {
  struct Case {
    bool inMemory;
    std::size_t lines;
    std::size_t room;
  };
  const Case cases[] = {{true, 3, 10},  {true, 40000, 40},  {true, 20, 100000},
                        {false, 3, 10}, {false, 40000, 40}, {false, 20, 100000}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.lines) + (c.inMemory ? " lines in memory" : " lines on disk"));
    test::TempDir dir;
    MemoryFiles memory;
    std::string target = c.inMemory ? "rating.txt" : dir.file("rating.txt");
    FileSystem files{c.inMemory ? &memory : nullptr};
    std::string want;
    OutputFile out;
    ASSERT_EQ(openOutputFile(files, target.c_str(), out), OutputStatus::ok);
    for (std::size_t i = 0; i < c.lines; ++i) {
      std::string line = std::to_string(i) + std::string(i * 997 % (c.room - 8), 'x') + "\r\n";
      char* room = outputRoom(out, c.room);
      std::memset(room, '#', c.room);
      std::memcpy(room, line.data(), line.size());
      keepOutput(out, line.size());
      want += line;
    }
    ASSERT_EQ(commitOutputFile(out), OutputStatus::ok);
    EXPECT_EQ(c.inMemory ? memory[target] : test::readFile(target), want);
  }
}

TEST(FileSystem, MemoryOutputKeepsEveryByte) {
  MemoryFiles memory = {{"rating.txt", "old"}};
  {
    OutputFile out;
    ASSERT_EQ(openOutputFile(FileSystem{&memory}, "rating.txt", out), OutputStatus::ok);
    writeOutput(out, "a");
    writeOutput(out, std::string(300000, 'b'));
    EXPECT_EQ(memory["rating.txt"], "old");  // nothing is in place before the commit
    EXPECT_EQ(commitOutputFile(out), OutputStatus::ok);
  }
  EXPECT_EQ(memory["rating.txt"], "a" + std::string(300000, 'b'));
  {
    OutputFile abandoned;
    ASSERT_EQ(openOutputFile(FileSystem{&memory}, "rating.txt", abandoned), OutputStatus::ok);
    writeOutput(abandoned, "never committed");
  }
  EXPECT_EQ(memory.size(), 1u);
  EXPECT_EQ(memory["rating.txt"], "a" + std::string(300000, 'b'));
}

}  // namespace
}  // namespace rating
