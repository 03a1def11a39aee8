// Request heads through the asset server's path confinement: whatever the bytes, a file that
// opens lies inside the served folder; the secret beside it and a link's target outside it
// never open.
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "FuzzCheck.hpp"
#include "server/AssetFolder.hpp"
#include "server/RequestHead.hpp"

namespace fs = std::filesystem;
using namespace brenvale;

namespace {

// Lays out a served folder and a sibling outside it once per process, then takes each input
// through measuring, parsing and opening. Input with a measured length of 0, a parse error or a
// status other than 200 ends early. For the rest, the open descriptor itself is traced back to a
// path and compared with both folders, so the verdict doesn't rest on the requested path.
struct Served {
  fs::path root;
  fs::path outside;

  Served() {
    fs::path base = fs::temp_directory_path() / ("brenvale-fuzz-path-" + std::to_string(getpid()));
    root = base / "served";
    outside = base / "secret";
    fs::create_directories(root / "quenmar" / "Fire");
    fs::create_directories(outside);
    std::ofstream(root / "catalog.json") << "{}";
    std::ofstream(root / "quenmar" / "Fire" / "Fire1.png") << "png";
    std::ofstream(outside / "key.txt") << "secret";
    fs::create_symlink(outside / "key.txt", root / "link.txt");
    fs::create_directory_symlink(outside, root / "away");
    // The path read from /proc has its links resolved, so both folders must too, or a linked
    // temporary folder would fail the check.
    root = fs::canonical(root);
    outside = fs::canonical(outside);
  }
};

// Where an open descriptor's file lies.
fs::path file_of(int fd) {
  return fs::read_symlink("/proc/self/fd/" + std::to_string(fd));
}

bool inside(const fs::path& file, const fs::path& folder) {
  // Compares whole path components, not characters: /a/served2/x is not inside /a/served, though
  // the text begins alike.
  auto [end, _] = std::mismatch(folder.begin(), folder.end(), file.begin(), file.end());
  return end == folder.end();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const Served served;
  static const AssetFolder folder(served.root);
  std::string_view bytes(reinterpret_cast<const char*>(data), size);
  std::size_t length = RequestHead::measure(bytes);
  if (length == 0) return 0;
  RequestHead head = RequestHead::parse(bytes.substr(0, length));
  if (head.error != 0) return 0;
  AssetFolder::File file = folder.open(head.path);
  if (file.status != 200) return 0;
  fs::path opened = file_of(file.fd.get());
  fuzz::check(inside(opened, served.root), "an opened file lies inside the served folder");
  fuzz::check(!inside(opened, served.outside), "nothing outside the served folder opens");
  return 0;
}
