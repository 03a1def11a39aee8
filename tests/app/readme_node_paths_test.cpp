// Every node path the README gives a script writer resolves in the driver's editor screen, so
// the README cannot drift from the screen design.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "support/TempDir.hpp"

namespace {

std::vector<std::string> split_path(const std::string& path) {
  std::vector<std::string> parts;
  std::stringstream in(path);
  for (std::string p; std::getline(in, p, '/');) parts.push_back(p);
  return parts;
}

std::string join_path(const std::vector<std::string>& parts) {
  std::string out;
  for (const auto& p : parts) out += (out.empty() ? "" : "/") + p;
  return out;
}

// `Width/Slider` after `Editor/Styling/WarpDrop/Warp/Bend/Slider` stands for the same path with its
// last two names replaced: a short form replaces as many names as it has.
std::string expand_short(const std::string& previous, const std::string& short_form) {
  std::vector<std::string> base = split_path(previous), tail = split_path(short_form);
  if (tail.size() >= base.size()) return short_form;
  base.resize(base.size() - tail.size());
  base.insert(base.end(), tail.begin(), tail.end());
  return join_path(base);
}

// `Swatch1` … `Swatch12` lists every number between; other ranges name their ends only.
void add_range(const std::string& first, const std::string& last, std::set<std::string>& out) {
  static const std::regex numbered(R"((.*?)(\d+))");
  std::smatch a, b;
  if (!std::regex_match(first, a, numbered) || !std::regex_match(last, b, numbered) || a[1] != b[1])
    return;
  for (int i = std::stoi(a[2]) + 1; i < std::stoi(b[2]); ++i)
    out.insert(a[1].str() + std::to_string(i));
}

// The screen's own nodes and the system layer's over it (the share chooser).
bool is_full_path(const std::string& path) {
  return path.rfind("Editor/", 0) == 0 || path.rfind("System/", 0) == 0;
}

// The first cell of a table row: full paths and short forms, in order.
void read_cell(const std::string& cell, std::set<std::string>& out) {
  static const std::regex token("`([^`]+)`");
  std::string previous;
  std::string::const_iterator from = cell.begin();
  for (std::sregex_iterator it(cell.begin(), cell.end(), token), end; it != end; ++it) {
    const std::string between(from, (*it)[0].first);
    from = (*it)[0].second;
    std::string raw = (*it)[1];
    std::string path = is_full_path(raw) ? raw : expand_short(previous, raw);
    if (!is_full_path(path)) continue;
    if (between.find("…") != std::string::npos) add_range(previous, path, out);
    out.insert(path);
    previous = path;
  }
}

// Paths in the README's node tables, in its prose and in its example scripts.
std::set<std::string> readme_paths(const std::string& readme) {
  static const std::regex prose("`((?:Editor|System)/[^`]+)`");
  static const std::regex script(R"#("(?:tap|dump|slide|wait)"\s*:\s*"([^"]+)")#");
  std::set<std::string> out;
  std::istringstream in(readme);
  for (std::string line; std::getline(in, line);) {
    if (line.rfind("| `Editor/", 0) == 0 || line.rfind("| `System/", 0) == 0) {
      read_cell(line.substr(1, line.find('|', 1) - 1), out);
      continue;
    }
    for (const std::regex* r : {&prose, &script})
      for (std::sregex_iterator it(line.begin(), line.end(), *r), end; it != end; ++it)
        out.insert((*it)[1]);
  }
  return out;
}

std::string read_file(const std::filesystem::path& path) {
  std::ifstream f(path);
  std::ostringstream ss;
  ss << f.rdbuf();
  return ss.str();
}

TEST(Readme, EveryNodePathItNamesResolvesInTheDriver) {
  const auto paths =
      readme_paths(read_file(std::filesystem::path(BRENVALE_SOURCE_DIR) / "README.md"));
  // The reading itself: short forms and ranges are expanded.
  for (const char* p :
       {"Editor/TopBar/Back", "Editor/Styling/WarpDrop/Warp/Height/Slider",
        "Editor/Styling/LayoutDrop/Presets/Scroll/Pack2/Royal",
        "Editor/Styling/ColourDrop/Colours/Swatch7", "Editor/Styling/Fonts/Scroll/Content/Font6",
        "Editor/Styling/ColourDrop/Colours/Switch/Default", "System/Chooser/Share/Sheet/Folder",
        "Editor/LogoPanel/Categories/Scroll/Content/Wolves"})
    EXPECT_EQ(paths.count(p), 1u) << p;

  // Once the catalog has arrived, so its category buttons are there too.
  nlohmann::json script = nlohmann::json::array({{{"settle", true}}});
  for (const auto& p : paths) script.push_back({{"dump", p}, {"depth", 0}});
  brenvale::TempDir temp;
  const std::filesystem::path& dir = temp.path();
  std::ofstream(dir / "script.json") << script.dump();
  std::string cmd = "HOME=" + dir.string() + " XDG_CONFIG_HOME=" + (dir / "config").string() + " " +
                    BRENVALE_BINARY + " drive " + (dir / "script.json").string() + " --data-dir " +
                    (dir / "data").string() + " --pictures-dir " + (dir / "pictures").string() +
                    " 2>&1";
  std::string out;
  FILE* p = popen(cmd.c_str(), "r");
  std::array<char, 4096> buf{};
  while (p && fgets(buf.data(), buf.size(), p)) out += buf.data();
  const int status = p ? pclose(p) : -1;
  ASSERT_EQ(status, 0) << out.substr(out.rfind('\n', out.size() - 2) + 1);
  std::size_t lines = 0;
  for (char c : out) lines += c == '\n';
  EXPECT_EQ(lines, paths.size());
}

}  // namespace
