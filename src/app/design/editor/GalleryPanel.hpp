// The my-creations gallery as designed: its button on the logo step's strip, the panel of
// saved logos (the chosen one large, SHARE, the tiles; the foot left to the bottom banner),
// the loading overlay, the nothing-saved notice and the tile template, wired to the gallery.
#pragma once

namespace brenvale {

class Node;
struct EditorParts;

class GalleryPanel {
 public:
  static void build(Node& canvas, EditorParts& parts);

 private:
  static Node& build_panel(Node& canvas);
  static Node& build_loading(Node& canvas);
  static Node& build_notice(Node& canvas);
  static Node& build_tile(Node& canvas);
};

}  // namespace brenvale
