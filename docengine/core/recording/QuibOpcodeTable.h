#pragma once
// The recorded call stream's opcodes: the one place where an opcode's number
// is written. Everything else (the TQuibOpCode enumeration, the typed record
// writer's compile-time checks, the generic record decoder, the dump and the
// player's dispatch) is made from this list. Included only by QuibOpcodes.h.
//
// Stored numbers never change: recorded documents on disk hold them. A new
// opcode is appended with the next free number; none is ever renumbered.
//
// Columns: number, name, target, use, page, range, operand layout, format-1
// layout.
//   target  the object the record applies to (TOpTarget without its "tg"):
//           Component, Canvas, Current (the current object set by
//           CurrentObject, canvas or content object), Content (the current
//           content object) or the content class the operation belongs to.
//   use     Recorded, or ReadOnly for records this engine no longer writes
//           and still replays from older streams.
//   page    what a replay does with the record on a page before its start
//           page: Dropped for records that draw on their page (read and
//           dropped), Replayed for those that keep the state up to date.
//   range   what a style value's integer may hold beyond its type: Any;
//           NonNegative (extended colours, whose colour space lies in the
//           top byte); UpTo65535 (a font size, measured in 16 bits by the
//           font code rows; far larger ones overflow the font metrics).
//           A value beyond it comes from a damaged stream.
//   layout  the operands in stream order, one token per operand group:
//             bool byte int float datetime point rect string variant object
//                     one operand of that kind
//             kind[n] n operands of that kind in a row, no count
//             points  an int32 count, then that many points
//             rects   one rect per child of the current object, no count
//   format-1 layout  "=" when the older format lays the record out the same way.

