#include "platform/fonts/FontResolver.h"

#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

namespace platform {
namespace {

constexpr int SemiBoldWeight = 600;

std::mutex& ResolverMutex() {
  static std::mutex mutex;
  return mutex;
}

// Faces by file and index, so that the families that resolve to one face
// ("Arial", "Helvetica") share it. Guarded by ResolverMutex.
std::map<std::pair<std::string, long>, std::shared_ptr<const FontFace>>& OpenFaces() {
  static std::map<std::pair<std::string, long>, std::shared_ptr<const FontFace>> faces;
  return faces;
}

using ResolutionKey = std::tuple<std::string, bool, bool>;

std::map<ResolutionKey, ResolvedFace>& Resolutions() {
  static std::map<ResolutionKey, ResolvedFace> resolutions;
  return resolutions;
}

// The family list, read from fontconfig once: every document asks for it
// and the list only changes when the process adds a font file. Guarded by
// ResolverMutex.
std::shared_ptr<const std::vector<std::string>>& Families() {
  static std::shared_ptr<const std::vector<std::string>> families;
  return families;
}

void InitFontconfig() {
  static std::once_flag once;
  std::call_once(once, [] {
    if (!FcInit()) throw FontError("fontconfig cannot be initialised");
  });
}

std::string FoldCase(std::string_view text) {
  std::string folded(text);
  std::transform(folded.begin(), folded.end(), folded.begin(),
                 [](unsigned char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : static_cast<char>(c); });
  return folded;
}

struct PatternDeleter {
  void operator()(FcPattern* pattern) const { FcPatternDestroy(pattern); }
};
using Pattern = std::unique_ptr<FcPattern, PatternDeleter>;

std::shared_ptr<const FontFace> OpenShared(const std::string& file, long index) {
  auto& faces = OpenFaces();
  const auto key = std::make_pair(file, index);
  auto it = faces.find(key);
  if (it == faces.end()) it = faces.emplace(key, FontFace::Open(file, index)).first;
  return it->second;
}

// fontconfig's best face for the family, style and, when given, font format.
Pattern BestMatch(const std::string& family, bool bold, bool italic, const char* format) {
  Pattern pattern(FcPatternCreate());
  if (!pattern) throw FontError("fontconfig: out of memory");
  FcPatternAddString(pattern.get(), FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
  FcPatternAddInteger(pattern.get(), FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
  FcPatternAddInteger(pattern.get(), FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
  FcPatternAddBool(pattern.get(), FC_SCALABLE, FcTrue);
  if (format != nullptr) FcPatternAddString(pattern.get(), FC_FONTFORMAT, reinterpret_cast<const FcChar8*>(format));
  FcConfigSubstitute(nullptr, pattern.get(), FcMatchPattern);
  FcDefaultSubstitute(pattern.get());
  FcResult result = FcResultNoMatch;
  Pattern match(FcFontMatch(nullptr, pattern.get(), &result));
  FcChar8* file = nullptr;
  if (!match || FcPatternGetString(match.get(), FC_FILE, 0, &file) != FcResultMatch) {
    throw FontError("no font for family \"" + family + "\"");
  }
  return match;
}

// Whether the matched face carries the family asked for under one of its
// names, rather than standing in for it.
bool IsFamilyItself(const FcPattern& match, const std::string& family) {
  const std::string wanted = FoldCase(family);
  FcChar8* name = nullptr;
  for (int i = 0; FcPatternGetString(&match, FC_FAMILY, i, &name) == FcResultMatch; ++i) {
    if (FoldCase(reinterpret_cast<const char*>(name)) == wanted) return true;
  }
  return false;
}

bool IsTrueTypeFormat(const FcPattern& match) {
  FcChar8* format = nullptr;
  return FcPatternGetString(&match, FC_FONTFORMAT, 0, &format) == FcResultMatch &&
         std::string_view(reinterpret_cast<const char*>(format)) == "TrueType";
}

ResolvedFace Match(const std::string& family, bool bold, bool italic) {
  InitFontconfig();
  Pattern match = BestMatch(family, bold, italic, nullptr);
  // A family the machine lacks is stood in for by another; the stand-in is
  // to be one the documents can use, so a TrueType face is preferred then
  // (a family installed only as PostScript outlines, such as the usual
  // stand-in for "Symbol", would refuse every text in it). A family asked
  // for by its own name stays what it is.
  if (!IsFamilyItself(*match, family) && !IsTrueTypeFormat(*match)) match = BestMatch(family, bold, italic, "TrueType");
  FcChar8* file = nullptr;
  FcPatternGetString(match.get(), FC_FILE, 0, &file);
  int index = 0;
  FcPatternGetInteger(match.get(), FC_INDEX, 0, &index);

  // Whether the face is bold or italic itself comes from the face, not from
  // the match, which the configuration may already have marked as
  // emboldened or slanted.
  ResolvedFace resolved;
  resolved.Face = OpenShared(reinterpret_cast<const char*>(file), index);
  const FaceInfo& info = resolved.Face->Info();
  resolved.SimulatedBold = bold && !info.Bold && info.WeightClass < SemiBoldWeight;
  resolved.SimulatedItalic = italic && !info.Italic && info.ItalicAngle == 0;
  return resolved;
}

}  // namespace

ResolvedFace ResolveFace(std::string_view family, bool bold, bool italic) {
  const std::lock_guard lock(ResolverMutex());
  ResolutionKey key(FoldCase(family), bold, italic);
  auto& resolutions = Resolutions();
  auto it = resolutions.find(key);
  if (it == resolutions.end()) it = resolutions.emplace(key, Match(std::string(family), bold, italic)).first;
  return it->second;
}

bool AddApplicationFontFile(const std::filesystem::path& file) {
  const std::lock_guard lock(ResolverMutex());
  InitFontconfig();
  if (!FcConfigAppFontAddFile(nullptr, reinterpret_cast<const FcChar8*>(file.c_str()))) return false;
  // A family may now resolve to the new face, and the list has it.
  Resolutions().clear();
  Families().reset();
  return true;
}

std::shared_ptr<const std::vector<std::string>> InstalledFontFamilies() {
  const std::lock_guard lock(ResolverMutex());
  if (Families()) return Families();
  InitFontconfig();
  Pattern pattern(FcPatternCreate());
  const std::unique_ptr<FcObjectSet, void (*)(FcObjectSet*)> objects(FcObjectSetBuild(FC_FAMILY, nullptr),
                                                                     FcObjectSetDestroy);
  const std::unique_ptr<FcFontSet, void (*)(FcFontSet*)> fonts(FcFontList(nullptr, pattern.get(), objects.get()),
                                                               FcFontSetDestroy);
  std::vector<std::string> families;
  if (fonts) {
    for (int i = 0; i < fonts->nfont; ++i) {
      FcChar8* family = nullptr;
      if (FcPatternGetString(fonts->fonts[i], FC_FAMILY, 0, &family) == FcResultMatch) {
        families.emplace_back(reinterpret_cast<const char*>(family));
      }
    }
  }
  std::sort(families.begin(), families.end());
  families.erase(std::unique(families.begin(), families.end()), families.end());
  Families() = std::make_shared<const std::vector<std::string>>(std::move(families));
  return Families();
}

}  // namespace platform
