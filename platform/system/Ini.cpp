/*
 * Parses INI text into sections of key and value entries, kept in file order, and answers lookups
 * on them by name. Load only fetches a file's bytes and adds its path to errors; the parsing is
 * done in FromText, which first brings marked UTF-16 to UTF-8. Lookups scan from the front and
 * ignore ASCII case, so the first of several equal names wins. Later duplicates stay stored, but
 * neither the lookups nor the name lists show them.
 */
#include "platform/system/Ini.h"

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <fstream>

#include "platform/text/Utf16.h"
#include "platform/text/Utf8.h"

namespace platform {
namespace {

constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";

char AsciiLower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

std::string_view Trimmed(std::string_view s) {
  while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
  while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
  return s;
}

// One pair of matching quotes around the whole value goes.
std::string_view Unquoted(std::string_view s) {
  // The size test keeps a lone quote from matching itself as both ends. Only one pair goes: ""a""
  // becomes "a".
  if (s.size() >= 2 && (s.front() == '"' || s.front() == '\'') && s.back() == s.front()) {
    return s.substr(1, s.size() - 2);
  }
  return s;
}

// UTF-16 bytes after their byte-order mark, as UTF-8; nothing for an odd
// byte count or an unpaired surrogate.
std::optional<std::string> Utf16FileText(std::string_view bytes, bool bigEndian) {
  if (bytes.size() % 2 != 0) return std::nullopt;
  const std::u16string text = bigEndian ? Utf16FromBEBytes(bytes) : Utf16FromLEBytes(bytes);
  if (!IsWellFormedUtf16(text)) return std::nullopt;
  return Utf16ToUtf8(text);
}

}  // namespace

// Only A to Z are folded; bytes of non-ASCII characters must match exactly. Equal sizes, checked
// first, keep b[i] in range.
bool SameIniName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (AsciiLower(a[i]) != AsciiLower(b[i])) return false;
  }
  return true;
}

IniFile IniFile::FromText(std::string_view text) {
  std::string decoded;
  if (text.starts_with("\xFF\xFE") || text.starts_with("\xFE\xFF")) {
    const bool bigEndian = text[0] == '\xFE';
    std::optional<std::string> utf8 = Utf16FileText(text.substr(2), bigEndian);
    if (!utf8) throw IniError("broken UTF-16 text", {});
    decoded = std::move(*utf8);
    // The view now points into decoded, which is declared outside this branch so that it outlives
    // the loop below.
    text = decoded;
  } else if (text.starts_with(kUtf8Bom)) {
    text.remove_prefix(kUtf8Bom.size());
  }

  IniFile ini;
  Section* current = nullptr;
  while (!text.empty()) {
    const std::size_t end = text.find_first_of("\r\n");
    std::string_view line = Trimmed(text.substr(0, end));
    if (end == std::string_view::npos) {
      text = {};
    } else {
      // CR LF, LF and a lone CR all end a line.
      const std::size_t next = (text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n') ? end + 2 : end + 1;
      text.remove_prefix(next);
    }
    // A semicolon starts a comment only at the front of a line: in a=1;x the value is 1;x.
    if (line.empty() || line.front() == ';') continue;
    if (line.front() == '[') {
      line.remove_prefix(1);
      // Without a closing bracket the rest of the line is the name, so [Main gives Main. Text
      // after the bracket is dropped.
      const std::size_t close = line.find(']');
      ini.sections_.push_back({std::string(Trimmed(line.substr(0, close))), {}});
      // Set anew after each push_back, which may move the sections and leave the old pointer
      // dangling.
      current = &ini.sections_.back();
      continue;
    }
    if (current == nullptr) continue;  // lines before the first section belong to none
    const std::size_t equals = line.find('=');
    Entry entry;
    // The first equals sign splits the line: a=b=c gives key a and value b=c. A line without one
    // is all key.
    entry.Key = std::string(Trimmed(line.substr(0, equals)));
    if (entry.Key.empty()) continue;
    // Trimming comes before unquoting, so blanks inside the quotes survive.
    if (equals != std::string_view::npos) entry.Value = std::string(Unquoted(Trimmed(line.substr(equals + 1))));
    current->Entries.push_back(std::move(entry));
  }
  return ini;
}

IniFile IniFile::Load(const std::filesystem::path& path) {
  std::error_code error;
  const auto status = std::filesystem::status(path, error);
  if (error || !std::filesystem::is_regular_file(status)) {
    throw IniError("not a readable file: " + path.string(), path);
  }
  const std::uintmax_t size = std::filesystem::file_size(path, error);
  if (error) throw IniError("not a readable file: " + path.string(), path);
  // Checked before the buffer is allocated, so the limit also bounds the memory taken.
  if (size > MaxFileSize) throw IniError("file too large: " + path.string(), path);

  std::ifstream in(path, std::ios::binary);
  if (!in) throw IniError("cannot open " + path.string() + ": " + std::strerror(errno), path);
  std::string bytes(static_cast<std::size_t>(size), '\0');
  in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  // A file that shrank while being read gives what was there.
  bytes.resize(static_cast<std::size_t>(in.gcount()));
  // A short read sets only the end and fail bits, so bad() singles out real I/O errors.
  if (in.bad()) throw IniError("cannot read " + path.string(), path);
  try {
    return FromText(bytes);
  } catch (const IniError& e) {
    // FromText knows no path, so its error is thrown again with the path in both message and
    // field.
    throw IniError(std::string(e.what()) + ": " + path.string(), path);
  }
}

// The pointer leads into sections_ and holds only while that vector is unchanged. Sections of the
// same name are not merged: entries of a later one are not found.
const IniFile::Section* IniFile::FindSection(std::string_view name) const {
  for (const Section& section : sections_) {
    if (SameIniName(section.Name, name)) return &section;
  }
  return nullptr;
}

const IniFile::Entry* IniFile::FindEntry(const Section& section, std::string_view key) {
  for (const Entry& entry : section.Entries) {
    if (SameIniName(entry.Key, key)) return &entry;
  }
  return nullptr;
}

std::vector<std::string> IniFile::SectionNames() const {
  std::vector<std::string> names;
  for (const Section& section : sections_) {
    // Comparing addresses keeps a section only if it is the first of its name: [A] followed by [a]
    // lists just A.
    if (FindSection(section.Name) == &section) names.push_back(section.Name);
  }
  return names;
}

bool IniFile::SectionExists(std::string_view section) const { return FindSection(section) != nullptr; }

// An unknown section gives an empty list, just as one without entries does.
std::vector<std::string> IniFile::ReadSection(std::string_view section) const {
  std::vector<std::string> keys;
  const Section* found = FindSection(section);
  if (found == nullptr) return keys;
  for (const Entry& entry : found->Entries) {
    if (FindEntry(*found, entry.Key) == &entry) keys.push_back(entry.Key);
  }
  return keys;
}

std::optional<std::string> IniFile::Value(std::string_view section, std::string_view key) const {
  const Section* found = FindSection(section);
  if (found == nullptr) return std::nullopt;
  const Entry* entry = FindEntry(*found, key);
  if (entry == nullptr) return std::nullopt;
  return entry->Value;
}

std::string IniFile::ReadString(std::string_view section, std::string_view key,
                                std::string_view defaultValue) const {
  // The default stands in only for a missing section or key; a key with an empty value gives the
  // empty string.
  return Value(section, key).value_or(std::string(defaultValue));
}

}  // namespace platform
