// The command line as a person meets it: what `brenvale --help` prints.
#include <gtest/gtest.h>

#include <array>
#include <cctype>
#include <cstdio>
#include <sstream>
#include <string>

namespace {

std::string run(const std::string& args) {
  std::string out;
  FILE* p = popen((std::string(BRENVALE_BINARY) + " " + args + " 2>&1").c_str(), "r");
  std::array<char, 4096> buf{};
  while (p && fgets(buf.data(), buf.size(), p)) out += buf.data();
  if (p) pclose(p);
  return out;
}

std::string lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

TEST(App, HelpHasOneSettingsHeaderBeforeTheSettings) {
  const std::string help = run("--help");
  int headers = 0;
  std::istringstream in(help);
  for (std::string line; std::getline(in, line);)
    if (lower(line).rfind("settings", 0) == 0) ++headers;
  EXPECT_EQ(headers, 1) << help;
  EXPECT_LT(help.find("Settings ("), help.find("--asset-host")) << help;
}

}  // namespace
