// The game-icons.net set as the npm package @iconify-json/game-icons unpacks it: icons.json
// (each icon a `body` of SVG paths on a 512-unit square) and info.json (the author and the
// licence). Read once, checked and bounded, since it comes from outside the tree.
#pragma once

#include <filesystem>
#include <map>
#include <string>

namespace brenvale::tools {

class IconSet {
 public:
  // Where `tools/fetch-game-icons` unpacks the package.
  static std::filesystem::path default_dir();

  // Reads icons.json and info.json of dir; an error text, or empty when both read.
  std::string load(const std::filesystem::path& dir);

  // The SVG body of the icon called name: its <path> elements, with fill="currentColor".
  // An error text in error when the set has no such icon.
  std::string body(const std::string& name, std::string& error) const;
  // The square the bodies are drawn on, in SVG units (512 in this set).
  int size() const { return size_; }
  // From info.json: the set's author and its licence, as "CC BY 3.0".
  const std::string& author() const { return author_; }
  const std::string& licence() const { return licence_; }

 private:
  std::map<std::string, std::string> bodies_;
  int size_ = 0;
  std::string author_;
  std::string licence_;
};

}  // namespace brenvale::tools
