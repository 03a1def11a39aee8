// The share sheet's chooser, in the window and in the driver alike: the pending request's
// text and files, and one button per desktop target (copy to clipboard, open, show in
// folder) plus cancel.
#pragma once

#include "platform/engine/scene/Component.hpp"

namespace brenvale {

class Node;
class TextView;
enum class ShareChoice;

class ShareChooser : public Cloneable<ShareChooser> {
 public:
  // Builds the chooser and takes the back key while a share waits for it.
  void on_create() override;
  void on_update() override;
  std::string type_name() const override { return "ShareChooser"; }

 private:
  void add_target(Node& sheet, const char* name, const char* label, float y, ShareChoice choice);

  Handle<Node> sheet_;
  Handle<TextView> summary_;
};

}  // namespace brenvale
