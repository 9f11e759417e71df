#pragma once
// The engine's numbered messages: one entry per text, in the order of the
// TQuibMessage enumeration. A text is a three-digit code, a colon and the
// message; two entries share code 072. Included only by QuibMessages.h and
// QuibMessages.cpp, which turn the list into the enumeration and the table.

// clang-format off
#define QUIB_MESSAGES(X) \
  X(InternalError,                 "000:Internal error") \
  X(ReaderNotFound,                "001:Adobe Reader not found") \
  X(DocumentAlreadyOpen,           "002:Document already open") \
  X(BadBookmarkLevel,              "003:Bad bookmark level") \
  X(FontEmbeddingNotAllowed,       "004:Embedding this font is not allowed by font publisher") \
  X(ControlsDestroyedBeforeEndDoc, "005:Controls must not been destroyed before EndDoc") \
  X(BadMethodParameters,           "006:Bad parameters for method") \
  X(BadRectangle,                  "007:Bad rectangle definition") \
  X(InvalidBarcodeCharacter,       "008:Invalid character in bar code") \
  X(CannotEditDocument,            "009:Can't edit document now") \
  X(CannotEmailWithoutFileName,    "010:Can't email document: no file name") \
  X(CannotLaunch,                  "011:Can't launch") \
  X(CannotOpenFile,                "012:Can't open file") \
  X(FontCharsetNotSupported,       "013:Font character set not supported") \
  X(CircularStyleReference,        "014:Circular reference in style sheet") \
  X(DeprecatedProperty,            "015:From version 4.0, the \"%s\" property, which was formerly PUBLISHED, is deprecated and declared as PUBLIC.\r\nThis property still works, but developers are encouraged to use new features: %s.\r\n\r\nIf you persist to use this property, you must now assign it programmatically in your source code.\r\nThe value \"%s\" that was stored in the .DFM file will be ignored.") \
  X(DocumentNotOpened,             "016:Document not opened") \
  X(CannotSendEmail,               "017:Could not send email") \
  X(ControlAlreadyPut,             "018:Control already put on form") \
  X(DuplicateName,                 "019:Duplicate name") \
  X(CertificateNotFound,           "020:Certificate not found or not allowed") \
  X(CannotLoadCertificate,         "021:Can't load certificate") \
  X(FileLocked,                    "022:File locked") \
  X(FileNotFound,                  "023:File not found") \
  X(FileNameNotAssigned,           "024:FileName not assigned") \
  X(NotSupportedOnLayers,          "025:Feature not supported on layers") \
  X(SigningOrEncryptionError,      "026:Error during signing or encryption") \
  X(PathStarted,                   "027:Can't call this method when a graphic path is started") \
  X(TextFormatNotSupported,        "028:Text format not supported") \
  X(ReadOnlyProperty,              "029:Property \"%s\" is read-only for \"%s\" objects") \
  X(InvalidLibraryVersion,         "030:Invalid version for library") \
  X(TableTooWide,                  "031:Table too wide") \
  X(ImageFormatNotSupported,       "032:Image format or compression scheme not supported") \
  X(CannotInvokeWhenActive,        "033:Can't invoke this method when active") \
  X(InvalidCell,                   "034:Invalid cell") \
  X(InvalidColor,                  "035:Invalid color specification") \
  X(SignatureExists,               "036:Signature already exists") \
  X(InvalidLink,                   "037:Invalid link definition") \
  X(ObjectTooWide,                 "039:Object is too wide") \
  X(InvalidName,                   "040:Invalid name") \
  X(InvalidArgument,               "041:Invalid \"%s\" argument for method \"%s\"") \
  X(InvalidPropertyValue,          "042:Invalid property value") \
  X(InvalidMethodCall,             "043:Invalid method call") \
  X(InvalidStyleParameter,         "044:Invalid style parameter") \
  X(InvalidWindowsCall,            "045:Invalid Windows function call") \
  X(LayerMaskOfItself,             "046:Layer can't be used as mask for itself") \
  X(LinkDestinationNotDefined,     "047:Link destination name not defined") \
  X(CircularChaining,              "048:Circular chaining of objects") \
  X(NotPutOnLayer,                 "050:This feature can be invoked only if current object is put on a layer") \
  X(PdfVersionRequired,            "051:Feature not available in selected PDF version: \"%s\".\r\nRequired version: %s") \
  X(NotInPdfA,                     "052:Feature not available in PDF/A") \
  X(NotTrueType,                   "053:This font is not TrueType") \
  X(CannotSetLink,                 "054:Can't set a link on this object") \
  X(CompressionError,              "055:Error during compression") \
  X(CannotChangeProperties,        "056:Can't change object properties at this time") \
  X(ObjectNotFound,                "057:Object not found") \
  X(LayerNotCompleted,             "058:Layer not completed") \
  X(CannotOpenDataSource,          "059:Can't open data source") \
  X(PathNotStarted,                "060:Path not started") \
  X(NoAlphaChannel,                "061:This image contains no Alpha channel") \
  X(FontNotSupported,              "062:Font not supported") \
  X(FontEmbeddingMandatory,        "063:Font embedding is mandatory") \
  X(CannotModifyWhenActive,        "064:Can't modify property when active") \
  X(CompatibilityIssue,            "065:There is an ascending compatibility issue with \"%s\". Please refer to the Programmer's Manual.") \
  X(StyleNotFound,                 "066:Style not found") \
  X(SameLineAppendForbidden,       "067:Appending a new text on same line is forbidden when synchronizing channels.") \
  X(FileWriteError,                "068:File write error, or disk full") \
  X(SourceNotAssigned,             "069:Object source not assigned") \
  X(InvalidSource,                 "070:Invalid source") \
  X(BadIdentifier,                 "071:Bad identifier") \
  X(InvalidObjectPosition,         "072:Invalid object position") \
  X(InvalidBarcodeLength,          "072:Invalid number of characters for specified bar code type") \
  X(InvalidCompression,            "073:Invalid compression scheme or parameter") \
  X(InvalidDataFieldId,            "074:Invalid data field ID") \
  X(InvalidSelection,              "075:Invalid selection") \
  X(StandaloneBandRole,            "076:Can't give a role to a standalone band") \
  X(ContinuationColumnConflict,    "077:Continuation col is not compatible with multiple objects in cell") \
  X(TooManyGroupingCriteria,       "078:Too many grouping criteria") \
  X(CannotBindObject,              "079:Can't bind object") \
  X(NameExists,                    "080:Name already exists") \
  X(CannotCreateObject,            "081:Can't create object") \
  X(BadInstallation,               "082:Bad software installation") \
  X(AnsiStringRequired,            "083:Ansi string required") \
  X(InvalidAddOnClass,             "084:Invalid add-on class") \
  X(DatabaseError,                 "085:Database error") \
  X(ParagraphsNeedUnsynchronized,  "086:Paragraph management methods require SynchronizeChannels to be set to FALSE before BeginDoc") \
  X(AbnormalTermination,           "100:Abnormal termination") \
  X(InvalidFileExtension,          "101:Invalid file name extension") \
  X(BadPaperTray,                  "102:Bad paper tray") \
  X(BadToolId,                     "103:Bad tool ID") \
  X(CannotAccessPrinterDriver,     "104:Can't access printer driver") \
  X(CloseDisplayBeforeEndDoc,      "106:Can't call CloseDisplay before EndDoc") \
  X(DocumentEmpty,                 "107:Document is empty") \
  X(FileCorrupted,                 "108:File corrupted") \
  X(DisplayHostNotDefined,         "109:Display Host not defined") \
  X(EndEditWithoutBeginEdit,       "110:EndEdit must be called after BeginEdit") \
  X(NoPrinterInstalled,            "111:No printer installed") \
  X(NoDefaultPrinter,              "112:No printer selected by default") \
  X(NotARecordedDocument,          "113:This is not a All Omnitrel document") \
  X(CannotModifyWhenDisplaying,    "114:Can't modify property when displaying") \
  X(DuplicateTool,                 "115:Duplicate tool") \
  X(ToolImageNotSquare,            "116:Tool image must be square") \
  X(ToolImageSizesDiffer,          "117:All tool images must have the same size") \
  X(ToolNotDefined,                "118:Tool not defined")
// clang-format on
