// The model file being written.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/platform.h"
#include "platform/write_behind.h"

namespace zemb {

// Writes the model file under a temporary name beside its final one, so that a run that ends
// early leaves neither a half file nor a damaged earlier one; commit() renames it into place.
// Every failure (open, short write, flush, close, rename) is remembered and reported.
//
// The bytes go to the file from a second thread, a buffer at a time, while the run goes on. A
// write that the system refuses (a full disk, a file-size limit) is thus reported a buffer or
// two later than it happened, at a later write, the rewrite or the commit, and never lost;
// the test hook's failure is decided as the bytes are handed over, at the same byte as ever.
class ModelFile {
 public:
  ModelFile();
  ~ModelFile();
  ModelFile(const ModelFile&) = delete;
  ModelFile& operator=(const ModelFile&) = delete;

  bool open(const std::string& path);
  bool is_open() const { return file_.valid(); }
  bool write(const void* data, size_t size);
  // Writes over bytes already written (the main header); the file must be at least that long.
  bool rewrite(int64_t offset, const void* data, size_t size);
  // Flushes, closes and renames the file to its final name.
  bool commit();
  // Closes and removes the temporary file; the final name is left as it was.
  void discard();
  int64_t size() const { return written_; }

  // Test hook: writes fail once this many bytes have reached the file.
  void fail_after(int64_t bytes) { fail_after_ = bytes; }

 private:
  bool flush();
  bool write_through(const char* data, size_t size);
  // Bytes the hook lets through of size more, all of them without it.
  size_t allowed(size_t size) const;
  platform::File file_;
  std::string path_, temp_;
  platform::WriteBehind behind_;
  int64_t written_ = 0;  // bytes accepted, buffered ones included
  int64_t flushed_ = 0;  // bytes handed over to be written
  int64_t fail_after_ = -1;
};

}  // namespace zemb
