// The my-creations gallery as designed: its button on the logo step's strip, the panel of
// saved logos (the chosen one large, EDIT, SHARE, DELETE and its question, the tiles; the foot
// left to the bottom banner), the logo opener,
// the loading overlay, the nothing-saved notice and the tile template (the picture, its file's
// name, the chosen tile's ring), wired to the gallery.
#pragma once

namespace brenvale {

class FontLibrary;
class Node;
struct EditorParts;

class GalleryPanel {
 public:
  static void build(Node& canvas, EditorParts& parts);

 private:
  static Node& build_panel(Node& canvas);
  static void build_delete_confirm(Node& panel);
  static Node& build_loading(Node& canvas);
  static Node& build_notice(Node& canvas);
  static Node& build_tile(Node& canvas, FontLibrary& fonts);
};

}  // namespace brenvale
