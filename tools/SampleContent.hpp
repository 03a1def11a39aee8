// The sample content the app serves itself and ships: the catalog with its category icons and
// pictures, the built-in category's pictures, the promotion and notification documents and
// the promotion banners. Everything is drawn and written afresh, byte for byte the same on
// every run, so regenerating a checked-in copy changes nothing.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/core/Texture.hpp"
#include "tools/EmblemPainter.hpp"
#include "tools/MascotPainter.hpp"
#include "tools/PromoBanner.hpp"
#include "tools/TransparentRender.hpp"

namespace brenvale::tools {

// One picture drawn from a game-icons.net icon: its file below the assets folder, its look
// (style.mascot names the icon, "wolf-head") and its width and height in pixels.
struct MascotUse {
  std::string file;  // "server/quenmar/Wolves/Wolves1.png"
  EmblemStyle style;
  int pixels = 0;
};

class SampleContent {
 public:
  static constexpr int kPictureSize = 512;
  static constexpr int kIconSize = 128;
  static constexpr int kAppIconSize = 256;

  // Writes below assets_dir: server/ (the served folder), builtin/ and the app's icon in
  // desktop/ (beside the hand-written menu entry), with the mascots of the icon set in
  // icons_dir (IconSet).
  SampleContent(std::filesystem::path assets_dir, std::filesystem::path icons_dir);

  // Every picture of the catalog and the built-in category, icons included, in the order
  // they are written.
  static std::vector<MascotUse> mascots();

  // Opens the fonts, clears the generated folders and writes every file; an error text, or
  // empty when all went well.
  std::string write();
  // How many files and bytes the last write produced.
  int files() const { return files_; }
  std::uintmax_t bytes() const { return bytes_; }

 private:
  std::string write_catalog();
  std::string write_mascots();
  std::string write_promotions();
  std::string write_notifications();
  std::string write_app_icon();
  std::string write_emblem(const std::filesystem::path& relative, TransparentRender& render,
                           const EmblemStyle& style);
  TransparentRender& render_of(int pixels);
  std::string write_png(const std::filesystem::path& relative, const TexturePtr& picture);
  std::string write_text(const std::filesystem::path& relative, const std::string& text);

  std::filesystem::path dir_;
  std::filesystem::path icons_dir_;
  EmblemPainter emblems_;
  MascotPainter mascots_;
  PromoBanner banners_;
  TransparentRender pictures_{kPictureSize, kPictureSize, 1};
  TransparentRender icons_{kIconSize, kIconSize, static_cast<float>(kIconSize) / kPictureSize};
  TransparentRender app_icons_{kAppIconSize, kAppIconSize,
                               static_cast<float>(kAppIconSize) / kPictureSize};
  TransparentRender promos_{static_cast<int>(PromoBanner::kWidth),
                            static_cast<int>(PromoBanner::kHeight), 1};
  int files_ = 0;
  std::uintmax_t bytes_ = 0;
};

}  // namespace brenvale::tools
