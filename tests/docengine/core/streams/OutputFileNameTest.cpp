/*
 * Checks how the name of an output file is composed from a given name, a folder, a title and the
 * accepted extensions. ComposeOutputFileName is tried first as a plain function of its request;
 * BuildOutputFileName then does the same on a component and also stores the result. That stored
 * name is used again until FileName changes.
 */
#include <gtest/gtest.h>

#include <string>

#include "docengine/core/streams/OutputFileName.h"
#include "platform/system/Registry.h"
#include "tests/docengine/core/document/LifecycleTestSupport.h"

namespace quib::testing {
namespace {

// The accepted extensions are joined in one string, such as ".bmp.jpg.jpeg". A match must cover a
// whole extension, so ".p" does not count as part of ".pdf".
struct NameCase {
  const char* fileName;
  const char* title;
  const char* defaultExt;
  const char* acceptedExts;
  const char* expected;
};

TEST(OutputFileName, FollowsTheNamingRules) {
  const NameCase cases[] = {
      {"/d/out.JPG", "", ".pdf", ".pdf", "/d/out.pdf"},  // an engine extension the channel does not take
      {"/d/out", "", ".pdf", ".pdf", "/d/out.pdf"},      // none
      {"/d/out.", "", ".pdf", ".pdf", "/d/out.pdf"},     // a trailing full stop
      {"/d/x.abc", "", ".pdf", ".pdf", "/d/x.abc.pdf"},  // one the engine does not know
      {"/d/out.PDF", "", ".pdf", ".pdf", "/d/out.PDF"},  // accepted, whatever its case
      {"/d/x.p", "", ".pdf", ".pdf", "/d/x.p.pdf"},      // ".p" is no ".pdf"
      {"/d/a.jpeg", "", ".bmp", ".bmp.jpg.jpeg", "/d/a.jpeg"},
      {"/d/a.pdf", "", ".bmp", ".bmp.jpg.jpeg", "/d/a.bmp"},
      {"/d.v2/report", "", ".pdf", ".pdf", "/d.v2/report.pdf"},  // a full stop in a folder name
      {"", "Q1/Q2 report?", ".pdf", ".pdf", "/prog/Q1_Q2 report_.pdf"},
      {"", "a\\b:c*d\"e<f>g|h", ".pdf", ".pdf", "/prog/a_b_c_d_e_f_g_h.pdf"},
      {"", "", ".pdf", ".pdf", "/prog/File.pdf"},
      {"out", "", ".pdf", ".pdf", "/prog/out.pdf"},
      {"sub/out", "", ".pdf", ".pdf", "sub/out.pdf"},  // a folder of its own
  };
  for (const NameCase& c : cases) {
    EXPECT_EQ(ComposeOutputFileName({.FileName = c.fileName,
                                     .Title = c.title,
                                     .DefaultExt = c.defaultExt,
                                     .AcceptedExts = c.acceptedExts,
                                     .ProgramFolder = "/prog"}),
              c.expected)
        << c.fileName << " / " << c.title;
  }
}

TEST(OutputFileName, AGivenNameOrFolderComesFirst) {
  const TOutputNameRequest request{.Current = "/old/current.pdf",
                                   .FileName = "/f/file.pdf",
                                   .DefaultExt = ".pdf",
                                   .AcceptedExts = ".pdf",
                                   .ProgramFolder = "/prog"};
  EXPECT_EQ(ComposeOutputFileName(request), "/old/current.pdf");
  // Name outranks Current, so "/old/current.pdf" no longer matters. Once a Folder is given as
  // well, only the last part of Name is kept, and a closing slash on the folder makes no
  // difference.
  TOutputNameRequest named = request;
  named.Name = "/n/given";
  EXPECT_EQ(ComposeOutputFileName(named), "/n/given.pdf");
  named.Folder = "/target";
  EXPECT_EQ(ComposeOutputFileName(named), "/target/given.pdf");
  named.Folder = "/target/";
  EXPECT_EQ(ComposeOutputFileName(named), "/target/given.pdf");
}

TEST_F(LifecycleTest, TheOutputNameIsStoredAndPutInTheProgramsFolder) {
  quib.SetFileName("");
  quib.SetTitle("Q1/Q2 report?");
  const std::string expected = (platform::ProgramDirectory() / "Q1_Q2 report_.pdf").string();
  // The slash and the question mark of the title cannot stay in a file name, so each becomes an
  // underscore.
  EXPECT_EQ(quib.BuildOutputFileName({}, {}, ".pdf", ".pdf"), expected);
  EXPECT_EQ(quib.OutputFileName(), expected);
  // The name stays until FileName changes.
  quib.SetTitle("Other");
  EXPECT_EQ(quib.BuildOutputFileName({}, {}, ".pdf", ".pdf"), expected);
  // A new FileName drops the stored name, and its ".JPG" is replaced because the channel takes
  // only ".pdf".
  quib.SetFileName((Dir() / "out.JPG").string());
  EXPECT_EQ(quib.BuildOutputFileName({}, {}, ".pdf", ".pdf"), File().string());
}

}  // namespace
}  // namespace quib::testing
