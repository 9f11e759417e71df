#pragma once
// The name a document's output file gets: the name given or the
// component's FileName, else its Title made fit for a file name, else
// "File"; the channel's default extension unless the name already carries
// one the channel accepts; and the program's folder unless a folder is
// given or named.

#include <string>
#include <string_view>

namespace quib {

// The extensions of the files the engine writes, as one text.
inline constexpr std::string_view EngineFileExtensions = ".pdf.jpg.jpeg.bmp.wmf.emf.quib";
// What a name falls back to when neither a name nor a title gives one.
inline constexpr std::string_view DefaultOutputName = "File";

struct TOutputNameRequest {
  std::string_view Folder = {};         // when given, the file goes there
  std::string_view Name = {};           // when given, replaces the current name
  std::string_view Current = {};        // the component's OutputFileName
  std::string_view FileName = {};       // the component's FileName
  std::string_view Title = {};          // the component's Title
  std::string_view DefaultExt = {};     // ".pdf"
  std::string_view AcceptedExts = {};   // ".pdf", or several in one text
  std::string_view ProgramFolder = {};  // for a name without a folder
};

// The output file's full name (UTF-8 texts throughout).
//
// An extension counts as one of a list when it equals one of the list's
// extensions, letter case aside: ".p" is not ".pdf". An extension the
// engine writes but the channel does not accept is replaced by the
// default; an extension the engine does not know is kept and the default
// is added after it ("x.abc" becomes "x.abc.pdf").
std::string ComposeOutputFileName(const TOutputNameRequest& aRequest);

// The title with each character a file name cannot hold (/ \ : * ? " < > |)
// replaced by an underscore.
std::string FileNameFromTitle(std::string_view aTitle);

// True when `aExtension` (".pdf") is one of the extensions of `aList`
// (".pdf.jpg"), letter case aside.
bool ExtensionInList(std::string_view aExtension, std::string_view aList);

}  // namespace quib
