#include "io/line_reader.h"

#include <gtest/gtest.h>
#ifndef _WIN32
#include <fcntl.h>
#include <unistd.h>
#endif

#include <random>
#include <string>
#include <thread>
#include <vector>

#include "test_util.h"

namespace rating {
namespace {

std::vector<std::string> readAll(LineReader& reader) {
  LineBuffer line;
  std::vector<std::string> lines;
  while (readLine(reader, line)) lines.emplace_back(line.text());
  return lines;
}

std::vector<std::string> readAllFromMemory(const std::string& text) {
  LineReader reader;
  openMemoryLineReader(text, reader);
  return readAll(reader);
}

// The lines of `text` as the reader's rules give them, found one byte at a
// time.
std::vector<std::string> splitByteByByte(const std::string& text) {
  std::vector<std::string> lines;
  std::string current;
  bool open = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r' || text[i] == '\n') {
      if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
      lines.push_back(current.substr(0, kMaxLineLength));
      current.clear();
      open = false;
    } else {
      current.push_back(text[i]);
      open = true;
    }
  }
  if (open) lines.push_back(current.substr(0, kMaxLineLength));
  return lines;
}

TEST(LineReader, SplitsLinesAtEveryKindOfLineEnd) {
  std::string s254(254, 'a'), s255(255, 'b'), s256(256, 'c'), s300(300, 'd');
  struct Case {
    std::string input;
    std::vector<std::string> want;
  } cases[] = {
      {"", {}},
      {"one\r\ntwo\r\n", {"one", "two"}},
      {"one\ntwo\n", {"one", "two"}},
      {"one\rtwo\r", {"one", "two"}},
      {"a\r\nb\nc\rd", {"a", "b", "c", "d"}},
      {"\r\n\r\nx\r\n", {"", "", "x"}},
      {"\n\nx", {"", "", "x"}},
      {"\r\r\n", {"", ""}},  // a lone CR, then CR LF: two empty lines
      {"\n\r", {"", ""}},    // LF then CR are two line ends
      {"last", {"last"}},
      {"a\r\nlast", {"a", "last"}},
      {s254 + "\r\nnext\r\n", {s254, "next"}},
      {s255 + "\r\nnext\r\n", {s255, "next"}},
      {s256 + "\r\nnext\r\n", {s256.substr(0, 255), "next"}},
      {s300 + "\r\nnext\r\n", {s300.substr(0, 255), "next"}},
      {s300, {s300.substr(0, 255)}},
      {std::string("a\0b\xff\r\n", 6), {std::string("a\0b\xff", 4)}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.input.substr(0, 40)));
    EXPECT_EQ(readAllFromMemory(c.input), c.want);
  }
}

TEST(LineReader, MatchesAByteByByteSplitOnRandomText) {
  // Line ends at every offset within the reader's blocks of bytes.
  std::mt19937 random(11);
  const char alphabet[] = {'a', ' ', '\r', '\n', '\0', '\xd0'};
  for (int round = 0; round < 300; ++round) {
    std::string text;
    std::size_t length = random() % 700;
    for (std::size_t i = 0; i < length; ++i) {
      text.push_back(random() % 4 ? 'x' : alphabet[random() % sizeof alphabet]);
    }
    ASSERT_EQ(readAllFromMemory(text), splitByteByByte(text)) << testing::PrintToString(text);
  }
}

TEST(LineReader, LinesAtTheEndsOfTheBufferKeepTheirText) {
  // Lines of 102 bytes up to 4 bytes before the end of the first buffer:
  // "abc" and the CR of its CR LF end it, and the LF comes with the next
  // refill; then a line straddles the next boundary, and the last line has
  // no line end. Each line's text must be right when it is handed out, and
  // stay right until the next read.
  std::string text;
  while (text.size() < kReadBufferSize - 4) text += std::string(100, 'x') + "\r\n";
  ASSERT_EQ(text.size(), kReadBufferSize - 4);
  text += "abc\r\n";
  while (text.size() < 2 * kReadBufferSize - 3) text += std::string(50, 'y') + "\n";
  text += std::string(20, 'z') + "\r\nlast";
  std::vector<std::string> want = splitByteByByte(text);
  ASSERT_EQ(want.back(), "last");
  LineReader reader;
  openMemoryLineReader(text, reader);
  LineBuffer line;
  std::string previous;
  for (std::size_t i = 0; i < want.size(); ++i) {
    ASSERT_TRUE(readLine(reader, line));
    ASSERT_EQ(line.text(), want[i]) << "line " << i;
  }
  EXPECT_FALSE(readLine(reader, line));
  EXPECT_EQ(line.text(), "last");
}