// clang-format off
#define QUIB_OPCODES(X) \
  /* Document, pages and component */ \
  X(  0, DocumentStart,       Component,     Recorded, Replayed, Any,         "string[5] byte[8] bool[6] int", "string[6] byte bool[2]") \
  X(  1, OldNewPage,          Component,     ReadOnly, Replayed, Any,         "byte",                          "=") \
  X(  2, DocumentEnd,         Component,     Recorded, Replayed, Any,         "",                              "=") \
  X(  3, NewPage,             Component,     Recorded, Replayed, Any,         "int[3] byte variant bool string", "byte int[3] bool bool string") \
  X(  4, PageCounter,         Canvas,        ReadOnly, Dropped,  Any,         "int[7] string[3]",              "=") \
  X(  5, PageNumberFormats,   Component,     Recorded, Replayed, Any,         "byte byte",                     "=") \
  X(  6, SymbolicFont,        Component,     Recorded, Replayed, Any,         "string",                        "=") \
  X(  7, DefineName,          Canvas,        Recorded, Dropped,  Any,         "int int string",                "=") \
  X(  8, SetBookmark,         Canvas,        Recorded, Dropped,  Any,         "int int string int bool",       "=") \
  X(  9, SetColorEx,          Canvas,        ReadOnly, Replayed, Any,         "byte byte int[4]",              "=") \
  X( 10, SetLink,             Canvas,        Recorded, Dropped,  Any,         "int[4] string",                 "=") \
  /* Canvas drawing, in document units */ \
  X( 11, Arc,                 Canvas,        Recorded, Dropped,  Any,         "int[8]",                        "=") \
  X( 12, Chord,               Canvas,        Recorded, Dropped,  Any,         "int[8]",                        "=") \
  X( 13, Ellipse,             Canvas,        Recorded, Dropped,  Any,         "int[4]",                        "=") \
  X( 14, FillRect,            Canvas,        Recorded, Dropped,  Any,         "rect",                          "=") \
  X( 15, FrameRect,           Canvas,        Recorded, Dropped,  Any,         "rect",                          "=") \
  X( 16, LineTo,              Canvas,        Recorded, Dropped,  Any,         "int[2]",                        "=") \
  X( 17, MoveTo,              Canvas,        Recorded, Dropped,  Any,         "int[2]",                        "=") \
  X( 18, Pie,                 Canvas,        Recorded, Dropped,  Any,         "int[8]",                        "=") \
  X( 19, PolyBezier,          Canvas,        Recorded, Dropped,  Any,         "points",                        "=") \
  X( 20, Polygon,             Canvas,        Recorded, Dropped,  Any,         "points",                        "=") \
  X( 21, Polyline,            Canvas,        Recorded, Dropped,  Any,         "points",                        "=") \
  X( 22, Rectangle,           Canvas,        Recorded, Dropped,  Any,         "rect",                          "=") \
  X( 23, RoundRect,           Canvas,        Recorded, Dropped,  Any,         "rect int[2]",                   "=") \
  X( 24, Picture,             Canvas,        ReadOnly, Dropped,  Any,         "int rect",                      "=") \
  X( 25, TextOut,             Canvas,        Recorded, Dropped,  Any,         "int[2] string",                 "=") \
  /* Component and canvas settings */ \
  X( 26, ImageCompressMode,   Component,     Recorded, Replayed, Any,         "byte",                          "=") \
  X( 27, JpegQuality,         Component,     Recorded, Replayed, Any,         "int",                           "=") \
  X( 28, SmartStretchDraw,    Component,     Recorded, Replayed, Any,         "bool",                          "=") \
  X( 29, CharacterSpacing,    Current,       Recorded, Replayed, Any,         "int",                           "=") \
  X( 30, LineSpacing,         Current,       Recorded, Replayed, Any,         "int",                           "=") \
  X( 31, MetafileRes,         Canvas,        Recorded, Replayed, Any,         "int",                           "=") \
  X( 32, StoreRepeatedImages, Canvas,        Recorded, Replayed, Any,         "bool",                          "=") \
  X( 33, SmartHorzAlignment,  Canvas,        Recorded, Replayed, Any,         "byte",                          "=") \
  X( 34, SmartVertAlignment,  Canvas,        Recorded, Replayed, Any,         "byte",                          "=") \
  /* Font, brush and pen of the current object */ \
  X( 35, FontCharset,         Current,       Recorded, Replayed, Any,         "int",                           "=") \
  X( 36, FontColor,           Current,       Recorded, Replayed, Any,         "int",                           "=") \
  X( 37, FontDegreeAngle,     Current,       Recorded, Replayed, Any,         "int",                           "=") \
  X( 38, FontName,            Current,       Recorded, Replayed, Any,         "string",                        "=") \
  X( 39, FontSize,            Current,       Recorded, Replayed, UpTo65535,   "int",                           "=") \
  X( 40, FontStyle,           Current,       ReadOnly, Replayed, Any,         "bool[4]",                       "=") \
  X( 41, BrushColor,          Current,       Recorded, Replayed, Any,         "int",                           "=") \
  X( 42, BrushStyle,          Current,       Recorded, Replayed, Any,         "byte",                          "=") \
  X( 43, PenColor,            Current,       Recorded, Replayed, Any,         "int",                           "=") \
  X( 44, PenStyle,            Current,       Recorded, Replayed, Any,         "byte",                          "=") \
  X( 45, PenWidth,            Current,       Recorded, Replayed, Any,         "int",                           "=") \
  /* Fields, actions, styles and annotations */ \
  X( 46, DefineField,         Canvas,        ReadOnly, Replayed, Any,         "byte string[4]",                "=") \
  X( 47, PutField,            Canvas,        ReadOnly, Replayed, Any,         "string int[4]",                 "=") \
  X( 48, SetField,            Canvas,        ReadOnly, Replayed, Any,         "string byte variant",           "=") \
  X( 49, SetAction,           Canvas,        ReadOnly, Replayed, Any,         "string[2] byte[2]",             "=") \
  X( 50, DefineStyle,         Canvas,        Recorded, Replayed, Any,         "string[3]",                     "=") \
  X( 51, NamedStyle,          Component,     Recorded, Replayed, Any,         "string[3]",                     "string[2]") \
  X( 52, NamedStylesEnd,      Component,     Recorded, Replayed, Any,         "",                              "=") \
  X( 53, Annotation,          Canvas,        ReadOnly, Dropped,  Any,         "int[2] string byte",            "=") \
  X( 54, RubberStamp,         Canvas,        Recorded, Dropped,  Any,         "int[4] string byte",            "=") \
  /* Style values of the current object */ \
  X( 55, BrushColorEx,        Current,       Recorded, Replayed, NonNegative, "int",                           "=") \
  X( 56, FontColorEx,         Current,       Recorded, Replayed, NonNegative, "int",                           "=") \
  X( 57, PenColorEx,          Current,       Recorded, Replayed, NonNegative, "int",                           "=") \
  X( 58, FillColor,           Current,       Recorded, Replayed, Any,         "int",                           "=") \
  X( 59, FontBold,            Current,       Recorded, Replayed, Any,         "bool",                          "=") \
  X( 60, FontItalic,          Current,       Recorded, Replayed, Any,         "bool",                          "=") \
  X( 61, FontStrikeOut,       Current,       Recorded, Replayed, Any,         "bool",                          "=") \
  X( 62, FontUnderline,       Current,       Recorded, Replayed, Any,         "bool",                          "=") \
  X( 63, FontCase,            Current,       Recorded, Replayed, Any,         "byte",                          "=") \
  X( 64, BorderBottomMargin,  Current,       Recorded, Replayed, Any,         "int",                           "=") \
  X( 65, BorderColor,         Current,       Recorded, Replayed, Any,         "int",                           "=") \
  X( 66, BorderColorEx,       Current,       Recorded, Replayed, NonNegative, "int",                           "=") \
  X( 67, BorderLeftMargin,    Current,       Recorded, Replayed, Any,         "int",                           "=") \
  X( 68, BorderMargins,       Current,       Recorded, Replayed, Any,         "int",                           "=") \
  X( 69, BorderRightMargin,   Current,       Recorded, Replayed, Any,         "int",                           "=") \
  X( 70, BorderStyle,         Current,       Recorded, Replayed, Any,         "byte",                          "=") \
  X( 71, BorderTopMargin,     Current,       Recorded, Replayed, Any,         "int",                           "=") \
  X( 72, BorderWidth,         Current,       Recorded, Replayed, Any,         "int",                           "=") \
  X( 73, Margins,             Current,       Recorded, Replayed, Any,         "int",                           "=") \
  X( 74, LeftMargin,          Current,       Recorded, Replayed, Any,         "int",                           "=") \
  X( 75, TopMargin,           Current,       Recorded, Replayed, Any,         "int",                           "=") \
  X( 76, RightMargin,         Current,       Recorded, Replayed, Any,         "int",                           "=") \
  X( 77, BottomMargin,        Current,       Recorded, Replayed, Any,         "int",                           "=") \
  X( 78, Alignment,           Current,       Recorded, Replayed, Any,         "byte",                          "=") \
  X( 79, VertAlignment,       Current,       Recorded, Replayed, Any,         "byte",                          "=") \
  X( 80, SpaceBefore,         Current,       Recorded, Replayed, Any,         "int",                           "=") \
  X( 81, SpaceAfter,          Current,       Recorded, Replayed, Any,         "int",                           "=") \
  X( 82, BaselineOffset,      Current,       Recorded, Replayed, Any,         "int",                           "=") \
  X( 83, LeftIndent,          Current,       Recorded, Replayed, Any,         "int",                           "=") \
  X( 84, RightIndent,         Current,       Recorded, Replayed, Any,         "int",                           "=") \
  X( 85, FirstIndent,         Current,       Recorded, Replayed, Any,         "int",                           "=") \
  X( 86, Style,               Current,       Recorded, Replayed, Any,         "string",                        "=") \
  X( 87, BulletStyle,         Current,       Recorded, Replayed, Any,         "string",                        "=") \
  X( 88, Bullet,              Current,       Recorded, Replayed, Any,         "string",                        "=") \
  X( 89, BookmarkLevel,       Current,       Recorded, Replayed, Any,         "int",                           "=") \
  X( 90, TitleStyle,          Current,       Recorded, Replayed, Any,         "string",                        "=") \
  X( 91, ChildrenStyle,       Current,       Recorded, Replayed, Any,         "string",                        "=") \
  /* Paths, text state, tabs, objects, slides, triggers, layers */ \
  X( 92, ArcDirection,        Canvas,        Recorded, Replayed, Any,         "byte",                          "=") \
  X( 93, PathFillMode,        Canvas,        Recorded, Replayed, Any,         "byte",                          "=") \
  X( 94, BeginPath,           Canvas,        Recorded, Dropped,  Any,         "",                              "=") \
  X( 95, CloseFigure,         Canvas,        Recorded, Dropped,  Any,         "",                              "=") \
  X( 96, EndPath,             Canvas,        Recorded, Dropped,  Any,         "byte",                          "=") \
  X( 97, ResetClippingPath,   Canvas,        Recorded, Dropped,  Any,         "",                              "=") \
  X( 98, TextDirection,       Current,       Recorded, Replayed, Any,         "byte",                          "=") \
  X( 99, TextState,           Canvas,        Recorded, Replayed, Any,         "point int bool",                "=") \
  X(100, DefineTab,           Canvas,        Recorded, Replayed, Any,         "int",                           "=") \
  X(101, ClearTabs,           Canvas,        Recorded, Replayed, Any,         "",                              "=") \
  X(102, CreateObject,        Canvas,        Recorded, Replayed, Any,         "byte int object string bool",   "=") \
  X(103, CurrentObject,       Canvas,        Recorded, Replayed, Any,         "object",                        "=") \
  X(104, SlideShow,           Component,     Recorded, Replayed, Any,         "int byte byte byte",            "=") \
  X(105, Trigger,             Canvas,        Recorded, Replayed, Any,         "byte byte string",              "=") \
  X(106, DefineLayerGroup,    Canvas,        Recorded, Replayed, Any,         "string[2] bool",                "=") \
  X(107, DefineLayerTopic,    Canvas,        Recorded, Replayed, Any,         "string bool",                   "=") \
  /* Content-object base */ \
  X(108, AssignDriver,        Content,       Recorded, Replayed, Any,         "byte",                          "=") \
  X(109, DestroyObject,       Content,       Recorded, Replayed, Any,         "",                              "=") \
  X(110, Clear,               Content,       Recorded, Replayed, Any,         "",                              "=") \
  X(111, CopyFrom,            Content,       Recorded, Replayed, Any,         "object string bool",            "=") \
  X(112, Put,                 Content,       Recorded, Dropped,  Any,         "point rect bool",               "=") \
  X(113, Breakable,           Content,       Recorded, Replayed, Any,         "bool",                          "=") \
  X(114, Format,              Content,       Recorded, Replayed, Any,         "string",                        "=") \
  X(115, Link,                Content,       Recorded, Replayed, Any,         "string",                        "=") \
  X(116, LocationName,        Content,       Recorded, Replayed, Any,         "string",                        "=") \
  X(117, Name,                Content,       Recorded, Replayed, Any,         "string",                        "=") \
  X(118, IgnoreRichInfo,      Content,       Recorded, Replayed, Any,         "",                              "=") \
  X(119, Compress,            Content,       Recorded, Replayed, Any,         "byte int",                      "=") \
  /* Content objects */ \
  X(120, TextSource,          Text,          Recorded, Replayed, Any,         "variant",                       "=") \
  X(121, TextDefineTab,       Text,          Recorded, Replayed, Any,         "int",                           "=") \
  X(122, NewPara,             Text,          Recorded, Replayed, Any,         "int",                           "=") \
  X(123, NewTab,              Text,          Recorded, Replayed, Any,         "",                              "=") \
  X(124, SetParam,            Text,          Recorded, Replayed, Any,         "string variant",                "=") \
  X(125, MustTrimLines,       Text,          Recorded, Replayed, Any,         "bool",                          "=") \
  X(126, AlwaysShow,          Text,          Recorded, Replayed, Any,         "bool",                          "=") \
  X(127, Wrapable,            Text,          Recorded, Replayed, Any,         "bool",                          "=") \
  X(128, ImageSource,         Image,         Recorded, Replayed, Any,         "bool string",                   "=") \
  X(129, BarcodeValue,        Barcode,       Recorded, Replayed, Any,         "string",                        "=") \
  X(130, AutoCheck,           Barcode,       Recorded, Replayed, Any,         "bool",                          "=") \
  X(131, BarcodeType,         Barcode,       Recorded, Replayed, Any,         "byte",                          "=") \
  X(132, BarThickness,        Barcode,       Recorded, Replayed, Any,         "byte",                          "=") \
  X(133, ShowCheckDigit,      Barcode,       Recorded, Replayed, Any,         "bool",                          "=") \
  X(134, ShowMarginIndicator, Barcode,       Recorded, Replayed, Any,         "bool",                          "=") \
  X(135, ShowText,            Barcode,       Recorded, Replayed, Any,         "bool",                          "=") \
  X(136, Certificate,         Signature,     Recorded, Replayed, Any,         "string",                        "=") \
  X(137, ContactInfo,         Signature,     Recorded, Replayed, Any,         "string",                        "=") \
  X(138, Reason,              Signature,     Recorded, Replayed, Any,         "string",                        "=") \
  X(139, TimeStamp,           Signature,     Recorded, Replayed, Any,         "datetime string[2]",            "=") \
  X(140, SignatureImage,      Signature,     Recorded, Replayed, Any,         "string",                        "=") \
  X(141, Complete,            Layer,         Recorded, Dropped,  Any,         "",                              "=") \
  X(142, Mask,                Layer,         Recorded, Replayed, Any,         "object",                        "=") \
  X(143, Opacity,             Layer,         Recorded, Replayed, Any,         "byte",                          "=") \
  X(144, RegisterInGroup,     Layer,         Recorded, Replayed, Any,         "string",                        "=") \
  X(145, DropShadow,          Layer,         Recorded, Replayed, Any,         "int[3]",                        "=") \
  X(146, BandHeight,          Band,          Recorded, Replayed, Any,         "int",                           "=") \
  X(147, Role,                Band,          Recorded, Replayed, Any,         "byte",                          "=") \
  X(148, BandWidth,           Band,          Recorded, Replayed, Any,         "int",                           "=") \
  X(149, ContinuationCol,     Cell,          Recorded, Replayed, Any,         "int",                           "=") \
  X(150, Merge,               Cell,          Recorded, Replayed, Any,         "int",                           "=") \
  X(151, CellMoveTo,          Cell,          Recorded, Replayed, Any,         "int",                           "=") \
  X(152, Split,               Cell,          Recorded, Replayed, Any,         "int",                           "=") \
  X(153, CellWidth,           Cell,          Recorded, Replayed, Any,         "int",                           "=") \
  X(154, DrawGrid,            Grid,          Recorded, Dropped,  Any,         "point",                         "=") \
  X(155, DrawRow,             Grid,          Recorded, Dropped,  Any,         "int",                           "=") \
  X(156, TextToCell,          Grid,          Recorded, Dropped,  Any,         "int[2] string",                 "=") \
  X(157, InnerMargin,         Grid,          Recorded, Replayed, Any,         "int",                           "=") \
  X(158, TableLayout,         Table,         Recorded, Replayed, Any,         "rect byte",                     "=") \
  X(159, Resource,            Interactive,   Recorded, Replayed, Any,         "string",                        "=") \
  X(160, AutoOpen,            Interactive,   Recorded, Replayed, Any,         "bool",                          "=") \
  X(161, Description,         Interactive,   Recorded, Replayed, Any,         "string",                        "=") \
  X(162, Printable,           Interactive,   Recorded, Replayed, Any,         "bool",                          "=") \
  X(163, ReadOnly,            Interactive,   Recorded, Replayed, Any,         "bool",                          "=") \
  X(164, Title,               Interactive,   Recorded, Replayed, Any,         "string",                        "=") \
  X(165, Visible,             Interactive,   Recorded, Replayed, Any,         "bool",                          "=") \
  X(166, Zoomable,            Interactive,   Recorded, Replayed, Any,         "bool",                          "=") \
  X(167, NoteSource,          Note,          Recorded, Replayed, Any,         "variant",                       "=") \
  X(168, BubbleHeight,        Note,          Recorded, Replayed, Any,         "int",                           "=") \
  X(169, BubbleWidth,         Note,          Recorded, Replayed, Any,         "int",                           "=") \
  X(170, NoteIcon,            Note,          Recorded, Replayed, Any,         "byte",                          "=") \
  X(171, AttachmentIcon,      Attachment,    Recorded, Replayed, Any,         "byte",                          "=") \
  X(172, AutoStart,           MediaClip,     Recorded, Replayed, Any,         "bool",                          "=") \
  X(173, DisplayMode,         MediaClip,     Recorded, Replayed, Any,         "byte",                          "=") \
  X(174, Duration,            MediaClip,     Recorded, Replayed, Any,         "int",                           "=") \
  X(175, RepeatCount,         MediaClip,     Recorded, Replayed, Any,         "int",                           "=") \
  X(176, ShowControls,        MediaClip,     Recorded, Replayed, Any,         "bool",                          "=") \
  X(177, Volume,              MediaClip,     Recorded, Replayed, Any,         "int",                           "=") \
  X(178, DefaultValue,        Control,       Recorded, Replayed, Any,         "variant",                       "=") \
  X(179, AllowOutOfList,      Combo,         Recorded, Replayed, Any,         "bool",                          "=") \
  X(180, Exportable,          Control,       Recorded, Replayed, Any,         "bool",                          "=") \
  X(181, FileSelect,          EditControl,   Recorded, Replayed, Any,         "bool",                          "=") \
  X(182, MaxLength,           EditControl,   Recorded, Replayed, Any,         "int",                           "=") \
  X(183, MultiSelect,         ListBox,       Recorded, Replayed, Any,         "bool",                          "=") \
  X(184, IsPassword,          Edit,          Recorded, Replayed, Any,         "bool",                          "=") \
  X(185, Required,            Control,       Recorded, Replayed, Any,         "bool",                          "=") \
  X(186, ControlTrigger,      Control,       Recorded, Replayed, Any,         "byte byte string",              "=") \
  X(187, ItemsSource,         ListControl,   Recorded, Replayed, Any,         "string variant",                "=") \
  X(188, ColCount,            RadioGroup,    Recorded, Replayed, Any,         "int",                           "=") \
  X(189, RadioLayout,         RadioGroup,    Recorded, Dropped,  Any,         "rects",                         "=")
// clang-format on
