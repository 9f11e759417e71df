// The registrations of the content library's classes and drivers. Made in
// one function-local object rather than by static objects of each class's
// file: a static library drops files nothing refers to, and with them
// their registrations.

#include "docengine/content/canvas/ContentClasses.h"

#include <memory>
#include <vector>

#include "docengine/content/annotations/Attachment.h"
#include "docengine/content/tables/Band.h"
#include "docengine/content/barcodes/Barcode.h"
#include "docengine/content/barcodes/BarcodeDriver.h"
#include "docengine/content/canvas/CanvasAnnotationCalls.h"
#include "docengine/content/canvas/CanvasCallReplays.h"
#include "docengine/content/canvas/CanvasFieldCalls.h"
#include "docengine/content/tables/Cell.h"
#include "docengine/content/forms/Control.h"
#include "docengine/content/forms/ControlButtons.h"
#include "docengine/content/forms/ControlEdits.h"
#include "docengine/content/tables/Grid.h"
#include "docengine/content/images/Image.h"
#include "docengine/content/tables/Table.h"
#include "docengine/content/tables/TableDataSetDriver.h"
#include "docengine/content/tables/TableFileDrivers.h"
#include "docengine/content/tables/TableRecordSetDriver.h"
#include "docengine/content/tables/TableStringGridDriver.h"
#include "docengine/content/tables/TableSpreadsheetDriver.h"
#include "docengine/content/text/RichTextDriver.h"
#include "docengine/content/images/ImageDrivers.h"
#include "docengine/content/images/ImageMetafile.h"
#include "docengine/content/annotations/InteractiveObject.h"
#include "docengine/content/layers/Layer.h"
#include "docengine/content/annotations/MediaClip.h"
#include "docengine/content/annotations/Note.h"
#include "docengine/content/forms/Signature.h"
#include "docengine/content/text/Text.h"
#include "docengine/content/text/TextDrivers.h"
#include "docengine/content/vectors/VectorImage.h"
#include "docengine/content/vectors/VectorImageDrivers.h"
#include "docengine/core/document/ControlTitlePainting.h"
#include "docengine/core/document/PageEndPuts.h"
#include "docengine/core/document/TextOutLayout.h"
#include "docengine/core/objects/VisualObjectClass.h"
#include "docengine/core/objects/VisualObjectDriver.h"
#include "docengine/core/playback/ContentReplays.h"

