#pragma once
// What the document benchmarks measure with: a stream buffer that counts
// the bytes of a document and keeps none, and the process's resident
// memory as the system reports it.

#include <cstdint>
#include <fstream>
#include <streambuf>
#include <string>

namespace bench {

// Counts what is written and keeps nothing.
class CountingBuffer final : public std::streambuf {
 public:
  std::int64_t Count() const { return count_; }

 protected:
  int_type overflow(int_type c) override {
    if (!traits_type::eq_int_type(c, traits_type::eof())) ++count_;
    return traits_type::not_eof(c);
  }
  std::streamsize xsputn(const char*, std::streamsize n) override {
    count_ += n;
    return n;
  }

 private:
  std::int64_t count_ = 0;
};

// The process's resident memory now ("VmRSS:") and at its peak ("VmHWM:"),
// in KiB.
inline std::int64_t ResidentKiB(const char* field) {
  std::ifstream status("/proc/self/status");
  std::string key;
  std::int64_t value = 0;
  while (status >> key) {
    if (key == field) {
      status >> value;
      return value;
    }
    status.ignore(1 << 16, '\n');
  }
  return 0;
}

}  // namespace bench
