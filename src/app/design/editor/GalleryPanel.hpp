// The my-creations gallery as designed: its button on the logo step's strip, the panel of
// saved logos over the editor (the chosen one large, SHARE, the tiles), the loading overlay,
// the nothing-saved notice and the tile template, all wired to the gallery controller. The
// foot of the screen stays free for the bottom banner.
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
