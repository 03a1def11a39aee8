// Exports the logo beyond the screen's resolution: the capture area drawn again off-screen at
// `scale` times (as sharp as a screen that size would show it, not an enlarged capture), as a
// JPEG, or without its background as a transparent PNG that keeps the emblem and the text.
// It also makes square pictures of a given side for where logos go (a Discord server icon, a
// Twitch or YouTube or Steam avatar, or a side typed in), each as a JPEG or a transparent PNG,
// and vector documents (SVG, PDF) of the capture area with the text as outlines.
// All go into the album beside the saved logos, under fresh names, with the saving feedback.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/core/Texture.hpp"
#include "platform/engine/scene/Component.hpp"
#include "platform/engine/ui/VectorExport.hpp"

namespace brenvale {

class Uimanager;

// A place a logo goes, and the side of the square picture it takes there.
struct LogoUse {
  const char* name;   // in the file's name: "Logo Discord 512.png"
  const char* label;  // for a person: "DISCORD SERVER ICON"
  int side;
};

// A side read from what a person typed, or why it is refused.
struct SideEntry {
  std::optional<int> side;
  std::string fault;
};

class LogoExport : public Cloneable<LogoExport> {
 public:
  static constexpr LogoUse kUses[] = {{"Discord", "DISCORD SERVER ICON", 512},
                                      {"Twitch", "TWITCH PROFILE", 256},
                                      {"YouTube", "YOUTUBE AVATAR", 800},
                                      {"Steam", "STEAM AVATAR", 184}};
  // The sides a square picture may have, in pixels.
  static constexpr int kSmallestSide = 16;
  static constexpr int kLargestSide = 8192;

  // The editor workspace: its capture area, and the text it holds opaque for a picture
  // (Uimanager::instance when left empty).
  Handle<Uimanager> ui;
  // Picture pixels to a screen pixel of the capture area (1 to kMaxScale).
  int scale = 3;
  static constexpr int kMaxScale = 8;
  static constexpr const char* kTransparentName = "Logo.png";

  // At the end of this frame, the capture area at `scale` times into the album as
  // "Logo <scale>x.jpg" (or the first free "Logo <scale>x N.jpg").
  void export_large();
  // The same, without the capture area's background, as a PNG with its alpha: "Logo.png".
  void export_transparent();
  // At the end of this frame, a square picture side pixels wide into the album: a JPEG, or
  // without the background a PNG. use names it ("Logo Discord 512.png"); empty, the side
  // alone does ("Logo 1000.jpg"). A side outside kSmallestSide to kLargestSide stores nothing
  // and the panel flow's notice says why.
  void export_side(int side, const std::string& use, bool transparent);
  // export_side for a side a person typed; when the text is not a side, nothing starts and
  // the answer says why, for a person ("A size of 9000 pixels is outside 16 to 8192").
  std::string export_typed(std::string_view text, bool transparent);
  // A document of the capture area, at `scale` times its pixels, as "Logo.svg" or "Logo.pdf".
  void export_vector(VectorFormat format);
  // "Logo 3x.jpg" for a scale of 3.
  std::string large_name() const;
  static std::string side_name(int side, const std::string& use, bool transparent);
  // The side in text (digits, spaces around them allowed); the fault names the range.
  static SideEntry read_side(std::string_view text);
  // Why side is refused, empty when it is a side.
  static std::string side_fault(int side);
  // The scale at which width screen pixels make exactly side picture pixels.
  static float scale_for(float width, int side);
  // The picture an export stores, drawn now; null, with a log line, when it has no pixels.
  TexturePtr render(bool transparent);
  // The same, side pixels square (the capture area is square).
  TexturePtr render_side(int side, bool transparent);
  // The document export_vector stores, made now; its error says why when it has no bytes.
  VectorDocument render_vector(VectorFormat format);

  std::string type_name() const override { return "LogoExport"; }
  void dump(nlohmann::json& out) const override;

 private:
  // What one export stores: a picture at `scale` (side 0) or side pixels square, or a
  // document.
  struct Order {
    std::string name;
    bool transparent = false;
    int side = 0;
    std::optional<VectorFormat> vector;
  };
  Uimanager* workspace() const;
  void start(Order order);
  FrameTask export_picture(Order order);
  // Draws what order asks for and hands it to the gallery; the fault when nothing was handed.
  std::string store(const Order& order);
  TexturePtr render_at(float scale, bool transparent);
  void stored(bool success, const std::string& path, const std::string& why);
  // The panel flow's notice that nothing was stored, and why.
  void not_saved(const std::string& why);
};

}  // namespace brenvale
