// A node of a screen's tree: name, active flag, rectangle, ordered children and components.
// A parent owns its children. A removed node is left out of the frame at once (not live,
// not counted, found or drawn) and goes at the end of the frame; handles to it or its
// components read empty from then on.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/scene/Component.hpp"
#include "platform/engine/scene/Object.hpp"
#include "platform/engine/scene/RectTransform.hpp"

namespace brenvale {

class Engine;

class Node : public Object {
 public:
  explicit Node(std::string name);
  ~Node() override;
  Node(const Node&) = delete;
  Node& operator=(const Node&) = delete;

  const std::string& name() const { return name_; }
  void set_name(std::string name) { name_ = std::move(name); }

  bool active_self() const { return active_; }
  // Live: this node and all its ancestors are active and not being removed, and it is in a
  // running screen.
  bool live() const;
  void set_active(bool active);

  RectTransform& rect() { return rect_; }
  const RectTransform& rect() const { return rect_; }

  Node* parent() const { return parent_; }
  // Children, their count and indexes leave out children being removed.
  std::size_t child_count() const;
  Node* child(std::size_t index) const;
  std::size_t sibling_index() const;
  // Moves the node to position index among its siblings (the last when index is past them),
  // so it is drawn after the siblings before it.
  void set_sibling_index(std::size_t index);
  template <class F>
  void for_each_child(F&& f) const {
    for (std::size_t i = 0; i < children_.size(); ++i)
      if (!children_[i]->destroy_pending_) f(*children_[i]);
  }
  // Makes a child at the end of the children.
  Node& create_child(std::string name);
  Node& add_child(std::unique_ptr<Node> child);
  // Moves this node under another parent, keeping its layout values.
  void set_parent(Node& new_parent);

  // Removes the node (and its subtree): out of the frame now, gone at the end of the frame.
  void destroy();
  // Removes every child the same way; in a running screen they leave child_count() at once.
  void destroy_children();
  bool destroy_pending() const { return destroy_pending_; }

  template <class T, class... Args>
  T& add_component(Args&&... args) {
    auto c = std::make_unique<T>(std::forward<Args>(args)...);
    T& ref = *c;
    attach(std::move(c));
    return ref;
  }
  template <class T>
  T* get_component() const {
    for (const auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
  }
  // The first component of type T in this node or its descendants.
  template <class T>
  T* find_in_children() const {
    if (T* t = get_component<T>()) return t;
    T* found = nullptr;
    for_each_child([&](const Node& ch) {
      if (!found) found = ch.find_in_children<T>();
    });
    return found;
  }
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

  // A node by a path of names below this one ("Panel/Next"); null when there is none.
  Node* find(std::string_view path) const;
  // Names from the root joined by "/".
  std::string path() const;

  // A deep copy of this node, its children and their components (code listeners dropped).
  std::unique_ptr<Node> clone() const;
  // Clones this template under parent; in a running screen the clone is created at once.
  Node& instantiate(Node& parent) const;

  Engine* engine() const;
  // Called when anything that is drawn changes: the node's components are drawn again.
  void changed() const;
  // Counts changed() calls, so a frame tells a node changed in place from one left alone.
  std::uint64_t draw_version() const { return draw_version_; }

  // This node and its descendants, parents first; subtrees being removed are left out.
  template <class F>
  void visit(F&& f) {
    f(*this);
    for (std::size_t i = 0; i < children_.size(); ++i)
      if (!children_[i]->destroy_pending_) children_[i]->visit(f);
  }

 private:
  friend class Engine;
  void attach(std::unique_ptr<Component> c);
  // Brings the components' live state in line with now_live: creates them when they first
  // come, and tells each of them of a change once.
  void notify_live_changed(bool now_live);
  std::unique_ptr<Node> detach_child(Node& child);

  std::string name_;
  bool active_ = true;
  bool destroy_pending_ = false;
  mutable std::uint64_t draw_version_ = 0;
  RectTransform rect_{*this};
  Node* parent_ = nullptr;
  Engine* engine_ = nullptr;  // set on the root of a running screen
  std::vector<std::unique_ptr<Node>> children_;
  std::vector<std::unique_ptr<Component>> components_;
};

}  // namespace brenvale
