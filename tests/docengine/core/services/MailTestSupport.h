#pragma once
// Shared by the tests that send mail: a stand-in program that records its
// arguments and input, and the parts of the MIME message it received.

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

namespace quib::testing {

namespace fs = std::filesystem;

// A program that writes each argument on a line of its own into
// "<name>.args" beside it, and what it reads into "<name>.input".
inline fs::path WriteRecordingProgram(const fs::path& folder, const std::string& name, const std::string& tail = {}) {
  const fs::path program = folder / name;
  std::ofstream(program) << "#!/bin/sh\n"
                            "PATH=/usr/bin:/bin\n"
                            "out=\"$(dirname \"$0\")/" << name << "\"\n"
                            "cat > \"$out.input.part\"\n"
                            "for a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"$out.args.part\"\n"
                            "mv \"$out.input.part\" \"$out.input\"\n"
                            "mv \"$out.args.part\" \"$out.args\"\n"
                         << tail;
  fs::permissions(program, fs::perms::owner_all);
  return program;
}

inline std::string DecodeBase64(std::string_view text) {
  constexpr std::string_view alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string bytes;
  std::uint32_t group = 0;
  int bits = 0;
  for (const char c : text) {
    const std::size_t value = alphabet.find(c);
    if (value == std::string_view::npos) continue;  // line breaks and padding
    group = (group << 6) | static_cast<std::uint32_t>(value);
    bits += 6;
    if (bits >= 8) {
      bits -= 8;
      bytes += static_cast<char>((group >> bits) & 0xFF);
    }
  }
  return bytes;
}

// The body of the MIME part whose headers hold `header`.
inline std::string MimePart(const std::string& message, std::string_view header) {
  const std::size_t at = message.find(header);
  if (at == std::string::npos) return {};
  const std::size_t start = message.find("\n\n", at) + 2;
  const std::size_t end = message.find("\n--", start);
  return DecodeBase64(message.substr(start, end - start));
}

}  // namespace quib::testing
