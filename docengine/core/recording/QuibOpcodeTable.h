#pragma once
// The recorded call stream's opcodes: the one place where an opcode's number
// is written. Everything else (the TQuibOpCode enumeration, the typed record
// writer's compile-time checks, the generic record decoder, the dump and the
// player's dispatch) is made from this list. Included only by QuibOpcodes.h.
//
// Stored numbers never change: recorded documents on disk hold them. A new
// opcode is appended with the next free number; none is ever renumbered.
//
// Columns: number, name, target, use, operand layout, format-1 layout.
//   target  the object the record applies to (TOpTarget without its "tg"):
//           Component, Canvas, Current (the current object set by
//           CurrentObject, canvas or content object), Content (the current
//           content object) or the content class the operation belongs to.
//   use     Recorded, or ReadOnly for records this engine no longer writes
//           and still replays from older streams.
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
  X(  0, DocumentStart,       Component,     Recorded, "string[5] byte[8] bool[6] int", "string[6] byte bool[2]") \
  X(  1, OldNewPage,          Component,     ReadOnly, "byte",                          "=") \
  X(  2, DocumentEnd,         Component,     Recorded, "",                              "=") \
  X(  3, NewPage,             Component,     Recorded, "int[3] byte variant bool string", "byte int[3] bool bool string") \
  X(  4, PageCounter,         Canvas,        ReadOnly, "int[7] string[3]",              "=") \
  X(  5, PageNumberFormats,   Component,     Recorded, "byte byte",                     "=") \
  X(  6, SymbolicFont,        Component,     Recorded, "string",                        "=") \
  X(  7, DefineName,          Canvas,        Recorded, "int int string",                "=") \
  X(  8, SetBookmark,         Canvas,        Recorded, "int int string int bool",       "=") \
  X(  9, SetColorEx,          Canvas,        ReadOnly, "byte byte int[4]",              "=") \
  X( 10, SetLink,             Canvas,        Recorded, "int[4] string",                 "=") \
  /* Canvas drawing, in document units */ \
  X( 11, Arc,                 Canvas,        Recorded, "int[8]",                        "=") \
  X( 12, Chord,               Canvas,        Recorded, "int[8]",                        "=") \
  X( 13, Ellipse,             Canvas,        Recorded, "int[4]",                        "=") \
  X( 14, FillRect,            Canvas,        Recorded, "rect",                          "=") \
  X( 15, FrameRect,           Canvas,        Recorded, "rect",                          "=") \
  X( 16, LineTo,              Canvas,        Recorded, "int[2]",                        "=") \
  X( 17, MoveTo,              Canvas,        Recorded, "int[2]",                        "=") \
  X( 18, Pie,                 Canvas,        Recorded, "int[8]",                        "=") \
  X( 19, PolyBezier,          Canvas,        Recorded, "points",                        "=") \
  X( 20, Polygon,             Canvas,        Recorded, "points",                        "=") \
  X( 21, Polyline,            Canvas,        Recorded, "points",                        "=") \
  X( 22, Rectangle,           Canvas,        Recorded, "rect",                          "=") \
  X( 23, RoundRect,           Canvas,        Recorded, "rect int[2]",                   "=") \
  X( 24, Picture,             Canvas,        ReadOnly, "int rect",                      "=") \
  X( 25, TextOut,             Canvas,        Recorded, "int[2] string",                 "=") \
  /* Component and canvas settings */ \
  X( 26, ImageCompressMode,   Component,     Recorded, "byte",                          "=") \
  X( 27, JpegQuality,         Component,     Recorded, "int",                           "=") \
  X( 28, SmartStretchDraw,    Component,     Recorded, "bool",                          "=") \
  X( 29, CharacterSpacing,    Current,       Recorded, "int",                           "=") \
  X( 30, LineSpacing,         Current,       Recorded, "int",                           "=") \
  X( 31, MetafileRes,         Canvas,        Recorded, "int",                           "=") \
  X( 32, StoreRepeatedImages, Canvas,        Recorded, "bool",                          "=") \
  X( 33, SmartHorzAlignment,  Canvas,        Recorded, "byte",                          "=") \
  X( 34, SmartVertAlignment,  Canvas,        Recorded, "byte",                          "=") \
  /* Font, brush and pen of the current object */ \
  X( 35, FontCharset,         Current,       Recorded, "int",                           "=") \
  X( 36, FontColor,           Current,       Recorded, "int",                           "=") \
  X( 37, FontDegreeAngle,     Current,       Recorded, "int",                           "=") \
  X( 38, FontName,            Current,       Recorded, "string",                        "=") \
  X( 39, FontSize,            Current,       Recorded, "int",                           "=") \
  X( 40, FontStyle,           Current,       ReadOnly, "bool[4]",                       "=") \
  X( 41, BrushColor,          Current,       Recorded, "int",                           "=") \
  X( 42, BrushStyle,          Current,       Recorded, "byte",                          "=") \
  X( 43, PenColor,            Current,       Recorded, "int",                           "=") \
  X( 44, PenStyle,            Current,       Recorded, "byte",                          "=") \
  X( 45, PenWidth,            Current,       Recorded, "int",                           "=") \
  /* Fields, actions, styles and annotations */ \
  X( 46, DefineField,         Canvas,        ReadOnly, "byte string[4]",                "=") \
  X( 47, PutField,            Canvas,        ReadOnly, "string int[4]",                 "=") \
  X( 48, SetField,            Canvas,        ReadOnly, "string byte variant",           "=") \
  X( 49, SetAction,           Canvas,        ReadOnly, "string[2] byte[2]",             "=") \
  X( 50, DefineStyle,         Canvas,        Recorded, "string[3]",                     "=") \
  X( 51, NamedStyle,          Component,     Recorded, "string[3]",                     "string[2]") \
  X( 52, NamedStylesEnd,      Component,     Recorded, "",                              "=") \
  X( 53, Annotation,          Canvas,        ReadOnly, "int[2] string byte",            "=") \
  X( 54, RubberStamp,         Canvas,        Recorded, "int[4] string byte",            "=") \
  /* Style values of the current object */ \
  X( 55, BrushColorEx,        Current,       Recorded, "int",                           "=") \
  X( 56, FontColorEx,         Current,       Recorded, "int",                           "=") \
  X( 57, PenColorEx,          Current,       Recorded, "int",                           "=") \
  X( 58, FillColor,           Current,       Recorded, "int",                           "=") \
  X( 59, FontBold,            Current,       Recorded, "bool",                          "=") \
  X( 60, FontItalic,          Current,       Recorded, "bool",                          "=") \
  X( 61, FontStrikeOut,       Current,       Recorded, "bool",                          "=") \
  X( 62, FontUnderline,       Current,       Recorded, "bool",                          "=") \
  X( 63, FontCase,            Current,       Recorded, "byte",                          "=") \
  X( 64, BorderBottomMargin,  Current,       Recorded, "int",                           "=") \
  X( 65, BorderColor,         Current,       Recorded, "int",                           "=") \
  X( 66, BorderColorEx,       Current,       Recorded, "int",                           "=") \
  X( 67, BorderLeftMargin,    Current,       Recorded, "int",                           "=") \
  X( 68, BorderMargins,       Current,       Recorded, "int",                           "=") \
  X( 69, BorderRightMargin,   Current,       Recorded, "int",                           "=") \
  X( 70, BorderStyle,         Current,       Recorded, "byte",                          "=") \
  X( 71, BorderTopMargin,     Current,       Recorded, "int",                           "=") \
  X( 72, BorderWidth,         Current,       Recorded, "int",                           "=") \
  X( 73, Margins,             Current,       Recorded, "int",                           "=") \
  X( 74, LeftMargin,          Current,       Recorded, "int",                           "=") \
  X( 75, TopMargin,           Current,       Recorded, "int",                           "=") \
  X( 76, RightMargin,         Current,       Recorded, "int",                           "=") \
  X( 77, BottomMargin,        Current,       Recorded, "int",                           "=") \
  X( 78, Alignment,           Current,       Recorded, "byte",                          "=") \
  X( 79, VertAlignment,       Current,       Recorded, "byte",                          "=") \
  X( 80, SpaceBefore,         Current,       Recorded, "int",                           "=") \
  X( 81, SpaceAfter,          Current,       Recorded, "int",                           "=") \
  X( 82, BaselineOffset,      Current,       Recorded, "int",                           "=") \
  X( 83, LeftIndent,          Current,       Recorded, "int",                           "=") \
  X( 84, RightIndent,         Current,       Recorded, "int",                           "=") \
  X( 85, FirstIndent,         Current,       Recorded, "int",                           "=") \
  X( 86, Style,               Current,       Recorded, "string",                        "=") \
  X( 87, BulletStyle,         Current,       Recorded, "string",                        "=") \
  X( 88, Bullet,              Current,       Recorded, "string",                        "=") \
  X( 89, BookmarkLevel,       Current,       Recorded, "int",                           "=") \
  X( 90, TitleStyle,          Current,       Recorded, "string",                        "=") \
  X( 91, ChildrenStyle,       Current,       Recorded, "string",                        "=") \
  /* Paths, text state, tabs, objects, slides, triggers, layers */ \
  X( 92, ArcDirection,        Canvas,        Recorded, "byte",                          "=") \
  X( 93, PathFillMode,        Canvas,        Recorded, "byte",                          "=") \
  X( 94, BeginPath,           Canvas,        Recorded, "",                              "=") \
  X( 95, CloseFigure,         Canvas,        Recorded, "",                              "=") \
  X( 96, EndPath,             Canvas,        Recorded, "byte",                          "=") \
  X( 97, ResetClippingPath,   Canvas,        Recorded, "",                              "=") \
  X( 98, TextDirection,       Current,       Recorded, "byte",                          "=") \
  X( 99, TextState,           Canvas,        Recorded, "point int bool",                "=") \
  X(100, DefineTab,           Canvas,        Recorded, "int",                           "=") \
  X(101, ClearTabs,           Canvas,        Recorded, "",                              "=") \
  X(102, CreateObject,        Canvas,        Recorded, "byte int object string bool",   "=") \
  X(103, CurrentObject,       Canvas,        Recorded, "object",                        "=") \
  X(104, SlideShow,           Component,     Recorded, "int byte byte byte",            "=") \
  X(105, Trigger,             Canvas,        Recorded, "byte byte string",              "=") \
  X(106, DefineLayerGroup,    Canvas,        Recorded, "string[2] bool",                "=") \
  X(107, DefineLayerTopic,    Canvas,        Recorded, "string bool",                   "=") \
  /* Content-object base */ \
  X(108, AssignDriver,        Content,       Recorded, "byte",                          "=") \
  X(109, DestroyObject,       Content,       Recorded, "",                              "=") \
  X(110, Clear,               Content,       Recorded, "",                              "=") \
  X(111, CopyFrom,            Content,       Recorded, "object string bool",            "=") \
  X(112, Put,                 Content,       Recorded, "point rect bool",               "=") \
  X(113, Breakable,           Content,       Recorded, "bool",                          "=") \
  X(114, Format,              Content,       Recorded, "string",                        "=") \
  X(115, Link,                Content,       Recorded, "string",                        "=") \
  X(116, LocationName,        Content,       Recorded, "string",                        "=") \
  X(117, Name,                Content,       Recorded, "string",                        "=") \
  X(118, IgnoreRichInfo,      Content,       Recorded, "",                              "=") \
  X(119, Compress,            Content,       Recorded, "byte int",                      "=") \
  /* Content objects */ \
  X(120, TextSource,          Text,          Recorded, "variant",                       "=") \
  X(121, TextDefineTab,       Text,          Recorded, "int",                           "=") \
  X(122, NewPara,             Text,          Recorded, "int",                           "=") \
  X(123, NewTab,              Text,          Recorded, "",                              "=") \
  X(124, SetParam,            Text,          Recorded, "string variant",                "=") \
  X(125, MustTrimLines,       Text,          Recorded, "bool",                          "=") \
  X(126, AlwaysShow,          Text,          Recorded, "bool",                          "=") \
  X(127, Wrapable,            Text,          Recorded, "bool",                          "=") \
  X(128, ImageSource,         Image,         Recorded, "bool string",                   "=") \
  X(129, BarcodeValue,        Barcode,       Recorded, "string",                        "=") \
  X(130, AutoCheck,           Barcode,       Recorded, "bool",                          "=") \
  X(131, BarcodeType,         Barcode,       Recorded, "byte",                          "=") \
  X(132, BarThickness,        Barcode,       Recorded, "byte",                          "=") \
  X(133, ShowCheckDigit,      Barcode,       Recorded, "bool",                          "=") \
  X(134, ShowMarginIndicator, Barcode,       Recorded, "bool",                          "=") \
  X(135, ShowText,            Barcode,       Recorded, "bool",                          "=") \
  X(136, Certificate,         Signature,     Recorded, "string",                        "=") \
  X(137, ContactInfo,         Signature,     Recorded, "string",                        "=") \
  X(138, Reason,              Signature,     Recorded, "string",                        "=") \
  X(139, TimeStamp,           Signature,     Recorded, "datetime string[2]",            "=") \
  X(140, SignatureImage,      Signature,     Recorded, "string",                        "=") \
  X(141, Complete,            Layer,         Recorded, "",                              "=") \
  X(142, Mask,                Layer,         Recorded, "object",                        "=") \
  X(143, Opacity,             Layer,         Recorded, "byte",                          "=") \
  X(144, RegisterInGroup,     Layer,         Recorded, "string",                        "=") \
  X(145, DropShadow,          Layer,         Recorded, "int[3]",                        "=") \
  X(146, BandHeight,          Band,          Recorded, "int",                           "=") \
  X(147, Role,                Band,          Recorded, "byte",                          "=") \
  X(148, BandWidth,           Band,          Recorded, "int",                           "=") \
  X(149, ContinuationCol,     Cell,          Recorded, "int",                           "=") \
  X(150, Merge,               Cell,          Recorded, "int",                           "=") \
  X(151, CellMoveTo,          Cell,          Recorded, "int",                           "=") \
  X(152, Split,               Cell,          Recorded, "int",                           "=") \
  X(153, CellWidth,           Cell,          Recorded, "int",                           "=") \
  X(154, DrawGrid,            Grid,          Recorded, "point",                         "=") \
  X(155, DrawRow,             Grid,          Recorded, "int",                           "=") \
  X(156, TextToCell,          Grid,          Recorded, "int[2] string",                 "=") \
  X(157, InnerMargin,         Grid,          Recorded, "int",                           "=") \
  X(158, TableLayout,         Table,         Recorded, "rect byte",                     "=") \
  X(159, Resource,            Interactive,   Recorded, "string",                        "=") \
  X(160, AutoOpen,            Interactive,   Recorded, "bool",                          "=") \
  X(161, Description,         Interactive,   Recorded, "string",                        "=") \
  X(162, Printable,           Interactive,   Recorded, "bool",                          "=") \
  X(163, ReadOnly,            Interactive,   Recorded, "bool",                          "=") \
  X(164, Title,               Interactive,   Recorded, "string",                        "=") \
  X(165, Visible,             Interactive,   Recorded, "bool",                          "=") \
  X(166, Zoomable,            Interactive,   Recorded, "bool",                          "=") \
  X(167, NoteSource,          Note,          Recorded, "variant",                       "=") \
  X(168, BubbleHeight,        Note,          Recorded, "int",                           "=") \
  X(169, BubbleWidth,         Note,          Recorded, "int",                           "=") \
  X(170, NoteIcon,            Note,          Recorded, "byte",                          "=") \
  X(171, AttachmentIcon,      Attachment,    Recorded, "byte",                          "=") \
  X(172, AutoStart,           MediaClip,     Recorded, "bool",                          "=") \
  X(173, DisplayMode,         MediaClip,     Recorded, "byte",                          "=") \
  X(174, Duration,            MediaClip,     Recorded, "int",                           "=") \
  X(175, RepeatCount,         MediaClip,     Recorded, "int",                           "=") \
  X(176, ShowControls,        MediaClip,     Recorded, "bool",                          "=") \
  X(177, Volume,              MediaClip,     Recorded, "int",                           "=") \
  X(178, DefaultValue,        Control,       Recorded, "variant",                       "=") \
  X(179, AllowOutOfList,      Combo,         Recorded, "bool",                          "=") \
  X(180, Exportable,          Control,       Recorded, "bool",                          "=") \
  X(181, FileSelect,          EditControl,   Recorded, "bool",                          "=") \
  X(182, MaxLength,           EditControl,   Recorded, "int",                           "=") \
  X(183, MultiSelect,         ListBox,       Recorded, "bool",                          "=") \
  X(184, IsPassword,          Edit,          Recorded, "bool",                          "=") \
  X(185, Required,            Control,       Recorded, "bool",                          "=") \
  X(186, ControlTrigger,      Control,       Recorded, "byte byte string",              "=") \
  X(187, ItemsSource,         ListControl,   Recorded, "string variant",                "=") \
  X(188, ColCount,            RadioGroup,    Recorded, "int",                           "=") \
  X(189, RadioLayout,         RadioGroup,    Recorded, "rects",                         "=")
// clang-format on