TEST(LineReader, EndOfInputLeavesTheBufferAsItWas) {
  LineReader reader;
  std::string text = "first\r\nsecond\r\n";
  openMemoryLineReader(text, reader);
  LineBuffer line;
  ASSERT_TRUE(readLine(reader, line));
  ASSERT_TRUE(readLine(reader, line));
  EXPECT_FALSE(readLine(reader, line));
  EXPECT_EQ(line.text(), "second");
  EXPECT_FALSE(readLine(reader, line));
  EXPECT_EQ(line.text(), "second");

  LineReader empty;
  openMemoryLineReader("", empty);
  EXPECT_FALSE(readLine(empty, line));
  EXPECT_EQ(line.text(), "second");
}

TEST(LineReader, ReadsFilesAcrossBufferBoundaries) {
  // Line ends placed around the reader's buffer size, including a CR LF split
  // between two reads, must come out as with a memory reader.
  test::TempDir dir;
  for (std::size_t firstLength : {kReadBufferSize - 2, kReadBufferSize - 1, kReadBufferSize,
                                  kReadBufferSize + 1, 2 * kReadBufferSize - 1}) {
    SCOPED_TRACE(firstLength);
    std::string text = std::string(firstLength, 'x') + "\r\nsecond\r\n\r\nfourth";
    test::writeFile(dir.file("f"), text);
    LineReader reader;
    ASSERT_EQ(openLineReader(FileSystem{}, dir.file("f").c_str(), reader), OpenStatus::ok);
    EXPECT_EQ(readAll(reader), splitByteByByte(text));
    EXPECT_FALSE(reader.failed);
    closeLineReader(reader);
  }
}

