// Fuzz target over metafile bytes, enhanced or Windows: what reads them is
// followed by what runs after the read. A metafile taken is written and read
// back to the same records, played through the playing device context,
// drawn into a small bitmap, and written as a Windows metafile that the
// reader takes back; the sanitizers watch that nothing reads past a record
// or allocates by an unchecked count.

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "fuzz/FuzzRequire.h"
#include "platform/metafile/EmfFromWmf.h"
#include "platform/metafile/EmfPlayingContext.h"
#include "platform/metafile/EmfRasterizer.h"
#include "platform/metafile/WmfFromEmf.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace platform;
  TEmfMetafile metafile;
  try {
    metafile = ReadMetafileBytes(std::span(data, size));
  } catch (const EmfError&) {
    return 0;
  }
  const std::vector<std::uint8_t> written = metafile.Write();
  fuzz::Require(TEmfMetafile::Read(written).Records() == metafile.Records(), "a written metafile reads back the same");

  const TEmfRectD frame = metafile.FrameInPixels();
  TEmfPlayingContext dc(metafile.Header(), {0, 0, 100, 100});
  for (const TEmfRecord& record : metafile.Records()) {
    const std::size_t depth = dc.SaveDepth();
    const TEmfPlayResult result = dc.Play(record);
    fuzz::Require(result == TEmfPlayResult::Drawing || dc.Outline().empty(), "only drawing records leave an outline");
    if (result == TEmfPlayResult::Failed) fuzz::Require(dc.SaveDepth() == depth, "a failed record keeps the saved levels");
    (void)dc.LogicalToDevice(TEmfPointD{frame.Left, frame.Top});
  }
  TBitmap bitmap(48, 32, TPixelFormat::pf32bit);
  (void)RasterizeEmf(metafile, bitmap, {-4, -4, 52, 36});

  std::vector<std::uint8_t> older;
  try {
    older = ConvertEmfToWmf(metafile);
  } catch (const EmfError&) {
    return 0;  // a drawing beyond the older form's sizes
  }
  bool readBack = true;
  try {
    (void)ReadMetafileBytes(older);
  } catch (const EmfError&) {
    readBack = false;
  }
  fuzz::Require(readBack, "a Windows metafile written reads back");
  return 0;
}
