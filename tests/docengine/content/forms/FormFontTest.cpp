// The font of a document's form fields, which a reader types and draws
// the fields' text with: read back from the written file, its widths are
// those of its font program.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "docengine/content/forms/ControlEdits.h"
#include "tests/docengine/content/forms/ControlTestSupport.h"
#include "tests/docengine/support/PdfFontReadBack.h"

namespace quib::testing {
namespace {

class FormFontTest : public ControlPdfTest {};

// A reader shows glyph 0 for a character typed into the field that the
// font lacks: CID 0 advances as the .notdef of the font program (750
// units in Liberation Sans), whatever the page drew; and every CID a code
// reaches advances as its glyph in the program, those of the characters
// the font lacks among them (a tab, which the layout gives no width, and
// an ideograph).
TEST_F(FormFontTest, AFormsCompositeFontWritesTheWidthsOfItsFontProgram) {
  tovrel.SetTextEncoding(TTextEncoding::tcUnicode);
  tovrel.SetCompressionPolicy(TCompressionPolicy::cpFast);
  tovrel.BeginDoc();
  Canvas().SetFontName(u"Arial");
  Canvas().TextOut(100, 300, u"Ab\t\u4e2d");
  Canvas().CreateEditBox(u"FontName=Arial").Put(100, 100);
  tovrel.EndDoc();
  const fs::path path = File("out.pdf");
  CheckPdf(path);
  const std::string file = TestFolder::ReadBytes(path);
  const int descendant = ObjectHolding(file, "/Subtype/CIDFontType2");
  ASSERT_NE(descendant, 0);
  const std::string descendantText = ObjectText(file, descendant);
  const int descriptor = ReferenceAfter(descendantText, "/FontDescriptor ");
  const std::vector<int> advances =
      FontProgramAdvances(StreamData(file, ReferenceAfter(ObjectText(file, descriptor), "/FontFile2 ")));
  ASSERT_FALSE(advances.empty());
  const TCidWidths widths = CidWidths(descendantText);
  EXPECT_EQ(advances[0], 750);
  EXPECT_EQ(widths.Of(0), 750);

  const int type0 = ObjectHolding(file, "/Subtype/Type0");
  const std::map<std::uint32_t, std::uint32_t> cids =
      CMapCids(StreamData(file, ReferenceAfter(ObjectText(file, type0), "/Encoding ")));
  ASSERT_TRUE(cids.contains(0x4e2d));
  EXPECT_NE(cids.at(0x4e2d), 0u);
  // The field's font holds the whole first block the page drew from.
  EXPECT_TRUE(cids.contains(U'\u00e9'));
  for (const auto& [code, cid] : cids) {
    ASSERT_LT(cid, advances.size());
    EXPECT_EQ(widths.Of(cid), advances[cid]) << "code " << code << ", CID " << cid;
  }
}

}  // namespace
}  // namespace quib::testing