namespace quib {
namespace {

// One row per class (under its identifier) and per driver (under its
// number); the classes add their rows here.
struct TContentRegistrations {
  // Members are constructed in the order they are declared here and destroyed in reverse, so
  // moving a row changes the order in which the registrations are made. A new content class needs
  // a row of this kind to be found by its identifier.
  TVisualObjectClassRegistration Text{TQuibText::ClassInfo};
  // A driver row pairs a number with a class. The number is the driver's own RegistryIndex, so it
  // is changed in the driver and not here; look-ups and replays depend on it staying fixed.
  TDriverClassRegistration TextPlain{TQuibTextDriver_Plain::RegistryIndex, TQuibTextDriver_Plain::ClassInfo};
  TDriverClassRegistration TextRich{TQuibTextDriver_Rich::RegistryIndex, TQuibTextDriver_Rich::ClassInfo};
  TDriverClassRegistration TextComposite{TQuibTextDriver_Composite::RegistryIndex,
                                         TQuibTextDriver_Composite::ClassInfo};
  // This row hands over a function instead of a class. The registration type belongs to the core
  // and the function to the content library, so the two are joined at run time through this
  // object.
  TTextOutLayoutRegistration TextOut{TQuibText::LayOutCanvasText};
  TVisualObjectClassRegistration Image{TQuibImage::ClassInfo};
  // The image drivers take their numbers from separate constants, unlike the text drivers above,
  // whose numbers are members of the driver classes.
  TDriverClassRegistration ImageBitmap{ImageDriverBitmapIndex, TQuibImageDriver_Bitmap::ClassInfo};
  TDriverClassRegistration ImageIcon{ImageDriverIconIndex, TQuibImageDriver_Icon::ClassInfo};
  TDriverClassRegistration ImageJpeg{ImageDriverJpegIndex, TQuibImageDriver_Jpeg::ClassInfo};
  TDriverClassRegistration ImageMetafile{ImageDriverMetafileIndex, TQuibImageDriver_Metafile::ClassInfo};
  TDriverClassRegistration ImageExternal{ImageDriverExternalIndex, TQuibImageDriver_External::ClassInfo};
  TDriverClassRegistration ImageVideo{ImageDriverVideoIndex, TQuibImageDriver_Video::ClassInfo};
  // Vector images are a class apart from TQuibImage, with their own drivers. Metafiles therefore
  // appear twice, once for each class, with a different driver class and number constant each
  // time.
  TVisualObjectClassRegistration VectorImage{TQuibVectorImage::ClassInfo};
  TDriverClassRegistration VectorImageMetafile{TQuibVectorImageDriver_Metafile::RegistryIndex,
                                               TQuibVectorImageDriver_Metafile::ClassInfo};
  TDriverClassRegistration VectorImageDoc{TQuibVectorImageDriver_Doc::RegistryIndex,
                                          TQuibVectorImageDriver_Doc::ClassInfo};
  TVisualObjectClassRegistration Barcode{TQuibBarcode::ClassInfo};
  TDriverClassRegistration BarcodeDriver{TQuibBarcodeDriver::RegistryIndex, TQuibBarcodeDriver::ClassInfo};
  // Band, cell, grid and layer have class rows without a driver row beside them.
  TVisualObjectClassRegistration Band{TQuibBand::ClassInfo};
  TVisualObjectClassRegistration Cell{TQuibCell::ClassInfo};
  TVisualObjectClassRegistration Grid{TQuibGrid::ClassInfo};
  TVisualObjectClassRegistration Layer{TQuibLayer::ClassInfo};
  TVisualObjectClassRegistration Note{TQuibNote::ClassInfo};
  TDriverClassRegistration NoteDriver{TQuibNoteDriver::RegistryIndex, TQuibNoteDriver::ClassInfo};
  TVisualObjectClassRegistration Attachment{TQuibAttachment::ClassInfo};
  TDriverClassRegistration AttachmentDriver{TQuibAttachmentDriver::RegistryIndex, TQuibAttachmentDriver::ClassInfo};
  // One class with three drivers, for image, sound and video. They are separate from the drivers
  // of TQuibImage, which has a video driver of its own.
  TVisualObjectClassRegistration MediaClip{TQuibMediaClip::ClassInfo};
  TDriverClassRegistration MediaClipImage{TQuibMediaClipDriver_Image::RegistryIndex,
                                          TQuibMediaClipDriver_Image::ClassInfo};
  TDriverClassRegistration MediaClipSound{TQuibMediaClipDriver_Sound::RegistryIndex,
                                          TQuibMediaClipDriver_Sound::ClassInfo};
  TDriverClassRegistration MediaClipVideo{TQuibMediaClipDriver_Video::RegistryIndex,
                                          TQuibMediaClipDriver_Video::ClassInfo};
  // One table class with a driver for each kind of source it can be filled from: two text formats,
  // a dataset, a string grid, a record set and a spreadsheet.
  TVisualObjectClassRegistration Table{TQuibTable::ClassInfo};
  TDriverClassRegistration TableCsv{TQuibTableDriver_CSV::RegistryIndex, TQuibTableDriver_CSV::ClassInfo};
  TDriverClassRegistration TableTxt{TQuibTableDriver_TXT::RegistryIndex, TQuibTableDriver_TXT::ClassInfo};
  TDriverClassRegistration TableDataset{TQuibTableDriver_Dataset::RegistryIndex, TQuibTableDriver_Dataset::ClassInfo};
  TDriverClassRegistration TableStringGrid{TQuibTableDriver_StringGrid::RegistryIndex,
                                           TQuibTableDriver_StringGrid::ClassInfo};
  // The member is named after the record set, while the driver class carries the name ADO; a
  // search for one does not turn up the other.
  TDriverClassRegistration TableRecordSet{TQuibTableDriver_ADO::RegistryIndex, TQuibTableDriver_ADO::ClassInfo};
  TDriverClassRegistration TableXls{TQuibTableDriver_XLS::RegistryIndex, TQuibTableDriver_XLS::ClassInfo};
  // Four field classes are followed by two driver rows, one for edits and one for lists, so a
  // field class does not imply a driver class of the same name.
  TVisualObjectClassRegistration Edit{TQuibEdit::ClassInfo};
  TVisualObjectClassRegistration Memo{TQuibMemo::ClassInfo};
  TVisualObjectClassRegistration Combo{TQuibCombo::ClassInfo};
  TVisualObjectClassRegistration List{TQuibList::ClassInfo};
  TDriverClassRegistration CustomEditDriver{TQuibCustomEditDriver::RegistryIndex, TQuibCustomEditDriver::ClassInfo};
  TDriverClassRegistration CustomListDriver{TQuibCustomListDriver::RegistryIndex, TQuibCustomListDriver::ClassInfo};
  // These four button classes, unlike the edits and lists, each have a driver row of their own
  // further down.
  TVisualObjectClassRegistration Check{TQuibCheck::ClassInfo};
  TVisualObjectClassRegistration RadioButton{TQuibRadioButton::ClassInfo};
  TVisualObjectClassRegistration RadioGroup{TQuibRadioGroup::ClassInfo};
  TVisualObjectClassRegistration Button{TQuibButton::ClassInfo};
  TDriverClassRegistration CheckDriver{TQuibCheckDriver::RegistryIndex, TQuibCheckDriver::ClassInfo};
  TDriverClassRegistration RadioButtonDriver{TQuibRadioButtonDriver::RegistryIndex, TQuibRadioButtonDriver::ClassInfo};
  TDriverClassRegistration RadioGroupDriver{TQuibRadioGroupDriver::RegistryIndex, TQuibRadioGroupDriver::ClassInfo};
  TDriverClassRegistration ButtonDriver{TQuibButtonDriver::RegistryIndex, TQuibButtonDriver::ClassInfo};
  // Registers a function to be run for the radio groups at the end of a page; the class and driver
  // rows of the group are separate and do not cover this.
  TPageEndPutRegistration RadioGroupsAtPageEnd{TQuibRadioGroup::PutPlacedGroups};
  TControlTitlePainterRegistration ControlTitles{PaintControlTitleText};
  // The vector owns its registrations and keeps them for as long as this object lives. The list
  // holds TQuibControl and TQuibCustomList in place of the single edit, list and button classes,
  // and TCanvasFieldCallReplays, which has no class row: a type needs just ReplayedOpCodes and
  // ReplayRecord to be listed.
  std::vector<std::unique_ptr<TContentReplayRegistration>> ControlReplays =
      ReplaysOf<TQuibControl, TQuibCustomList, TQuibRadioGroup, TCanvasFieldCallReplays>();
  TVisualObjectClassRegistration Signature{TQuibSignature::ClassInfo};
  TDriverClassRegistration SignatureDriver{TQuibSignatureDriver::RegistryIndex, TQuibSignatureDriver::ClassInfo};
  std::vector<std::unique_ptr<TContentReplayRegistration>> SignatureReplays = ReplaysOf<TQuibSignature>();
  // TQuibInteractiveObject is listed for its records although it has no class row above; the
  // replay registrations are independent of the class registrations.
  std::vector<std::unique_ptr<TContentReplayRegistration>> Replays =
      ReplaysOf<TQuibText, TQuibImage, TQuibBand, TQuibCell, TQuibGrid, TQuibLayer, TQuibInteractiveObject, TQuibNote,
                TQuibTable>();
  std::vector<std::unique_ptr<TContentReplayRegistration>> CanvasCallReplays = ReplaysOf<TCanvasCallReplays>();
  std::vector<std::unique_ptr<TContentReplayRegistration>> BarcodeReplays = ReplaysOf<TQuibBarcode>();
  std::vector<std::unique_ptr<TContentReplayRegistration>> AnnotationReplays = ReplaysOf<TCanvasAnnotationReplays>();
  std::vector<std::unique_ptr<TContentReplayRegistration>> EmbeddedFileReplays =
      ReplaysOf<TQuibAttachment, TQuibMediaClip>();
  // Another plain function handed over, here the one that draws the text of a rubber stamp.
  TRubberStampDrawingRegistration RubberStamp{DrawRubberStampText};

  // The replay of each of the classes' records.
  template <class... T>
  static std::vector<std::unique_ptr<TContentReplayRegistration>> ReplaysOf() {
    // The fold below runs through the types from left to right, so entries follow the type list
    // and, within a type, its op codes. Two types with 3 and 2 op codes give 5 entries; a type
    // with none adds nothing.
    std::vector<std::unique_ptr<TContentReplayRegistration>> replays;
    // The op codes are taken as const auto&, so each type may keep them in a container of its own
    // type and length.
    const auto add = [&replays](const auto& opCodes, TContentReplayFunction replay) {
      // Each op code gets its own registration, with the same replay function for all codes of a
      // type. Holding them by unique_ptr keeps their addresses unchanged while the vector grows.
      for (const TQuibOpCode op : opCodes) replays.push_back(std::make_unique<TContentReplayRegistration>(op, replay));
    };
    (add(T::ReplayedOpCodes, &T::ReplayRecord), ...);
    return replays;
  }
};

}  // namespace

void RegisterContentClasses() {
  // Being a function-local static, the object is built by the first call, even when several
  // threads call at once, and lives until the program ends. Should its construction throw, the
  // next call tries again.
  static const TContentRegistrations registrations;
  (void)registrations;
}

}  // namespace quib
