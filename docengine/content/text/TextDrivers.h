#pragma once
// The drivers a text object reads its source through: plain text (a value,
// a text file, a text control or list, the clipboard) and the composite
// driver of a text made of child texts. Each loads its source, hands the
// text to the laying-out text in blocks, and gives the whole text plain.
// Also the text class's choice of driver for a value, a file or an object
// (RTF goes to the rich-text driver, RichTextDriver.h).

#include <cstdint>
#include <string>
#include <string_view>

#include "docengine/core/objects/VisualObjectDriver.h"
#include "docengine/core/values/QuibVariant.h"

namespace quib {

class TQuibSourceObject;
class TQuibText;

class TQuibTextDriver : public TQuibVisualObjectDriver {
 public:
  using TQuibVisualObjectDriver::TQuibVisualObjectDriver;
  // The text the driver reads for.
  TQuibText& SourceText() const;
  // The text being laid out: the parent of a child text of a composite,
  // else the source text itself.
  TQuibText& MasterText() const;
  virtual std::u16string GetPlainText() const = 0;
  // Hands the text to the master text's AddBlock; NewLine: the first block
  // starts a new paragraph.
  virtual void LoadBlock(bool NewLine) = 0;
};

class TQuibTextDriver_Plain final : public TQuibTextDriver {
 public:
  static const TQuibVisualObjectDriverClass ClassInfo;
  static constexpr std::uint8_t RegistryIndex = 1;
  using TQuibTextDriver::TQuibTextDriver;
  const TQuibVisualObjectDriverClass& Class() const override { return ClassInfo; }
  void Load() override;
  std::u16string GetPlainText() const override { return FPlainText; }
  void LoadBlock(bool NewLine) override;

 private:
  std::u16string FPlainText;
};

class TQuibTextDriver_Composite final : public TQuibTextDriver {
 public:
  static const TQuibVisualObjectDriverClass ClassInfo;
  static constexpr std::uint8_t RegistryIndex = 3;
  using TQuibTextDriver::TQuibTextDriver;
  const TQuibVisualObjectDriverClass& Class() const override { return ClassInfo; }
  bool HasRichInfo() const override { return true; }
  void Load() override;
  std::u16string GetPlainText() const override;
  void LoadBlock(bool NewLine) override;
};

// The text class's driver look-ups (TQuibVisualObjectClass).
bool FindTextValueDriver(const TQuibVariant& aValue, const TQuibVariant& aSelection,
                         const TQuibVisualObjectDriverClass*& aDriverClass, bool Probing);
bool FindTextFileDriver(std::u16string_view aFileName, const TQuibVariant& aSelection,
                        const TQuibVisualObjectDriverClass*& aDriverClass, bool Probing);
bool FindTextObjectDriver(const TQuibSourceObject& aObject, const TQuibVariant& aSelection,
                          const TQuibVisualObjectDriverClass*& aDriverClass, bool Probing);

}  // namespace quib
