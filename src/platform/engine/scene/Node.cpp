// Tree structure, activation, components and cloning of nodes.
#include "platform/engine/scene/Node.hpp"

#include <algorithm>
#include <cassert>

#include "platform/engine/scene/Engine.hpp"

namespace brenvale {

Node::Node(std::string name) : name_(std::move(name)) {}

Node::~Node() {
  expire();
  children_.clear();
  components_.clear();
}

bool Node::live() const {
  if (!active_ || destroy_pending_) return false;
  return parent_ ? parent_->live() : engine_ != nullptr;
}

Engine* Node::engine() const {
  const Node* n = this;
  while (n->parent_) n = n->parent_;
  return n->engine_;
}

void Node::changed() const {
  ++draw_version_;
  if (Engine* e = engine()) e->request_draw();
}

void Node::set_active(bool active) {
  if (active_ == active) return;
  bool was_live = live();
  active_ = active;
  if (live() != was_live) notify_live_changed(!was_live);
  changed();
}

void Node::notify_live_changed(bool now_live) {
  // Hooks may move, add or remove nodes of this walk: the children are taken beforehand,
  // and a node that stopped being live (removed or hidden by a hook) is left at once.
  std::vector<Handle<Node>> children(children_.size());
  for (std::size_t i = 0; i < children_.size(); ++i) children[i] = children_[i].get();
  for (std::size_t i = 0; i < components_.size(); ++i) {
    if (now_live && !live()) return;
    Component& c = *components_[i];
    if (now_live && !c.created_) Engine::create_component(c);
    if (now_live && !live()) return;
    if (c.live_notified_ == now_live) continue;
    c.live_notified_ = now_live;
    c.on_live_changed(now_live);
  }
  // A child that a hook moved elsewhere is still told it came (it checks that itself), but
  // not that this node went.
  for (auto& h : children)
    if (h && h->active_ && (now_live || h->parent_ == this)) h->notify_live_changed(now_live);
}

std::size_t Node::child_count() const {
  return static_cast<std::size_t>(std::count_if(
      children_.begin(), children_.end(), [](const auto& c) { return !c->destroy_pending_; }));
}

Node* Node::child(std::size_t index) const {
  for (const auto& c : children_)
    if (!c->destroy_pending_ && index-- == 0) return c.get();
  return nullptr;
}

std::size_t Node::sibling_index() const {
  if (!parent_) return 0;
  std::size_t index = 0;
  for (const auto& sib : parent_->children_) {
    if (sib.get() == this) return index;
    if (!sib->destroy_pending_) ++index;
  }
  return 0;
}

void Node::set_sibling_index(std::size_t index) {
  if (!parent_ || index == sibling_index()) return;
  std::vector<std::unique_ptr<Node>>& siblings = parent_->children_;
  auto self = std::find_if(siblings.begin(), siblings.end(),
                           [&](const auto& c) { return c.get() == this; });
  std::unique_ptr<Node> owned = std::move(*self);
  siblings.erase(self);
  // Siblings about to go are not counted, as sibling_index() counts them.
  auto at = siblings.begin();
  for (std::size_t seen = 0; at != siblings.end() && seen < index; ++at)
    if (!(*at)->destroy_pending_) ++seen;
  siblings.insert(at, std::move(owned));
  changed();
}

Node& Node::create_child(std::string name) {
  return add_child(std::make_unique<Node>(std::move(name)));
}

Node& Node::add_child(std::unique_ptr<Node> child) {
  assert(child && !child->parent_);
  Node& ref = *child;
  child->parent_ = this;
  children_.push_back(std::move(child));
  if (ref.live()) ref.notify_live_changed(true);
  changed();
  return ref;
}

std::unique_ptr<Node> Node::detach_child(Node& child) {
  auto it = std::find_if(children_.begin(), children_.end(),
                         [&](const auto& c) { return c.get() == &child; });
  if (it == children_.end()) return nullptr;
  std::unique_ptr<Node> owned = std::move(*it);
  children_.erase(it);
  owned->parent_ = nullptr;
  return owned;
}

void Node::set_parent(Node& new_parent) {
  if (!parent_ || parent_ == &new_parent) return;
  bool was_live = live();
  std::unique_ptr<Node> self = parent_->detach_child(*this);
  parent_ = &new_parent;
  new_parent.children_.push_back(std::move(self));
  if (live() != was_live) notify_live_changed(!was_live);
  changed();
}

void Node::destroy() {
  if (destroy_pending_) return;
  if (Engine* e = engine()) {
    destroy_pending_ = true;
    e->schedule_removal(*this);
    e->request_draw();
  } else if (parent_) {
    parent_->detach_child(*this);  // not in a running screen: gone at once
  }
}

void Node::destroy_children() {
  // Outside a running screen a destroyed child leaves children_ at once, so no walk over it.
  while (Node* first = child(0)) first->destroy();
}

void Node::attach(std::unique_ptr<Component> c) {
  c->node_ = this;
  Component& ref = *c;
  components_.push_back(std::move(c));
  if (live()) Engine::create_component(ref);
  // A component added to a live node is not told it came, but it is told when it goes.
  ref.live_notified_ = live();
  changed();
}

Node* Node::find(std::string_view path) const {
  const Node* n = this;
  while (!path.empty() && n) {
    std::size_t slash = path.find('/');
    std::string_view part = path.substr(0, slash);
    const Node* next = nullptr;
    if (!part.empty()) {
      for (const auto& c : n->children_)
        if (c->name_ == part && !c->destroy_pending_) {
          next = c.get();
          break;
        }
    } else {
      next = n;  // "a//b" and a leading or trailing "/"
    }
    n = next;
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
  }
  return const_cast<Node*>(n);
}

std::string Node::path() const {
  std::string p = name_;
  for (const Node* n = parent_; n && n->parent_; n = n->parent_) p = n->name_ + "/" + p;
  return p;
}

std::unique_ptr<Node> Node::clone() const {
  auto copy = std::make_unique<Node>(name_);
  copy->active_ = active_;
  copy->rect_.copy_layout(rect_);
  for (const auto& c : components_) {
    auto cc = c->clone();
    cc->node_ = copy.get();
    cc->created_ = cc->started_ = false;
    copy->components_.push_back(std::move(cc));
  }
  for_each_child([&](const Node& ch) {
    auto cch = ch.clone();
    cch->parent_ = copy.get();
    copy->children_.push_back(std::move(cch));
  });
  return copy;
}

Node& Node::instantiate(Node& parent) const {
  return parent.add_child(clone());
}

}  // namespace brenvale
