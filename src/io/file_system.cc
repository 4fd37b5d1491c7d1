// The memory side of the file system and the choice between it and the
// platform's files. Keeping that choice here lets the run, the line reader
// and the output file be written once, against this seam.
#include "io/file_system.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <utility>

namespace rating {

InputFile::InputFile(InputFile&& other) noexcept { *this = std::move(other); }

InputFile& InputFile::operator=(InputFile&& other) noexcept {
  if (this != &other) {
    closeInputFile(*this);
    fd = std::exchange(other.fd, -1);
    memory = std::exchange(other.memory, {});
    memoryPos = std::exchange(other.memoryPos, 0);
    inMemory = std::exchange(other.inMemory, false);
    size = std::exchange(other.size, std::nullopt);
    bytesRead = std::exchange(other.bytesRead, 0);
  }
  return *this;
}

InputFile::~InputFile() { closeInputFile(*this); }

bool openInputFile(const FileSystem& files, const char* path, InputFile& file) {
  closeInputFile(file);
  if (!files.memory) return platform::openInputFile(path, file);
  auto found = files.memory->find(std::string_view(path));
  if (found == files.memory->end()) return false;
  openMemoryInputFile(found->second, file);
  return true;
}

void openMemoryInputFile(std::string_view text, InputFile& file) {
  closeInputFile(file);
  file.memory = text;
  file.memoryPos = 0;
  file.inMemory = true;
  file.size = text.size();
}

std::ptrdiff_t readInputFile(InputFile& file, char* buffer, std::size_t size) {
  if (!file.inMemory) {
    // A file that is not open reads as empty, as the line reader expects.
    std::ptrdiff_t n = file.fd < 0 ? 0 : platform::readInputFile(file, buffer, size);
    if (n > 0) file.bytesRead += static_cast<std::uint64_t>(n);
    return n;
  }
  std::size_t left = file.memory.size() - file.memoryPos;
  std::size_t n = size < left ? size : left;
  if (n > 0) std::memcpy(buffer, file.memory.data() + file.memoryPos, n);
  file.memoryPos += n;
  file.bytesRead += n;
  return static_cast<std::ptrdiff_t>(n);
}

std::optional<std::uint64_t> inputBytesLeft(const InputFile& file) {
  if (!file.size) return std::nullopt;
  return *file.size > file.bytesRead ? *file.size - file.bytesRead : 0;
}

void closeInputFile(InputFile& file) {
  if (file.fd >= 0) platform::closeInputFile(file);
  file.fd = -1;
  file.memory = {};
  file.memoryPos = 0;
  file.inMemory = false;
  file.size.reset();
  file.bytesRead = 0;
}

OutputFile::~OutputFile() { abandonOutputFile(*this); }

namespace {

// Written once this much has been collected: few system calls, bounded memory.
constexpr std::size_t kWriteBlockSize = 256 * 1024;
// Room kept after a full block, so that a line's room is there at once.
constexpr std::size_t kRoomAfterBlock = 64 * 1024;

// Memory keeps every byte until the commit: it is never flushed.
void releaseBuffer(OutputFile& out) {
  out.buffer.reset();
  out.capacity = 0;
  out.used = 0;
  out.flushAt = SIZE_MAX;
}

}  // namespace

void flushOutput(OutputFile& out) {
  if (out.memory || out.used == 0) return;
  if (!out.failed && !platform::writeBytes(out.fd, out.buffer.get(), out.used)) {
    out.failed = true;
  }
  out.used = 0;
}

void growOutputRoom(OutputFile& out, std::size_t size) {
  flushOutput(out);  // on disk, the bytes so far go first; in memory they stay
  std::size_t needed = out.used + size;
  if (needed > out.capacity) {
    std::size_t capacity = std::max(needed, 2 * out.capacity);
    auto bytes = std::make_unique_for_overwrite<char[]>(capacity);
    if (out.used > 0) std::memcpy(bytes.get(), out.buffer.get(), out.used);
    out.buffer = std::move(bytes);
    out.capacity = capacity;
  }
}

OutputStatus openOutputFile(const FileSystem& files, const char* path, OutputFile& out,
                            NewFileKind kind) {
  abandonOutputFile(out);
  out.targetPath.clear();
  out.unnamed = false;
  out.failed = false;
  if (files.memory) {
    out.targetPath = path;
    out.memory = files.memory;
    return OutputStatus::ok;
  }
  OutputStatus status = platform::openOutputFile(path, out, kind);
  if (status == OutputStatus::ok) {
    out.capacity = kWriteBlockSize + kRoomAfterBlock;
    out.buffer = std::make_unique_for_overwrite<char[]>(out.capacity);
    out.flushAt = kWriteBlockSize;
  }
  return status;
}

void writeOutput(OutputFile& out, std::string_view bytes) {
  if (bytes.empty()) return;  // an empty view may point nowhere
  std::memcpy(outputRoom(out, bytes.size()), bytes.data(), bytes.size());
  keepOutput(out, bytes.size());
}

OutputStatus commitOutputFile(OutputFile& out) {
  if (!out.memory) {
    flushOutput(out);
    return platform::commitOutputFile(out);
  }
  (*out.memory)[out.targetPath].assign(out.buffer.get(), out.used);
  out.memory = nullptr;
  releaseBuffer(out);
  return OutputStatus::ok;
}

void abandonOutputFile(OutputFile& out) {
  if (!out.memory) platform::abandonOutputFile(out);
  out.memory = nullptr;
  releaseBuffer(out);
}

}  // namespace rating
