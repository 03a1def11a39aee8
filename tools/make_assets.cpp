// Regenerates the sample content (`make assets`): brenvale_assets [ASSETS_DIR], by default
// the source tree's assets folder. Prints what it wrote; exits 1 when anything fails.
#include <cstdio>

#include "tools/SampleContent.hpp"

int main(int argc, char** argv) {
  if (argc > 2) {
    std::fprintf(stderr, "usage: brenvale_assets [ASSETS_DIR]\n");
    return 2;
  }
  const char* dir = argc == 2 ? argv[1] : BRENVALE_ASSETS_DIR;
  brenvale::tools::SampleContent content(dir);
  if (std::string error = content.write(); !error.empty()) {
    std::fprintf(stderr, "brenvale_assets: %s\n", error.c_str());
    return 1;
  }
  std::printf("brenvale_assets: wrote %d files (%ju bytes) below %s\n", content.files(),
              content.bytes(), dir);
  return 0;
}
