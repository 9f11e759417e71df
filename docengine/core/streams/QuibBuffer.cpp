/*
 * Creates, adopts, resizes and gives up blocks of the malloc family, keeping pointer and size in
 * step. Asking for zero bytes gives an empty buffer without a block.
 */
#include "docengine/core/streams/QuibBuffer.h"

#include <cstring>
#include <new>

namespace quib {

TQuibBuffer TQuibBuffer::Allocate(std::size_t size) {
  if (size == 0) return {};
  auto* data = static_cast<std::byte*>(std::calloc(size, 1));
  if (data == nullptr) throw std::bad_alloc();
  return TQuibBuffer(data, size);
}

TQuibBuffer TQuibBuffer::Copy(std::span<const std::byte> bytes) {
  TQuibBuffer buffer = Allocate(bytes.size());
  if (!bytes.empty()) std::memcpy(buffer.Data(), bytes.data(), bytes.size());
  return buffer;
}

TQuibBuffer TQuibBuffer::Adopt(void* data, std::size_t size) {
  return TQuibBuffer(static_cast<std::byte*>(data), data == nullptr ? 0 : size);
}

void TQuibBuffer::Reallocate(std::size_t size) {
  if (size == 0) {
    data_.reset();
    size_ = 0;
    return;
  }
  // If realloc fails, data_ still owns the old block unchanged. If it succeeds, the old pointer is
  // no longer valid, so it is released rather than freed.
  auto* data = static_cast<std::byte*>(std::realloc(data_.get(), size));
  if (data == nullptr) throw std::bad_alloc();
  (void)data_.release();
  data_.reset(data);
  size_ = size;
}

void* TQuibBuffer::Release() {
  size_ = 0;
  return data_.release();
}

}  // namespace quib
