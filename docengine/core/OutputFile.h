#pragma once
// A document's output file, written whole or not at all: the bytes go to a
// temporary file in the target's folder, which takes the target's name only
// when the document is complete. Until then, and whenever the document is
// abandoned or fails, a file of that name keeps what it held.

#include <fstream>
#include <string>

namespace quib {

class TOutputFile {
 public:
  // Makes the temporary file beside aFileName; "012:Can't open file" with
  // aFileName when the folder does not take one.
  explicit TOutputFile(std::string aFileName);
  // Removes the temporary file unless it was committed.
  ~TOutputFile();
  TOutputFile(const TOutputFile&) = delete;
  TOutputFile& operator=(const TOutputFile&) = delete;

  const std::string& FileName() const { return FFileName; }
  const std::string& TemporaryName() const { return FTemporaryName; }
  // Where the output goes; asking for it marks the file as written.
  std::ostream& Stream();
  bool Written() const { return FWritten; }

  // Gives the written bytes the target's name, replacing a file of that
  // name. "068:File write error, or disk full" with the file name when the
  // bytes cannot all reach the disk or the name cannot be given; the
  // temporary file is then removed and an earlier file keeps its bytes.
  void Commit();

 private:
  void RemoveTemporary() noexcept;

  std::string FFileName;
  std::string FTemporaryName;
  std::ofstream FStream;
  bool FWritten = false;
  bool FDone = false;
};

// "022:File locked" with the file name when a file of that name exists and
// cannot be replaced by the output: something other than a plain file, or a
// file this process may not write.
void CheckOutputFileReplaceable(const std::string& aFileName);

}  // namespace quib
