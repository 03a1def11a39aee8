// The settings file reader: any file gives settings (with warnings perhaps) or one error
// line naming the file. The bytes go through a real file, as the app reads them, in the
// temporary folder (fuzz/run points TMPDIR into the build folder).
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "FuzzCheck.hpp"
#include "app/shell/SettingsFile.hpp"

namespace {

const std::filesystem::path& settings_path() {
  static const std::filesystem::path path =
      std::filesystem::temp_directory_path() /
      ("brenvale-fuzz-settings-" + std::to_string(::getpid()) + ".json");
  return path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto& path = settings_path();
  std::ofstream(path, std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  auto load = brenvale::SettingsFile::read(path.string(), brenvale::Environment{});
  brenvale::fuzz::check(load.error.empty() || load.error.find(path.string()) != std::string::npos,
                        "a fault names the file");
  brenvale::fuzz::check(load.error.find('\n') == std::string::npos, "a fault is one line");
  return 0;
}
