#pragma once
// A document's output file, written whole or not at all: the bytes go to a
// temporary file in the target's folder, which takes the target's name only
// when the document is complete. Until then, and whenever the document is
// abandoned or fails, a file of that name keeps what it held.

#include <array>
#include <memory>
#include <optional>
#include <ostream>
#include <streambuf>
#include <string>

#include "platform/system/WholeFile.h"

namespace quib {

class TOutputFile {
 public:
  // Makes the temporary file beside aFileName, clearing temporaries that
  // writers which died left there. "022:File locked" when a file of that
  // name may not be replaced, "012:Can't open file" when the folder takes
  // no file; both with aFileName and what happened.
  explicit TOutputFile(std::string aFileName);
  // Removes the temporary file unless it was committed.
  ~TOutputFile();
  TOutputFile(const TOutputFile&) = delete;
  TOutputFile& operator=(const TOutputFile&) = delete;

  const std::string& FileName() const { return FFileName; }
  // Where the output goes; asking for it marks the file as written. A write
  // the disk refuses is not reported by the stream: it is kept, and Commit
  // raises it, so that the message can say why.
  std::ostream& Stream();
  bool Written() const { return FWritten; }

  // Gives the written bytes the target's name, replacing a file of that
  // name, and makes the name durable. "068:File write error, or disk full"
  // with the file name and what happened when the bytes cannot all reach
  // the disk or the name cannot be given; the temporary file is then removed
  // and an earlier file keeps its bytes.
  void Commit();

 private:
  // Collects bytes and hands them to the writer in blocks; after the first
  // failure it takes the rest without writing it.
  class TBuffer final : public std::streambuf {
   public:
    explicit TBuffer(platform::WholeFileWriter& aWriter);
    // Writes what is collected; the first failure, if any.
    const std::optional<platform::FileWriteError>& Drain();

   protected:
    int_type overflow(int_type ch) override;
    int sync() override;

   private:
    platform::WholeFileWriter& FWriter;
    std::array<char, 64 * 1024> FBlock{};
    std::optional<platform::FileWriteError> FFailure;
  };

  std::string FFileName;
  std::unique_ptr<platform::WholeFileWriter> FWriter;
  std::unique_ptr<TBuffer> FBuffer;
  std::unique_ptr<std::ostream> FStream;
  bool FWritten = false;
  bool FDone = false;
};

// "022:File locked" with the file name and what happened when a file of
// that name exists and cannot be replaced by the output: something other
// than a plain file, a file this process may not write, or one in a folder
// it may not write.
void CheckOutputFileReplaceable(const std::string& aFileName);

// The engine's numbered message for a file that could not be written, by
// the step that failed: "022" when it may not be replaced, "012" when the
// folder takes no file, "068" when the bytes or the name did not reach the
// disk. Raised with the file name and what happened.
[[noreturn]] void RaiseFileWriteError(const platform::FileWriteError& aError);

}  // namespace quib
