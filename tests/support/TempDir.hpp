// A fresh folder under the test temporary folder, removed with everything in it when the
// object goes, so tests running in parallel processes never share a path.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace brenvale {

class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::filesystem::path& path() const { return path_; }
  std::filesystem::path operator/(const std::string& name) const { return path_ / name; }
  std::string file(const std::string& name) const { return (path_ / name).string(); }
  // Writes bytes to a file below the folder, making its parent folders; returns its path.
  std::filesystem::path write(const std::filesystem::path& relative,
                              const std::string& bytes) const;

  // Names of the entries directly in folder, sorted.
  static std::vector<std::string> entries(const std::filesystem::path& folder);
  // Writes text into a new file at path.
  static void write_text(const std::filesystem::path& path, const std::string& text);
  static std::string read_text(const std::filesystem::path& path);

 private:
  std::filesystem::path path_;
};

}  // namespace brenvale
