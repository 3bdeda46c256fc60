// The model file being written.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/platform.h"

namespace zemb {

// Writes the model file under a temporary name beside its final one, so that a run that ends
// early leaves neither a half file nor a damaged earlier one; commit() renames it into place.
// Every failure (open, short write, flush, close, rename) is remembered and reported.
class ModelFile {
 public:
  ModelFile() = default;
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
  platform::File file_;
  std::string path_, temp_;
  std::vector<char> buf_;
  int64_t written_ = 0;  // bytes accepted, buffered ones included
  int64_t flushed_ = 0;  // bytes on the file
  int64_t fail_after_ = -1;
};

}  // namespace zemb
