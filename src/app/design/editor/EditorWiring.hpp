// The editor screen's controllers on their nodes (the workspace, the panel flow, the back
// key, the catalog, the exports), their designer fields from the laid-out parts, and the
// buttons, fields and switches bound to their operations. Runs once the layout is built.
#pragma once

#include <functional>

#include "platform/engine/scene/Object.hpp"

namespace brenvale {

class AnimationManager;
class Node;
class Uimanager;
struct EditorParts;

class EditorWiring {
 public:
  static void wire(Node& canvas, EditorParts& parts);

 private:
  static void wire_exports(EditorParts& parts);
  static void bind_closers(EditorParts& parts);
  static Uimanager& wire_workspace(Node& canvas, EditorParts& parts);
  static void bind_workspace(Uimanager& ui, EditorParts& parts);
  static void wire_flow(Node& canvas, EditorParts& parts);
  static void wire_catalog(Node& canvas, EditorParts& parts);
  static void bind_presets(Uimanager& ui, EditorParts& parts);
  static std::function<bool(bool)> own_drop(const EditorParts& parts, const Handle<Node>& header,
                                            const Handle<Node>& drop);
  static void bind_own_drop(const Handle<Node>& header, const char* operation,
                            Handle<AnimationManager> a, std::function<bool(bool)> own,
                            std::function<bool(bool)> other);
  static void wire_previews(Uimanager& ui, EditorParts& parts);
  static void bind_colours(EditorParts& parts);
  static void bind_pages(EditorParts& parts);
};

}  // namespace brenvale
