// Regenerates the sample content (`make assets`): brenvale_assets [ASSETS_DIR [ICONS_DIR]], by
// default the source tree's assets folder and the icon set that tools/fetch-game-icons
// unpacks. Prints what it wrote; exits 1 when anything fails.
#include <cstdio>

#include "tools/SampleContent.hpp"

int main(int argc, char** argv) {
  if (argc > 3) {
    std::fprintf(stderr, "usage: brenvale_assets [ASSETS_DIR [ICONS_DIR]]\n");
    return 2;
  }
  const char* dir = argc >= 2 ? argv[1] : BRENVALE_ASSETS_DIR;
  const std::filesystem::path icons =
      argc == 3 ? std::filesystem::path(argv[2]) : brenvale::tools::IconSet::default_dir();
  brenvale::tools::SampleContent content(dir, icons);
  if (std::string error = content.write(); !error.empty()) {
    std::fprintf(stderr, "brenvale_assets: %s\n", error.c_str());
    return 1;
  }
  std::printf("brenvale_assets: wrote %d files (%ju bytes) below %s\n", content.files(),
              content.bytes(), dir);
  return 0;
}
