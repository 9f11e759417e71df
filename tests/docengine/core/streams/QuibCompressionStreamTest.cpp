/*
 * Checks compression into zlib streams in two forms: a stream that passes its output on to a
 * target stream, and a deflater that turns one buffer at a time into a complete zlib stream.
 * Results are proved by unpacking them with zlib's own uncompress and comparing them with the
 * source text, so exact compressed bytes are not fixed here. The compressing stream has to be
 * finished, by Finish or by its destruction, before its target holds a complete stream. Deflaters
 * are also compared with one another, byte for byte, across reuse, threads and interleaved calls.
 */
#include <gtest/gtest.h>
#include <zlib.h>

#include <string>
#include <thread>
#include <vector>

#include "docengine/core/streams/QuibCompressionStream.h"
#include "docengine/core/streams/QuibDeflater.h"
#include "docengine/core/errors/QuibError.h"

namespace quib {
namespace {

// The buffer is one byte larger than the expected text, so a result one byte too long comes back
// and fails the caller's comparison, and an expected size of 0 still gives uncompress room to work
// in. Anything longer ends in a zlib error instead of Z_OK.
std::string Inflate(std::span<const std::byte> compressed, std::size_t expectedSize) {
  std::string out(expectedSize + 1, '\0');
  uLongf size = out.size();
  EXPECT_EQ(uncompress(reinterpret_cast<Bytef*>(out.data()), &size,
                       reinterpret_cast<const Bytef*>(compressed.data()), compressed.size()),
            Z_OK);
  out.resize(size);
  return out;
}

TEST(QuibCompressionStream, DeflatesIntoTheTargetAtEachLevel) {
  std::string data;
  for (int i = 0; i < 20000; ++i) data += "row " + std::to_string(i % 97) + "\n";
  std::size_t sizes[4] = {};
  const TCompressionLevel levels[] = {TCompressionLevel::clNone, TCompressionLevel::clFastest,
                                      TCompressionLevel::clDefault, TCompressionLevel::clMax};
  for (int i = 0; i < 4; ++i) {
    TQuibMemoryStream target;
    // With a growth step the target may hold slack behind the data, so it is trimmed below before
    // its size is taken.
    target.SetAllocUnit(1000);
    target.WriteRawByteString("head");  // the compressed data follows what is there
    {
      TQuibCompressionStream zip(levels[i], target);
      // The 137930 bytes go in as 177 pieces of 777 and a last one of 401, because substr stops at
      // the end of the text. The result must not depend on where the pieces are cut.
      for (std::size_t at = 0; at < data.size(); at += 777) zip.Write(std::string_view(data).substr(at, 777));
    }  // finished when it goes
    target.TrimBuffer();
    const auto written = target.Memory();
    ASSERT_GT(written.size(), 4u);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(written.data()), 4), "head");
    EXPECT_EQ(Inflate(written.subspan(4), data.size()), data);
    sizes[i] = written.size();
  }
  EXPECT_GT(sizes[0], data.size());  // stored, not compressed
  EXPECT_LT(sizes[3], sizes[0] / 4);
}

TEST(QuibCompressionStream, FinishIsExplicitAndFinal) {
  TQuibMemoryStream target;
  TQuibCompressionStream zip(TCompressionLevel::clDefault, target);
  // Finishing without any data still has to give a valid zlib stream, one that unpacks to nothing.
  zip.Finish();
  EXPECT_TRUE(zip.Finished());
  EXPECT_EQ(Inflate(target.Memory(), 0), "");
  EXPECT_THROW(zip.Write(std::string_view("late")), EQuibError);
  zip.Finish();  // a second time changes nothing
  EXPECT_EQ(Inflate(target.Memory(), 0), "");
}

TEST(QuibCompressionStream, TargetThatCannotBeWrittenFails) {
  TQuibMemoryStream target;
  // Without a buffer of its own the memory stream refuses writes with error 43.
  target.ReleaseBuffer();
  // Made outside the try block, so construction must succeed on such a target and the error must
  // come from Finish. The destructor then runs after a failed Finish and must not throw either.
  TQuibCompressionStream zip(TCompressionLevel::clDefault, target);
  try {
    zip.Finish();
    FAIL() << "no error";
  } catch (const EQuibError& e) {
    EXPECT_EQ(e.ErrorNo(), 43);
  }
}

