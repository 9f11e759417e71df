// An attachment written out for the desktop: a private folder of its own,
// a name that cannot leave it, and no other file touched.

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstddef>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "docengine/core/errors/QuibError.h"
#include "docengine/viewer/AttachmentCopy.h"

namespace quib::testing {
namespace {

namespace fs = std::filesystem;

// The span points at the caller's characters and copies nothing, so the text has to outlive its
// use. The string literals passed in this file do.
std::span<const std::byte> Bytes(std::string_view aText) {
  return std::as_bytes(std::span<const char>(aText.data(), aText.size()));
}

std::string Contents(const fs::path& aFile) {
  std::ifstream in(aFile, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(SafeAttachmentName, KeepsTheNameAloneAndHarmless) {
  const struct {
    std::u16string_view given;
    std::string_view safe;
  } cases[] = {
      {u"report.pdf", "report.pdf"},
      {u"C:\\Users\\ann\\report.pdf", "report.pdf"},
      {u"/home/ann/data.csv", "data.csv"},
      {u"../../.bashrc", ".bashrc"},
      {u"..", "attachment"},
      {u"folder/", "attachment"},
      {u"", "attachment"},
      {u"a\u0001b\nc|d?.txt", "a_b_c_d_.txt"},
      {u"Größe.txt", "Größe.txt"},
  };
  // The rules behind the rows: both kinds of slash end a folder part, and a name left empty or
  // made of dots alone becomes "attachment", while the leading dot of ".bashrc" stays. A control
  // character, a line break, "|" and "?" each turn into one underscore.
  for (const auto& c : cases) EXPECT_EQ(SafeAttachmentName(c.given), c.safe);

  // A very long name keeps its extension within the file system's limit.
  const std::string long_name = SafeAttachmentName(std::u16string(400, u'é') + u".pdf");
  // The limit counts bytes, not characters: 400 times "é" is 800 bytes in UTF-8, plus 4 for
  // ".pdf". With 251 bytes left before the extension, at most 125 whole "é" fit, and the next
  // check would fail if the cut split one in half.
  EXPECT_LE(long_name.size(), 255U);
  EXPECT_TRUE(long_name.ends_with("é.pdf"));
}

class AttachmentCopyTest : public ::testing::Test {
 protected:
  AttachmentCopyTest() { fs::create_directories(FTemp); }
  ~AttachmentCopyTest() override { fs::remove_all(FTemp); }

  // The process number keeps test programs running side by side out of each other's folder. Tests
  // within one process share the path, which works because the destructor removes the folder
  // before the next test creates it.
  const fs::path FTemp = fs::temp_directory_path() / ("attachment-copy-" + std::to_string(::getpid()));
};

TEST_F(AttachmentCopyTest, EachCopyGetsANewPrivateFolderAndNothingElseIsTouched) {
  // A file of the attachment's name already in the temporary folder.
  std::ofstream(FTemp / "report.pdf") << "someone else's";
  // Both calls come down to the name "report.pdf", which is also taken in FTemp itself, so three
  // files of one name must live side by side.
  const TAttachmentCopy first = WriteAttachmentCopy(FTemp.string(), u"C:\\docs\\report.pdf", Bytes("first"));
  const TAttachmentCopy second = WriteAttachmentCopy(FTemp.string(), u"report.pdf", Bytes("second"));

  EXPECT_NE(first.Folder, second.Folder);
  EXPECT_EQ(fs::path(first.Folder).parent_path(), FTemp);
  EXPECT_EQ(fs::path(first.FileName).filename(), "report.pdf");
  EXPECT_EQ(Contents(first.FileName), "first");
  EXPECT_EQ(Contents(second.FileName), "second");
  EXPECT_EQ(Contents(FTemp / "report.pdf"), "someone else's");

  struct stat info {};
  ASSERT_EQ(::stat(first.Folder.c_str(), &info), 0);
  // The mask keeps the nine permission bits and drops the file type. The folder must grant
  // everything to its owner and nothing to anyone else.
  EXPECT_EQ(info.st_mode & 0777, 0700U);
  ASSERT_EQ(::stat(first.FileName.c_str(), &info), 0);
  // For the file just the group's and others' bits are checked; what the owner may do is left
  // open.
  EXPECT_EQ(info.st_mode & 0077, 0U);
}

TEST_F(AttachmentCopyTest, AFolderThatCannotTakeTheCopyRaises068) {
  try {
    // The parent folder does not exist, so no private folder can be made inside it.
    WriteAttachmentCopy((FTemp / "missing").string(), u"a.txt", Bytes("x"));
    FAIL() << "no error";
  } catch (const EQuibError& error) {
    EXPECT_EQ(error.ErrorNo(), 68);
  }
  // The failed call must neither create the missing parent nor leave a partial copy behind.
  EXPECT_TRUE(fs::is_empty(FTemp));
}

}  // namespace
}  // namespace quib::testing