#ifndef _WIN32
TEST(LineReader, ReadsFromAPipe) {
  int fds[2];
  ASSERT_EQ(::pipe(fds), 0);
  std::thread writer([fd = fds[1]] {
    // Written in small pieces, the CR and its LF in different writes.
    for (const char* piece : {"one\r", "\ntw", "o\r", "\n", "three"}) {
      ssize_t n = ::write(fd, piece, std::char_traits<char>::length(piece));
      (void)n;
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    ::close(fd);
  });
  LineReader reader;
  reader.file.fd = fds[0];
  EXPECT_EQ(readAll(reader), (std::vector<std::string>{"one", "two", "three"}));
  writer.join();
  closeLineReader(reader);
}
#endif

TEST(LineReader, RefusesMissingFilesAndDirectories) {
  test::TempDir dir;
  LineReader reader;
  EXPECT_EQ(openLineReader(FileSystem{}, dir.file("missing").c_str(), reader),
            OpenStatus::cannotOpen);
  EXPECT_EQ(openLineReader(FileSystem{}, dir.path.c_str(), reader), OpenStatus::cannotOpen);
}

TEST(LineReader, ReadsTheFilesOfAMemoryFileSystemByExactName) {
  MemoryFiles memory = {{"a.rep", "one\r\ntwo"}, {"b.rep", ""}};
  FileSystem files{&memory};
  LineReader reader;
  ASSERT_EQ(openLineReader(files, "a.rep", reader), OpenStatus::ok);
  EXPECT_EQ(readAll(reader), (std::vector<std::string>{"one", "two"}));
  ASSERT_EQ(openLineReader(files, "b.rep", reader), OpenStatus::ok);
  EXPECT_EQ(readAll(reader), std::vector<std::string>{});
  EXPECT_EQ(openLineReader(files, "A.rep", reader), OpenStatus::cannotOpen);
  EXPECT_EQ(openLineReader(files, "c.rep", reader), OpenStatus::cannotOpen);
}

#ifndef _WIN32
TEST(LineReader, ReleasesItsFileWhenItGoes) {
  test::TempDir dir;
  test::writeFile(dir.file("f"), "line\r\n");
  int fd;
  {
    LineReader reader;
    ASSERT_EQ(openLineReader(FileSystem{}, dir.file("f").c_str(), reader), OpenStatus::ok);
    fd = reader.file.fd;
    ASSERT_GE(::fcntl(fd, F_GETFD), 0);
    LineReader moved = std::move(reader);
    EXPECT_EQ(reader.file.fd, -1);
    EXPECT_EQ(moved.file.fd, fd);
    LineBuffer line;
    EXPECT_TRUE(readLine(moved, line));
  }
  EXPECT_EQ(::fcntl(fd, F_GETFD), -1);
}
#endif

TEST(LineReader, SkipsAByteOrderMarkOnlyAtTheStart) {
  struct Case {
    std::string input;
    std::vector<std::string> want;
  } cases[] = {
      {"\xEF\xBB\xBFtemplate\r\n", {"template"}},
      {"\xEF\xBB\xBF", {}},
      {"\xEF\xBBx\r\n", {"\xEF\xBBx"}},
      {"ab", {"ab"}},
      {"plain\r\n\xEF\xBB\xBF\r\n", {"plain", "\xEF\xBB\xBF"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.input);
    LineReader reader;
    openMemoryLineReader(c.input, reader);
    skipByteOrderMark(reader);
    EXPECT_EQ(readAll(reader), c.want);
  }
}

// What readLineHolding must do: read line by line until a line's text (cut
// to kMaxLineLength bytes) holds the needle. Gives the line found, or "-"
// when none is, followed by every line after it.
std::vector<std::string> lineByLine(const std::string& text, const std::string& needle) {
  LineReader reader;
  openMemoryLineReader(text, reader);
  LineBuffer line;
  std::vector<std::string> got = {"-"};
  while (readLine(reader, line)) {
    if (line.text().find(needle) != std::string_view::npos) {
      got = readAll(reader);
      got.insert(got.begin(), std::string(line.text()));
      break;
    }
  }
  return got;
}

std::vector<std::string> bySearch(const std::string& text, const std::string& needle) {
  LineReader reader;
  openMemoryLineReader(text, reader);
  LineBuffer line;
  if (!readLineHolding(reader, line, needle)) return {"-"};
  std::vector<std::string> got = readAll(reader);
  got.insert(got.begin(), std::string(line.text()));
  return got;
}

TEST(LineReader, FindsTheLineHoldingANeedleAsLineByLineReadingWould) {
  const std::string needle = "Status of Players";
  // `text` and filler after it that puts the next byte at `offset` of the
  // input.
  auto upTo = [](std::size_t offset, const std::string& lineEnd, std::string text = "") {
    while (text.size() + 80 + lineEnd.size() < offset) text += std::string(80, 'x') + lineEnd;
    return text + std::string(offset - text.size() - lineEnd.size(), 'y') + lineEnd;
  };
  const std::size_t edge = kReadBufferSize;
  struct Case {
    std::string name, text;
  } cases[] = {
      {"first line", needle + "\r\nh1\r\n"},
      {"none", "a\r\nb\nc\r"},
      {"last line, no line end", "a\n" + needle},
      {"CR LF", "a\r\nStatus of\r\n" + needle + " x\r\nh1\r\n"},
      {"LF", "a\nStatus of\nb " + needle + "\nh1\n"},
      {"CR", "a\rStatus of\rb " + needle + "\rh1\r"},
      {"ends at byte 255", std::string(238, 'a') + needle + "\nh1\n"},
      {"ends at byte 256", std::string(239, 'a') + needle + "\nh1\n" + needle + "!\n"},
      {"past 255 of a long line, then found",
       std::string(400, 'a') + needle + "\n" + needle + "\n"},
      {"a line longer than the buffer",
       std::string(edge + 100, 'a') + needle + "\nb\n" + needle + "\nh1\n"},
      {"needle split across reads", upTo(edge - 5, "\r\n") + needle + "\r\nh1\r\n"},
      {"needle split, at byte 255", upTo(edge - 250, "\n") + std::string(238, 'a') + needle + "\n"},
      {"needle split, at byte 256", upTo(edge - 250, "\n") + std::string(239, 'a') + needle + "\n"},
      {"CR LF split across reads", upTo(edge - 1, "\r") + "\n" + needle + "\r\nh1\r\n"},
      {"line end split before it", upTo(edge - 2, "x") + "\r\n" + needle + "\r\nh1\r\n"},
      {"needle after a CR at the end", upTo(edge, "\r") + needle + "\r\nh1\r\n"},
      {"almost a needle at the end", upTo(edge - 3, "\n") + "Sta\n" + needle + "\n"},
      // The rest of a long line starts the second read; the third starts
      // with the line that holds the needle, whole.
      {"a long line across reads, then the needle across the next",
       upTo(2 * edge - 8, "\n", upTo(edge - 300, "\n") + std::string(599, 'f') + "\n") + needle +
           "\nh1\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> want = lineByLine(c.text, needle);
    EXPECT_EQ(bySearch(c.text, needle), want);
  }
  EXPECT_EQ(bySearch(cases[6].text, needle).front().size(), 255u);   // found at the limit
  EXPECT_EQ(bySearch(cases[7].text, needle).front(), needle + "!");  // the first line is passed
}

TEST(LineReader, FindsTheLineHoldingANeedleInRandomText) {
  // Short lines of few letters, line ends of every kind, and the needle
  // spread through them, over more than one buffer.
  std::mt19937 random(11);
  const std::string needle = "StSt";
  const char* pieces[] = {"S", "t", "St", "StS", "\r", "\n", "\r\n", "x", "StSt", "tS"};
  for (int round = 0; round < 20; ++round) {
    SCOPED_TRACE(round);
    std::string text;
    std::size_t size = round < 10 ? 300 : kReadBufferSize + 1000;
    while (text.size() < size) text += pieces[random() % std::size(pieces)];
    if (round % 3 == 0) text.insert(random() % text.size(), std::string(300, 'z'));
    EXPECT_EQ(bySearch(text, needle), lineByLine(text, needle));
  }
}

}  // namespace
}  // namespace rating