// One deflater serves buffer after buffer of any size, each a zlib stream
// of its own.
TEST(QuibDeflater, EveryBufferBecomesAZlibStreamOfItsOwn) {
  std::string rows;
  for (int i = 0; i < 40000; ++i) rows += "row " + std::to_string(i % 97) + "\n";
  std::string noise;
  std::uint32_t state = 12345;
  for (int i = 0; i < 5000; ++i) {
    // The unsigned arithmetic wraps, so the noise is the same in each run. The top byte is used
    // because the low bits of such a generator repeat after short periods.
    state = state * 1103515245 + 12345;
    noise += static_cast<char>(state >> 24);
  }
  // Large, empty, tiny, hardly compressible and short buffers follow each other, and the first one
  // returns at the end to show that the deflater still works after the others.
  const std::string buffers[] = {rows, "", "x", noise, rows.substr(0, 1000), rows};
  std::size_t sizes[4] = {};
  const TCompressionLevel levels[] = {TCompressionLevel::clNone, TCompressionLevel::clFastest,
                                      TCompressionLevel::clDefault, TCompressionLevel::clMax};
  for (int level = 0; level < 4; ++level) {
    TQuibDeflater deflater(levels[level]);
    for (const std::string& data : buffers) {
      const std::span<const std::byte> deflated = deflater.Deflate(std::as_bytes(std::span(data.data(), data.size())));
      EXPECT_EQ(Inflate(deflated, data.size()), data) << "level " << level << ", " << data.size() << " bytes";
      // Compared by address, not by content: the last buffer has the same text and would otherwise
      // overwrite the size taken from the first.
      if (&data == &buffers[0]) sizes[level] = deflated.size();
    }
  }
  EXPECT_GT(sizes[0], rows.size());  // stored, not compressed
  EXPECT_LT(sizes[1], sizes[0] / 4);
  EXPECT_LE(sizes[2], sizes[1]);
  EXPECT_LE(sizes[3], sizes[2]);
  EXPECT_THROW(TQuibDeflater(static_cast<TCompressionLevel>(9)), EQuibError);
}

// Deflaters one after another (documents one after another) or open at the
// same time and taking turns (a replay written while its source is open)
// share their thread's compressor, on any thread, and give the same bytes as
// the first: the compressor carries nothing from one deflater's buffers into
// the next one's, and one deflater's output stays its own.
TEST(QuibDeflater, ALaterDeflaterGivesTheSameBytes) {
  std::string text;
  for (int i = 0; i < 3000; ++i) text += "alpha " + std::to_string(i * 7 % 113) + " Hz\n";
  const auto bytes = std::as_bytes(std::span(text.data(), text.size()));
  const auto deflate = [&bytes](TCompressionLevel level, const std::string& before) {
    TQuibDeflater deflater(level);
    // This earlier buffer only serves to leave traces in the compressor; its result is dropped.
    deflater.Deflate(std::as_bytes(std::span(before.data(), before.size())));
    const std::span<const std::byte> out = deflater.Deflate(bytes);
    // Copied out, since the deflater is gone once the lambda returns.
    return std::vector<std::byte>(out.begin(), out.end());
  };
  for (const TCompressionLevel level : {TCompressionLevel::clDefault, TCompressionLevel::clMax}) {
    const std::vector<std::byte> first = deflate(level, "");
    EXPECT_EQ(Inflate(first, text.size()), text);
    EXPECT_EQ(deflate(level, text.substr(100, 5000)), first);
    EXPECT_EQ(deflate(level, "x"), first);
    std::vector<std::byte> elsewhere;
    std::thread thread([&] { elsewhere = deflate(level, text.substr(7)); });
    thread.join();
    EXPECT_EQ(elsewhere, first);
    TQuibDeflater source(level);
    TQuibDeflater replay(level);
    const std::span<const std::byte> fromSource = source.Deflate(bytes);
    const std::string other = text.substr(0, 4000);
    // The span from the source deflater is still held during this call, so the comparison below
    // fails if the second deflater writes over the first one's output.
    const std::span<const std::byte> fromReplay = replay.Deflate(std::as_bytes(std::span(other.data(), other.size())));
    EXPECT_EQ(std::vector<std::byte>(fromSource.begin(), fromSource.end()), first);
    EXPECT_EQ(Inflate(fromReplay, other.size()), other);
  }
}

}  // namespace
}  // namespace quib
