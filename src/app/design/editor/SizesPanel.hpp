// The finish step's card of sizes by use: a row for each place a logo goes (a Discord server
// icon, a Twitch, YouTube or Steam avatar) and one for a side typed in, each with JPG and PNG
// (transparent) buttons, a line that says why a typed side is refused, and CLOSE. The finish
// step's SIZES opens it; an export started from it closes it.
#pragma once

namespace brenvale {

class LogoExport;
class Node;

class SizesPanel {
 public:
  // "Sizes" on the canvas, hidden.
  static Node& build(Node& canvas);
  // Its buttons, and the finish step's SIZES, SVG and PDF, call exports.
  static void bind(Node& canvas, LogoExport& exports);

 private:
  static void build_row(Node& card, const char* name, const char* label, float y);
  static void build_entry(Node& row);
};

}  // namespace brenvale
