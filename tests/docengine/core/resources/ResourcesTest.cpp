// The component's shared resources: identifiers, deletion, the record a
// recorded document keeps of a resource, and what a new document or a
// replay keeps of them.

#include <string>
#include <vector>

#include "docengine/core/resources/QuibResourceList.h"
#include "tests/docengine/support/RecorderTestSupport.h"
#include "tests/docengine/core/resources/ResourceTestSupport.h"

namespace quib::testing {
namespace {

// An image-like resource: no name, its data given at creation.
class TestPictureResource : public TQuibResource {
 public:
  explicit TestPictureResource(TQuib& quib, std::string_view data = {})
      : TQuibResource(quib, u"Image 3", StreamOf(data)) {}
  std::u16string_view ResIDRoot() const override { return u"Pic"; }

  static TQuibMemoryStream StreamOf(std::string_view data) {
    TQuibMemoryStream stream;
    stream.WriteRawByteString(data);
    return stream;
  }
};

// A named resource that holds data, as an embedded file does.
class TestFileResource : public TQuibNamedResource {
 public:
  TestFileResource(TQuib& quib, std::u16string name, std::string_view data)
      : TQuibNamedResource(quib, {}, std::move(name), TestPictureResource::StreamOf(data)) {}
  std::u16string_view ResIDRoot() const override { return u"Attach"; }
};

std::vector<std::u16string> IDs(const TQuibResources& resources) {
  std::vector<std::u16string> ids;
  for (std::size_t i = 0; i < resources.Count(); ++i) ids.push_back(resources[i].ResID());
  return ids;
}

TEST_F(ResourceTest, IdentifiersTakeTheSmallestFreeNumberOfTheirRoot) {
  TQuibResources& resources = Resources();
  resources.Make<TQuibLocation>(quib, 0, 0, u"A");
  TQuibLocation& second = resources.Make<TQuibLocation>(quib, 0, 0, u"B");
  resources.Make<TestPictureResource>(quib);
  resources.Make<TQuibLocation>(quib, 0, 0, u"C");
  // A class without a root gives an empty identifier, which names nothing.
  resources.Make<TQuibResource>(quib);
  EXPECT_EQ(IDs(resources), (std::vector<std::u16string>{u"Loc1", u"Loc2", u"Pic1", u"Loc3", u""}));
  EXPECT_EQ(resources.FindByID(u"LOC3"), &resources[3]);
  EXPECT_EQ(resources.FindByID(u""), nullptr);

  resources.Delete(second);
  EXPECT_EQ(resources.FindByID(u"Loc2"), nullptr);
  EXPECT_EQ(resources.Make<TQuibLocation>(quib, 0, 0, u"D").ResID(), u"Loc2");
  EXPECT_EQ(resources.Make<TQuibLocation>(quib, 0, 0, u"E").ResID(), u"Loc4");
  // The list keeps creation order; the reused number goes to the end.
  EXPECT_EQ(IDs(resources), (std::vector<std::u16string>{u"Loc1", u"Pic1", u"Loc3", u"", u"Loc2", u"Loc4"}));

  resources.Delete(0);
  EXPECT_EQ(resources.Make<TestPictureResource>(quib).ResID(), u"Pic2");
  EXPECT_EQ(resources.Make<TQuibLocation>(quib, 0, 0, u"F").ResID(), u"Loc1");
  EXPECT_EQ(RaisedError([&] { resources.Delete(99); })->Param1(), "TQuibResources.Delete");
}

TEST_F(ResourceTest, NamedResourcesAreFoundByNameInListOrderWhateverTheLetterCase) {
  TQuibResources& resources = Resources();
  const auto named = [&](const TQuibResources& aList, std::u16string_view aName) {
    std::vector<std::u16string> ids;
    for (const TQuibNamedResource* resource : aList.Named(aName)) ids.push_back(resource->ResID());
    return ids;
  };
  TQuibLocation& chapter = resources.Make<TQuibLocation>(quib, 0, 0, u"Глава");
  resources.Make<TestPictureResource>(quib);
  resources.Make<TestFileResource>(quib, u"глава", "N");
  resources.Make<TQuibLocation>(quib, 0, 0, u"Intro");
  EXPECT_EQ(named(resources, u"ГЛАВА"), (std::vector<std::u16string>{u"Loc1", u"Attach1"}));
  EXPECT_EQ(named(resources, u"intro"), (std::vector<std::u16string>{u"Loc2"}));
  EXPECT_EQ(named(resources, u"Глав"), (std::vector<std::u16string>{}));

  // A deleted resource is no longer found; one made again under its name is.
  resources.Delete(chapter);
  EXPECT_EQ(named(resources, u"глава"), (std::vector<std::u16string>{u"Attach1"}));
  resources.Make<TQuibLocation>(quib, 0, 0, u"ГЛАВА");
  EXPECT_EQ(named(resources, u"Глава"), (std::vector<std::u16string>{u"Attach1", u"Loc1"}));

  // Lists that exchange their resources exchange what they find.
  TQuibResources other;
  other.Swap(resources);
  EXPECT_TRUE(named(resources, u"Intro").empty());
  EXPECT_EQ(resources.FindByID(u"Loc2"), nullptr);
  EXPECT_EQ(named(other, u"Intro"), (std::vector<std::u16string>{u"Loc2"}));
  EXPECT_NE(other.FindByID(u"Loc2"), nullptr);
  EXPECT_EQ(resources.Make<TQuibLocation>(quib, 0, 0, u"Intro").ResID(), u"Loc1");
  EXPECT_EQ(other.Make<TQuibLocation>(quib, 0, 0, u"Outro").ResID(), u"Loc3");
}

TEST_F(ResourceTest, AResourceIsRecordedAsItsLengthHeaderAndData) {
  TestPictureResource& picture = Resources().Make<TestPictureResource>(quib, "AB");
  EXPECT_EQ(picture.ContextDescription(), u"Image 3");
  TQuibMemoryStream document;
  document.WriteByte(0x99);
  picture.RecordDataStream(document);
  // Header: the identifier as a counted UTF-16 text (13 bytes); then the data.
  EXPECT_EQ(Hex(document.Memory()), Hex("99 0F000000 02 04000000 5000 6900 6300 3100 4142"));
}

TEST_F(ResourceTest, ANewDocumentDeletesTheResourcesAndAReplayKeepsThoseWithData) {
  TQuibResources& resources = Resources();
  TestPictureResource& picture = resources.Make<TestPictureResource>(quib, "AB");
  resources.Make<TQuibLocation>(quib, 0, 0, u"Intro");
  TestFileResource& file = resources.Make<TestFileResource>(quib, u"notes.txt", "N");
  resources.Make<TestFileResource>(quib, u"empty.txt", "");
  for (TQuibResource* kept : {static_cast<TQuibResource*>(&picture), static_cast<TQuibResource*>(&file)}) {
    kept->SetPdfObjNo(14);
    kept->SetInUse(true);
  }

  resources.PrepareForDocument(/*aReplaying=*/true);
  EXPECT_EQ(IDs(resources), (std::vector<std::u16string>{u"Pic1", u"Attach1"}));
  EXPECT_EQ(picture.PdfObjNo(), 0);
  EXPECT_EQ(file.PdfObjNo(), 0);
  EXPECT_FALSE(file.SavedToPdf());

  // Marked unused before a replay, then only what the replay uses stays.
  resources.ResetInUse();
  picture.SetInUse(true);
  resources.DeleteUnused();
  EXPECT_EQ(IDs(resources), (std::vector<std::u16string>{u"Pic1"}));

  resources.PrepareForDocument(/*aReplaying=*/false);
  EXPECT_TRUE(resources.Empty());
}

TEST_F(ResourceTest, OnlyThePdfCanvasTakesPdfObjects) {
  TQuibLocation& location = Resources().Make<TQuibLocation>(quib, 0, 0, u"Intro");
  quib.SetCanvas(std::make_unique<TestPageCanvas>(quib));
  const auto error = RaisedError([&] { location.SaveToPdf(); });
  ASSERT_TRUE(error.has_value());
  EXPECT_EQ(error->ErrorNo(), 0);
  EXPECT_EQ(error->Param1(), "TQuibResource.SaveToPdf");
  EXPECT_FALSE(location.SavedToPdf());
}

}  // namespace
}  // namespace quib::testing
