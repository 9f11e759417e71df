#pragma once
// The drivers of vector images: the metafile driver (registry number 10)
// reads ".emf" and ".wmf" files and metafile graphics, and replays the
// metafile into the PDF canvas's drawing calls; the document driver
// (number 11) takes one page of a word-processor document as a metafile,
// through the office suite the component starts.

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <string_view>

#include "docengine/content/images/ImageDrivers.h"

namespace quib {

class TMetafile;
class TPdfCanvas;
class TQuibVectorImage;
class TQuibVectorImageResource;

class TQuibVectorImageDriver : public TQuibCustomImageDriver {
 public:
  using TQuibCustomImageDriver::TQuibCustomImageDriver;

  // The loaded metafile; nullptr while there is none.
  virtual const TMetafile* Metafile() = 0;
  // Replays the metafile into the object's client rectangle on the canvas.
  virtual void DrawImage(TPdfCanvas& aCanvas) = 0;
  TQuibVectorImage& Image() const;
  TQuibVectorImageResource* Resource() const;
};

class TQuibVectorImageDriver_Metafile : public TQuibVectorImageDriver {
 public:
  static const TQuibVisualObjectDriverClass ClassInfo;
  static constexpr std::uint8_t RegistryIndex = 10;
  using TQuibVectorImageDriver::TQuibVectorImageDriver;
  const TQuibVisualObjectDriverClass& Class() const override { return ClassInfo; }

  // The resource's metafile, rebuilt from its bytes when it was let go.
  const TMetafile* Metafile() override;
  // The canvas style and recording state are the same afterwards, also
  // when a canvas call fails; the page's graphic states too.
  void DrawImage(TPdfCanvas& aCanvas) override;
  // What the replays passed over, each text once, sorted.
  const std::set<std::string>& Warnings() const { return FWarnings; }

 protected:
  std::unique_ptr<TGraphic> NewGraphic() const override;
  // The metafile of a platform metafile handle (an integer value).
  void LoadFromValue(const TQuibVariant& aValue, TGraphic& aGraphic) override;
  TQuibGraphicType ResourceKind() const override { return TQuibGraphicType::grMetafile; }
  std::unique_ptr<TQuibCustomImageResource> MakeResource(TQuibGraphicType aKind, std::unique_ptr<TGraphic> aGraphic,
                                                         TQuibMemoryStream aDataStream) override;
  bool ResourceFits(const TQuibCustomImageResource& aResource) const override;

 private:
  std::set<std::string> FWarnings;
};

// One page of a word-processor document (".doc", ".docx", ".odt", ".rtf",
// a ".dot" template, ...) drawn as a metafile. Only a recorded document
// names this driver; no source chooses it.
class TQuibVectorImageDriver_Doc : public TQuibVectorImageDriver_Metafile {
 public:
  static const TQuibVisualObjectDriverClass ClassInfo;
  static constexpr std::uint8_t RegistryIndex = 11;
  using TQuibVectorImageDriver_Metafile::TQuibVectorImageDriver_Metafile;
  const TQuibVisualObjectDriverClass& Class() const override { return ClassInfo; }

 protected:
  // The page is the selection (a whole number, "075" otherwise), else 1.
  // "011" without an office suite, "012" for a document it cannot open,
  // "070" for a page it cannot give as a metafile.
  void LoadFromFile(std::u16string_view aFileName, const TQuibVariant& aSelection, TGraphic& aGraphic) override;
};

}  // namespace quib
