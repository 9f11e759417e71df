#pragma once
// The main window's globals that the dialogs, the job files and the reports read.

#include <QString>

#include <cstdint>
#include <string>

namespace dz {

// Caption of the program's message boxes.
inline constexpr char kApplicationTitle[] = "Vudov Aduzozuzav Adoredovuv Uvovadir";

// The program version as job files and reports carry it.
inline constexpr char kVersionText[] = "2.9";

// The main window's title: program, version, a wide gap, then the maker.
inline constexpr char kMainWindowTitle[] =
    "Kavro   2.9                                                            Veltrane Vizuvaduz";

// Interface languages, in the order of the language index.
enum class TLanguage : std::uint8_t { English = 0, French = 1, German = 2, Spanish = 3, Swedish = 4 };
inline constexpr std::uint8_t kLanguageCount = 5;

extern QString VersionText;         // set when the main window is created
extern QString StartDir;            // the current directory at start-up
extern std::uint8_t LanguageIndex;  // a TLanguage value
extern bool JobSaved;               // a job file name is known: Save writes there without asking
extern char ClassLetter;            // absorption class of the last rating
extern std::string JobFileTag;      // first line of the last job file read

}  // namespace dz
