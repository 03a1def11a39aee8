// The sample content the app serves itself and ships: the catalog with its category icons and
// pictures, the built-in category's pictures, the promotion and notification documents and
// the promotion banners. Everything is drawn and written afresh, byte for byte the same on
// every run, so regenerating a checked-in copy changes nothing.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

#include "platform/core/Texture.hpp"
#include "tools/EmblemPainter.hpp"
#include "tools/PromoBanner.hpp"
#include "tools/TransparentRender.hpp"

namespace brenvale::tools {

class SampleContent {
 public:
  static constexpr int kPictureSize = 512;
  static constexpr int kIconSize = 128;
  static constexpr int kAppIconSize = 256;

  // Writes below assets_dir: server/ (the served folder), builtin/ and the app's icon in
  // desktop/ (beside the hand-written menu entry).
  explicit SampleContent(std::filesystem::path assets_dir);

  // Opens the fonts, clears the generated folders and writes every file; an error text, or
  // empty when all went well.
  std::string write();
  // How many files and bytes the last write produced.
  int files() const { return files_; }
  std::uintmax_t bytes() const { return bytes_; }

 private:
  std::string write_catalog();
  std::string write_builtin();
  std::string write_promotions();
  std::string write_notifications();
  std::string write_app_icon();
  std::string write_png(const std::filesystem::path& relative, const TexturePtr& picture);
  std::string write_text(const std::filesystem::path& relative, const std::string& text);
  TexturePtr emblem(TransparentRender& render, const EmblemStyle& style) const;

  std::filesystem::path dir_;
  EmblemPainter emblems_;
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
