// The command line as a person meets it (what `brenvale --help` prints), and the engine as
// the app sets it up, which the benchmarks share.
#include "app/shell/App.hpp"

#include <gtest/gtest.h>

#include <array>
#include <cctype>
#include <cstdio>
#include <sstream>
#include <string>

#include "app/shell/Folders.hpp"
#include "app/shell/Settings.hpp"
#include "platform/engine/scene/Engine.hpp"
#include "platform/engine/ui/RawImageView.hpp"
#include "server/AssetServer.hpp"
#include "support/TempDir.hpp"

namespace brenvale {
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

TEST(App, SetUpBuildsTheEditorWithItsEmblemAndServices) {
  TempDir dir;
  Folders folders(dir / "data", dir / "pictures");
  ASSERT_EQ(folders.create_data_dir(), "");
  Settings settings;
  Engine engine({.width = 540, .height = 960, .data_dir = (dir / "data").string()});
  auto server = App::set_up(engine, settings, folders, BRENVALE_SOURCE_DIR "/assets",
                            AppServices::Mode::Headless);
  engine.frame();
  ASSERT_NE(server, nullptr);  // nothing in the settings: the embedded server serves
  EXPECT_NE(settings.asset_host, "");
  Node* logo = engine.find("Editor/Box/Logo");
  ASSERT_NE(logo, nullptr);
  TexturePtr emblem = logo->get_component<RawImageView>()->texture();
  ASSERT_NE(emblem, nullptr);
  EXPECT_GT(emblem->width(), 0);
}

}  // namespace
}  // namespace brenvale
