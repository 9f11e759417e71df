#pragma once
// Shared resources that pages place as external objects (images, layers):
// the shared resources dictionary names each by its identifier under
// "/XObject", images first, then layers, each group in the order of the
// component's resource list.

#include <cstdint>

namespace quib {

enum class TPdfXObjectGroup : std::uint8_t { Image, Layer };

class TPdfXObjectResource {
 public:
  virtual TPdfXObjectGroup XObjectGroup() const = 0;
  // The object number of an image's soft mask (its alpha channel); 0 when
  // it has none.
  virtual std::int32_t SoftMaskObjNo() const { return 0; }

 protected:
  ~TPdfXObjectResource() = default;
};

}  // namespace quib
