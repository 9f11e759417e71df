#pragma once
// What the PDF canvas asks of a security handler that encrypts the file as
// it is written: the bytes of every string and stream of an object, under
// that object's key, and the encryption dictionary the trailer names. Not
// encrypted: strings inside content streams (the whole stream is), the
// file identifier in the trailer, the encryption dictionary's own values.

#include <cstdint>
#include <span>

namespace quib {

class TPdfCanvas;

class TPdfSecurityHandler {
 public:
  virtual ~TPdfSecurityHandler() = default;

  // Encrypts aData in place with the key of object aObjNo (above 0).
  virtual void EncryptObjectData(std::int32_t aObjNo, std::span<std::byte> aData) const = 0;
  // Writes the encryption dictionary through the canvas; its number.
  virtual std::int32_t WriteEncryptDictionary(TPdfCanvas& aCanvas) const = 0;
};

}  // namespace quib
