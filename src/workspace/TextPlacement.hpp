// Where the logo text's rectangle (the holder) stands in the capture area, for the editor
// workspace: the fit that keeps the bent text and its tag line inside, its centre brought
// inside first, and where a drag may put it. It measures the nodes and moves the holder; the
// geometry itself is TextFit's.
#pragma once

#include <vector>

#include "platform/core/Math.hpp"
#include "workspace/TextFit.hpp"

namespace brenvale {

class Node;
class RichTextLabel;
class Tagline;

class TextPlacement {
 public:
  // box: the capture area; holder: the text's rectangle. Both must outlive this object.
  TextPlacement(const Node& box, Node& holder) : box_(box), holder_(holder) {}

  // The holder takes wanted as its scale or, if text (and its tag line) would then cross the
  // area's edge or a part kept clear, the largest smaller one that keeps every vertex inside.
  void fit(Vec3 wanted, const RichTextLabel& text, const std::vector<Rect>& keep_clear);
  // Moves the holder so that its centre lies inside the area less the fit margin.
  void keep_centre_inside();
  // The holder's anchored positions at which its centre lies inside the area less the
  // margin; its parent is taken to be unturned within the area.
  Rect centre_positions() const;

  // The tag line the holder carries (a child of it); null when it has none.
  static Tagline* tagline_of(const Node& holder);
  // Adds where label's vertices are drawn to drawn, in the units that to_box maps into.
  static void add_drawn(const RichTextLabel& label, const Mat4& to_box, TextFit::Bounds& drawn);

 private:
  // The holder's centre in the area's units; the map from those units into the units of the
  // holder's parent.
  Vec3 centre_in_box() const;
  Mat4 box_to_holder_parent() const;

  const Node& box_;
  Node& holder_;
};

}  // namespace brenvale
