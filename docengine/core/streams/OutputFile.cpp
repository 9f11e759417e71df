// The document's output file over a file written whole: a stream that hands its
// bytes on in blocks, and the engine's numbered messages for what went wrong.

#include "docengine/core/streams/OutputFile.h"

#include <span>
#include <utility>

#include "docengine/core/errors/QuibError.h"

namespace quib {
namespace {

// The engine's numbered message for a file that could not be written: the
// file name, and what happened as the second parameter.
[[noreturn]] void RaiseWriteError(const platform::FileWriteError& error) {
  switch (error.Stage()) {
    case platform::FileWriteStage::Replace:
      RaiseQuibError(TQuibMessage::FileLocked, error.FileName(), error.Reason());
    case platform::FileWriteStage::Create:
      RaiseQuibError(TQuibMessage::CannotOpenFile, error.FileName(), error.Reason());
    default:
      RaiseQuibError(TQuibMessage::FileWriteError, error.FileName(), error.Reason());
  }
}

}  // namespace

void RaiseFileWriteError(const platform::FileWriteError& aError) { RaiseWriteError(aError); }

// ---- TBuffer ----------------------------------------------------------------------------

TOutputFile::TBuffer::TBuffer(platform::WholeFileWriter& aWriter) : FWriter(aWriter) {
  setp(FBlock.data(), FBlock.data() + FBlock.size());
}

const std::optional<platform::FileWriteError>& TOutputFile::TBuffer::Drain() {
  const std::span<const char> collected(pbase(), pptr());
  setp(FBlock.data(), FBlock.data() + FBlock.size());
  if (!collected.empty() && !FFailure) {
    try {
      FWriter.Write(std::as_bytes(collected));
    } catch (const platform::FileWriteError& error) {
      FFailure = error;
    }
  }
  return FFailure;
}

TOutputFile::TBuffer::int_type TOutputFile::TBuffer::overflow(int_type ch) {
  Drain();
  if (!traits_type::eq_int_type(ch, traits_type::eof())) {
    *pptr() = traits_type::to_char_type(ch);
    pbump(1);
  }
  return traits_type::not_eof(ch);
}

int TOutputFile::TBuffer::sync() {
  Drain();
  return 0;
}

// ---- TOutputFile ------------------------------------------------------------------------

TOutputFile::TOutputFile(std::string aFileName) : FFileName(std::move(aFileName)) {
  try {
    FWriter = std::make_unique<platform::WholeFileWriter>(FFileName);
  } catch (const platform::FileWriteError& error) {
    RaiseWriteError(error);
  }
  FBuffer = std::make_unique<TBuffer>(*FWriter);
  FStream = std::make_unique<std::ostream>(FBuffer.get());
}

TOutputFile::~TOutputFile() = default;

std::ostream& TOutputFile::Stream() {
  FWritten = true;
  return *FStream;
}

void TOutputFile::Commit() {
  if (FDone) RaiseQuibError(TQuibMessage::InternalError, "TOutputFile.Commit");
  FDone = true;
  try {
    if (const auto& failure = FBuffer->Drain()) throw *failure;
    FWriter->Commit();
  } catch (const platform::FileWriteError& error) {
    RaiseWriteError(error);
  }
}

void CheckOutputFileReplaceable(const std::string& aFileName) {
  try {
    platform::CheckReplaceable(aFileName);
  } catch (const platform::FileWriteError& error) {
    RaiseWriteError(error);
  }
}

}  // namespace quib
