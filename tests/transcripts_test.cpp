// Walks tests/transcripts: every folder holding input.txt and expected.txt is
// one whole game, played in-process and compared byte for byte. Both files are
// UTF-8 and are turned into the game's code page first; an optional file
// `seed` holds the generator's seed (1 when absent), and an optional file
// `language` the code of the game's language (Finnish when absent).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "console/language.hpp"
#include "console/text.hpp"
#include "support/game_script.hpp"

namespace rerizev::testing {
namespace {

namespace fs = std::filesystem;

std::string readFile(const fs::path& path) {
  std::ifstream file(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << file.rdbuf();
  return bytes.str();
}

std::vector<std::string> splitLines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream stream(text);
  for (std::string line; std::getline(stream, line);) lines.push_back(line);
  return lines;
}

// The first differing line with a little context, in the manner of a
// unified diff; bytes above 0x7F are shown as escapes.
std::string describeDifference(const std::string& expected, const std::string& actual) {
  const auto shown = [](const std::string& line) {
    std::string text;
    for (unsigned char c : line) {
      if (c >= 0x20 && c < 0x7F) {
        text.push_back(static_cast<char>(c));
      } else {
        char escape[8];
        std::snprintf(escape, sizeof escape, "\\x%02X", c);
        text += escape;
      }
    }
    return text + "|";
  };
  const std::vector<std::string> want = splitLines(expected);
  const std::vector<std::string> got = splitLines(actual);
  std::size_t first = 0;
  while (first < want.size() && first < got.size() && want[first] == got[first]) ++first;
  std::ostringstream report;
  report << "@@ line " << first + 1 << " @@\n";
  const std::size_t from = first >= 3 ? first - 3 : 0;
  for (std::size_t i = from; i < first; ++i) report << "  " << shown(want[i]) << '\n';
  for (std::size_t i = first; i < std::min(want.size(), first + 4); ++i) {
    report << "- " << shown(want[i]) << '\n';
  }
  for (std::size_t i = first; i < std::min(got.size(), first + 4); ++i) {
    report << "+ " << shown(got[i]) << '\n';
  }
  if (want.size() == got.size() && first == want.size()) {
    report << "(lines agree; the difference is in the final line end)\n";
  }
  return report.str();
}

std::vector<fs::path> transcriptFolders() {
  std::vector<fs::path> folders;
  for (const auto& entry : fs::recursive_directory_iterator(RERIZEV_TRANSCRIPTS_DIR)) {
    if (entry.is_directory() && fs::exists(entry.path() / "input.txt") &&
        fs::exists(entry.path() / "expected.txt")) {
      folders.push_back(entry.path());
    }
  }
  std::sort(folders.begin(), folders.end());
  return folders;
}

TEST(Transcripts, EveryFolderPlaysExactly) {
  const std::vector<fs::path> folders = transcriptFolders();
  ASSERT_FALSE(folders.empty());
  for (const fs::path& folder : folders) {
    const std::string name = fs::relative(folder, RERIZEV_TRANSCRIPTS_DIR).string();
    SCOPED_TRACE(name);
    std::uint32_t seed = 1;
    if (fs::exists(folder / "seed")) seed = static_cast<std::uint32_t>(std::stoul(readFile(folder / "seed")));
    const Language* language = &kFinnish;
    if (fs::exists(folder / "language")) {
      std::string code = readFile(folder / "language");
      while (!code.empty() && isBlank(code.back())) code.pop_back();
      language = findLanguage(code);
      ASSERT_NE(language, nullptr) << "no language " << code;
    }
    const std::string expected = cp850(readFile(folder / "expected.txt"));
    const std::string actual =
        runScript(cp850(readFile(folder / "input.txt")), seed, *language);
    if (actual != expected) ADD_FAILURE() << describeDifference(expected, actual);
  }
}

}  // namespace
}  // namespace rerizev::testing
