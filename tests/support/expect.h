// Expected model files, written field by field from hand-worked values, and a comparison that
// names the first record and field that differ.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace zemb::test {

class ExpectedFile {
 public:
  // Starts a record; the fields that follow belong to it in messages.
  ExpectedFile& record(const std::string& name) {
    record_ = name;
    return *this;
  }
  // Starts the index-th record of a run of like records: "element 3".
  ExpectedFile& record(const std::string& name, int index) {
    return record(name + " " + std::to_string(index));
  }
  ExpectedFile& i8(const char* field, int8_t v) { return put(field, &v, 1); }
  ExpectedFile& u8(const char* field, uint8_t v) { return put(field, &v, 1); }
  ExpectedFile& i16(const char* field, int16_t v) { return put(field, &v, 2); }
  ExpectedFile& u16(const char* field, uint16_t v) { return put(field, &v, 2); }
  ExpectedFile& i32(const char* field, int32_t v) { return put(field, &v, 4); }
  ExpectedFile& f32(const char* field, float v) { return put(field, &v, 4); }
  ExpectedFile& text(const char* field, const std::string& s) {
    return put(field, s.data(), s.size());
  }
  ExpectedFile& zeros(const char* field, size_t n) {
    return put(field, std::string(n, '\0').data(), n);
  }

  // Appends another expected file's records, names and all.
  ExpectedFile& append(const ExpectedFile& more) {
    for (const Field& f : more.fields_) fields_.push_back({bytes_.size() + f.offset, f.name});
    bytes_ += more.bytes_;
    return *this;
  }
  // Another file's bytes as records of record_size bytes each ("element 1", "element 2", ...),
  // for comparing two files written by the program where only the record layout is known.
  static ExpectedFile records_of(const std::string& name, const std::string& bytes,
                                 size_t record_size) {
    ExpectedFile file;
    if (record_size == 0) record_size = bytes.size() + 1;  // one record, never an endless loop
    for (size_t at = 0, k = 1; at < bytes.size(); at += record_size, ++k)
      file.record(name, static_cast<int>(k)).text("bytes", bytes.substr(at, record_size));
    return file;
  }

  const std::string& bytes() const { return bytes_; }
  // "record.field" of the byte at offset.
  std::string name_at(size_t offset) const {
    std::string name = "(past the expected end)";
    for (const Field& f : fields_)
      if (f.offset <= offset) name = f.name;
    return name;
  }

 private:
  struct Field {
    size_t offset;
    std::string name;
  };
  ExpectedFile& put(const char* field, const void* p, size_t n) {
    fields_.push_back({bytes_.size(), record_ + "." + field});
    bytes_.append(static_cast<const char*>(p), n);
    return *this;
  }
  std::string record_ = "?";
  std::string bytes_;
  std::vector<Field> fields_;
};

inline ::testing::AssertionResult SameModel(const ExpectedFile& expected,
                                            const std::string& actual) {
  const std::string& e = expected.bytes();
  size_t n = e.size() < actual.size() ? e.size() : actual.size();
  for (size_t k = 0; k < n; ++k) {
    if (e[k] != actual[k]) {
      char bytes[64];
      std::snprintf(bytes, sizeof bytes, ": expected 0x%02x, got 0x%02x",
                    static_cast<unsigned>(e[k]) & 0xFF, static_cast<unsigned>(actual[k]) & 0xFF);
      return ::testing::AssertionFailure()
             << "model files differ at byte " << k << " in " << expected.name_at(k) << bytes;
    }
  }
  if (e.size() != actual.size())
    return ::testing::AssertionFailure()
           << "model file has " << actual.size() << " bytes, expected " << e.size()
           << " (first missing or extra byte at " << n << ", in " << expected.name_at(n) << ")";
  return ::testing::AssertionSuccess();
}

}  // namespace zemb::test
