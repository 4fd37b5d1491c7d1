// The memory side of the file system and the choice between it and the
// platform's files. Keeping that choice here lets the run, the line reader
// and the output file be written once, against this seam.
#include "io/file_system.h"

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

void flushBuffer(OutputFile& out) {
  if (out.buffer.empty()) return;
  if (!out.failed && !platform::writeBytes(out.fd, out.buffer.data(), out.buffer.size())) {
    out.failed = true;
  }
  out.buffer.clear();
}

}  // namespace

OutputStatus openOutputFile(const FileSystem& files, const char* path, OutputFile& out,
                            NewFileKind kind) {
  abandonOutputFile(out);
  out.targetPath.clear();
  out.buffer.clear();
  out.unnamed = false;
  out.failed = false;
  if (files.memory) {
    out.targetPath = path;
    out.memory = files.memory;
    return OutputStatus::ok;
  }
  OutputStatus status = platform::openOutputFile(path, out, kind);
  if (status == OutputStatus::ok) out.buffer.reserve(kWriteBlockSize);
  return status;
}

void writeOutput(OutputFile& out, std::string_view bytes) {
  out.buffer.append(bytes);
  if (!out.memory && out.buffer.size() >= kWriteBlockSize) flushBuffer(out);
}

OutputStatus commitOutputFile(OutputFile& out) {
  if (!out.memory) {
    flushBuffer(out);
    return platform::commitOutputFile(out);
  }
  (*out.memory)[out.targetPath] = std::move(out.buffer);
  out.buffer.clear();
  out.memory = nullptr;
  return OutputStatus::ok;
}

void abandonOutputFile(OutputFile& out) {
  if (!out.memory) return platform::abandonOutputFile(out);
  out.buffer.clear();
  out.memory = nullptr;
}

}  // namespace rating
