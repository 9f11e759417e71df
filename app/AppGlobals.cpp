/*
 * Defines the shared globals with their starting values; language index 0 is English.
 */
#include "app/AppGlobals.h"

namespace dz {

QString VersionText;
QString StartDir;
std::uint8_t LanguageIndex = 0;
bool JobSaved = false;
char ClassLetter = ' ';
std::string JobFileTag;

}  // namespace dz
