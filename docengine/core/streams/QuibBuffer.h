#pragma once
// A block of heap memory with its size, allocated with malloc so that it can
// pass to and from the companion libraries' C interface unchanged. Memory
// streams hand their finished buffers out as these, and adopt them back,
// without copying.

#include <cstddef>
#include <cstdlib>
#include <memory>
#include <span>
#include <utility>

namespace quib {

class TQuibBuffer {
 public:
  TQuibBuffer() = default;
  // A moved-from buffer is empty.
  TQuibBuffer(TQuibBuffer&& other) noexcept
      : data_(std::move(other.data_)), size_(std::exchange(other.size_, 0)) {}
  TQuibBuffer& operator=(TQuibBuffer&& other) noexcept {
    data_ = std::move(other.data_);
    size_ = std::exchange(other.size_, 0);
    return *this;
  }

  // size bytes, all zero.
  static TQuibBuffer Allocate(std::size_t size);
  static TQuibBuffer Copy(std::span<const std::byte> bytes);
  // Takes ownership of memory from malloc (or a C library that says so).
  static TQuibBuffer Adopt(void* data, std::size_t size);

  std::byte* Data() { return data_.get(); }
  const std::byte* Data() const { return data_.get(); }
  std::size_t Size() const { return size_; }
  std::span<std::byte> Bytes() { return {data_.get(), size_}; }
  std::span<const std::byte> Bytes() const { return {data_.get(), size_}; }
  bool Empty() const { return size_ == 0; }

  // Changes the size in place where the allocator can. Bytes added are left
  // as the allocator gives them: the caller writes them before anything
  // reads them (a stream's room to grow into, whose pages then stay
  // untouched until they are used).
  void Reallocate(std::size_t size);

  // Hands the memory to a C caller, who frees it with free().
  void* Release();

 private:
  struct FreeDeleter {
    void operator()(std::byte* p) const noexcept { std::free(p); }
  };
  TQuibBuffer(std::byte* data, std::size_t size) : data_(data), size_(size) {}

  std::unique_ptr<std::byte, FreeDeleter> data_;
  std::size_t size_ = 0;

  // The stream hands out its whole allocation but reports only its data.
  friend class TQuibMemoryStream;
};

}  // namespace quib
