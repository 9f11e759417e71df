// TQuibAttachment, its driver and its embedded file: the icon and its
// record, the load, the compression chosen for the file, the FileAttachment
// annotation; the class's descriptor and the canvas's factory.

#include "docengine/content/annotations/Attachment.h"

#include <array>
#include <string>

#include "docengine/content/annotations/MediaClipTypes.h"
#include "docengine/core/document/Quib.h"
#include "docengine/core/document/QuibCanvas.h"
#include "docengine/core/errors/QuibError.h"
#include "docengine/core/recording/RecordDecoder.h"
#include "docengine/core/recording/RecordingState.h"
#include "docengine/core/text/AnsiText.h"
#include "docengine/core/text/TextCase.h"
#include "docengine/pdf/PdfCanvas.h"

namespace quib {
namespace {

// The icons' sizes in screen pixels and their PDF names, in
// TAttachmentIcon order.
constexpr std::array<TAnnotationIcon, 4> IconRows = {{
    {10, 27, "Paperclip"},
    {21, 31, "PushPin"},
    {31, 31, "Graph"},
    {30, 25, "Tag"},
}};

// Describes the class to the engine: how an attachment is made, the prefix of its names, and that
// it needs PDF 1.4 and is not allowed in PDF/A. FindFileDriver is the one driver look-up set here.
TQuibVisualObjectClass AttachmentClassInfo() {
  TQuibVisualObjectClass info;
  info.Name = "TQuibAttachment";
  info.ID = TQuibVisualObjectClassID::voQuibAttachment;
  info.Create = MakeVisualObject<TQuibAttachment>;
  info.MinPdfVersion = TPDFVersion::vsPDF14;
  info.AllowedInPdfA = false;
  info.NamePrefix = u"Attach";
  info.FindFileDriver = TQuibAttachment::FindFileDriver;
  return info;
}

// LoadEmbeddedFile and its siblings use this descriptor to recognise and make resources, so an
// attachment shares a file only with resources that pass its IsInstance test, even if another
// resource has the same path.
constexpr TInteractiveResourceClass AttachmentResourceClass = InteractiveResourceClassOf<TQuibAttachmentResource>();

}  // namespace

const TQuibVisualObjectClass TQuibAttachment::ClassInfo = AttachmentClassInfo();
const TQuibVisualObjectDriverClass TQuibAttachmentDriver::ClassInfo{
    "TQuibAttachmentDriver", [](TQuibVisualObject& aObject) -> std::unique_ptr<TQuibVisualObjectDriver> {
      return std::make_unique<TQuibAttachmentDriver>(aObject);
    }};

TQuibAttachment& TQuibCanvas::CreateAttachment(std::u16string_view aStyle) {
  return CreateTypedObject<TQuibAttachment>(aStyle);
}

// ---- The embedded file ------------------------------------------------------------------

TQuibAttachmentResource::TQuibAttachmentResource(TQuib& aQuib, const TQuibInteractiveObject& aOriginalObject,
                                                 std::u16string aFileName)
    : TQuibInteractiveObjectResource(aQuib, aOriginalObject, std::move(aFileName)) {}

// Settles csAuto only; a scheme chosen by the caller stays as it is. LoadEmbeddedFile calls this
// once, after the file is read and before the resource is listed, so later attachments of the same
// path take over the result.
void TQuibAttachmentResource::ChooseCompression() {
  if (CompressionScheme() != TCompressionScheme::csAuto) return;
  switch (Quib().CompressionPolicy()) {
    case TCompressionPolicy::cpHigh:
      SetCompressionScheme(TCompressionScheme::csZlib);
      return;
    case TCompressionPolicy::cpFast:
      SetCompressionScheme(TCompressionScheme::csNone);
      return;
    case TCompressionPolicy::cpNormal: {
      // The upper-cased extension makes "scan.bmp" and "scan.BMP" equal here. Both are deflated,
      // since bitmaps usually hold raw pixels, whereas the other media files are stored as they
      // are.
      const bool compressedAlready =
          (IsMediaFile(TMediaGroup::mgImage, FileName()) && UpperCaseExtension(FileName()) != u".BMP") ||
          IsMediaFile(TMediaGroup::mgVideo, FileName()) || IsMediaFile(TMediaGroup::mgAudio, FileName());
      SetCompressionScheme(compressedAlready ? TCompressionScheme::csNone : TCompressionScheme::csZlib);
      return;
    }
  }
}

// ---- TQuibAttachment --------------------------------------------------------------------

TQuibAttachment::TQuibAttachment(TQuib& aQuib, TQuibVisualObject* aParent, std::u16string_view aStyle,
                                 bool WantPersistent)
    : TQuibInteractiveObject(aQuib, aParent, aStyle, WantPersistent) {
  // The default title is part of what a new attachment is, so setting it must not leave a record
  // of its own.
  const TRecordingScope notRecorded(Canvas().RecordingStates(), false);
  SetTitle(u"Attachment");
  Canvas().SetHasAttachments();
}

// The base copies first, then the icon is taken over through SetIcon with recording off. SetIcon
// still applies its lock check, so a locked target with a different icon raises an error.
void TQuibAttachment::CopyFrom(const TQuibVisualObject& aSource, std::u16string_view aStyleDef, bool KeepStyle) {
  TQuibInteractiveObject::CopyFrom(aSource, aStyleDef, KeepStyle);
  const auto& source = static_cast<const TQuibAttachment&>(aSource);
  const TRecordingScope notRecorded(Canvas().RecordingStates(), false);
  SetIcon(source.FIcon);
}

void TQuibAttachment::SetIcon(TAttachmentIcon aValue) {
  // Tested before the lock, so setting the icon it already has succeeds even on a locked
  // attachment and writes no record.
  if (aValue == FIcon) return;
  if (IsLocked(false)) RaiseQuibError(TQuibMessage::CannotChangeProperties, UnicodeToUtf8(GetDescription()));
  FIcon = aValue;
  if (TRecordWriter* recorder = ActiveRecorder()) {
    // The enumerator's number is what is stored: icGraph is written as 2. Reordering
    // TAttachmentIcon would change the meaning of recorded documents as well as the rows of
    // IconRows.
    recorder->WriteRecord<TQuibOpCode::AttachmentIcon>(static_cast<std::uint8_t>(aValue));
  }
}

TQuibAttachmentResource* TQuibAttachment::AttachmentResource() const {
  // Gives nullptr while no resource is set, or when the one set is of another class.
  return dynamic_cast<TQuibAttachmentResource*>(Resource());
}

const TInteractiveResourceClass* TQuibAttachment::ResourceClass() const { return &AttachmentResourceClass; }

// Repeats a recorded icon change through SetIcon, so the same equality and lock rules hold as for
// a direct call. AttachmentIcon is the one opcode listed for this class; a record with another
// counts as damage.
void TQuibAttachment::ReplayRecord(TContentReplay& aReplay) {
  TQuibAttachment& attachment = aReplay.ObjectAs<TQuibAttachment>();
  if (aReplay.Record().OpCode() != TQuibOpCode::AttachmentIcon) aReplay.RaiseDamaged("a record of another class");
  attachment.SetIcon(aReplay.EnumOperand<TAttachmentIcon>(0));
}

bool TQuibAttachment::FindFileDriver(std::u16string_view /*aFileName*/, const TQuibVariant& /*aSelection*/,
                                     const TQuibVisualObjectDriverClass*& aDriverClass, bool Probing) {
  // An attachment could take every file name, so it declines while classes are merely being
  // probed. Asked outright, it accepts without looking at the name or the file.
  if (Probing) return false;
  aDriverClass = &TQuibAttachmentDriver::ClassInfo;
  return true;
}

// Starts from the available rectangle and fits the icon's size into it before the base class
// finishes the work. With icPushPin, index 1, the size passed on is 21 by 31.
bool TQuibAttachment::ComputeClientRect() {
  SetClientRect(GetAvailableRect());
  const TAnnotationIcon& icon = IconRows[static_cast<std::size_t>(FIcon)];
  ScaleAndAlignClientRect(icon.Width, icon.Height, 1);
  return TQuibInteractiveObject::ComputeClientRect();
}

// ---- TQuibAttachmentDriver --------------------------------------------------------------

TQuibAttachment& TQuibAttachmentDriver::Attachment() const { return ObjectOfClass<TQuibAttachment>(); }

void TQuibAttachmentDriver::Load() {
  // Must come first: it clears the object's resource and sets the new one, which the page number
  // is then stored in.
  LoadEmbeddedFile(*this);
  if (TQuibAttachmentResource* resource = Attachment().AttachmentResource()) {
    resource->SetPageNumber(Attachment().Quib().PageNumber());
  }
}

std::u16string TQuibAttachmentDriver::GetContentsText() const { return Attachment().Description(); }

std::u16string TQuibAttachmentDriver::Hint() const { return Attachment().Description(); }

// Writes the entries particular to a FileAttachment annotation into the object being emitted. The
// order of the rectangle's corners is left, top, right, bottom, converted to PDF points by the
// canvas.
void TQuibAttachmentDriver::WriteSubtypeEntries() {
  TPdfCanvas& pdf = PdfCanvas("TQuibAttachmentDriver.WriteSubtypeEntries");
  const TQuibAttachment& attachment = Attachment();
  const TRect& c = attachment.ClientRect();
  pdf.EmitLine("/Subtype/FileAttachment");
  const std::array<std::int32_t, 4> rect = {c.Left, c.Top, c.Right, c.Bottom};
  pdf.EmitLine("/Rect[" + pdf.PdfPointList(rect) + "]");
  pdf.EmitLine("/Name/" + std::string(IconRows[static_cast<std::size_t>(attachment.Icon())].PdfName));
  const TQuibInteractiveObjectResource* resource = attachment.GetResource();
  // This is the number of the file specification, which the resource's SaveToPdf sets, not that of
  // the embedded stream. The specification in turn refers to the stream.
  pdf.EmitLine("/FS " + ObjRef(resource != nullptr ? resource->PdfObjNo() : 0));
  // The constructor gives each attachment a title, so the entry is left out only after the title
  // was set to empty.
  if (!attachment.Title().empty()) pdf.EmitLine("/T" + pdf.PdfTextString(attachment.Title(), InteractiveObjNo()));
}

}  // namespace quib
