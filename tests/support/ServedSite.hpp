// A folder of the test's own served by the project's asset server on 127.0.0.1 at a free
// port, with the paths its GETs asked for, so a test writes documents and pictures and then
// sees what the app requested. Answers to chosen paths can be held back until the test lets
// them go, so the test decides the order in which downloads arrive.
#pragma once

#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/core/Texture.hpp"
#include "support/AnswerGate.hpp"
#include "support/TempDir.hpp"

namespace brenvale {

class AssetServer;

namespace test_support {

class ServedSite {
 public:
  // Serves an empty folder, or a copy of the folder contents.
  explicit ServedSite(const std::filesystem::path& contents = {});
  ~ServedSite();

  const std::filesystem::path& root() const { return dir_.path(); }
  // Writes a file below the served folder.
  void write(const std::string& relative, const std::string& bytes) const;
  // Writes a picture below the served folder as a PNG file.
  void write_png(const std::string& relative, const Texture& picture) const;
  // "127.0.0.1:PORT", and the full address of a path below it ("/promo.json").
  std::string address() const;
  std::string url(const std::string& path) const;
  // The paths asked for by GET, in order ("/promo/a.png").
  std::vector<std::string> gets();
  // Access lines so far, of every request.
  std::size_t count();
  // Answers to path ("/promo/a.png") wait from now on, until it is released.
  void hold(const std::string& path) { gate_->hold(path); }
  void release(const std::string& path) { gate_->release(path); }
  // Whether an answer to path has been held back since it was held: it was asked for.
  bool has_held(const std::string& path) const { return gate_->has_held(path); }
  // Whether texture holds the pixels of the served file at path.
  bool shows(const TexturePtr& texture, const std::string& path) const;

 private:
  TempDir dir_;
  std::mutex mutex_;
  std::vector<std::string> access_;
  std::unique_ptr<AssetServer> server_;
  std::unique_ptr<AnswerGate> gate_;
};

}  // namespace test_support
}  // namespace brenvale
