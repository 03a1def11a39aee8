// Tells that a name is too long: when the text field refuses characters past its limit, its
// border turns red and a message line shows for a few seconds.
#pragma once

#include "platform/core/Math.hpp"
#include "platform/engine/scene/Component.hpp"

namespace brenvale {

class ImageView;

class LimitNotice : public Cloneable<LimitNotice> {
 public:
  static constexpr double kShownSeconds = 3;
  // The message line, hidden until the limit is reached.
  Handle<Node> message;
  // The field's face, whose border turns red.
  Handle<ImageView> face;
  Color quiet_border;

  // Shows the notice again for kShownSeconds from now.
  void show();
  std::string type_name() const override { return "LimitNotice"; }

 private:
  FrameTask hide_later();
  void set_shown(bool shown);
};

}  // namespace brenvale
