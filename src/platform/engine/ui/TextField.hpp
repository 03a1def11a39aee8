// A text-entry field: a tap focuses it, typing goes into its text view, backspace removes
// the last character, enter ends the edit. The placeholder shows while the text is empty.
// A focused field shows a caret after the text; a text wider than the view is shown by its
// end, where the caret is. Typing past the character limit is refused and told. The
// "select_all" command (Ctrl+A) selects the whole text: typing replaces it, backspace clears
// it, a tap puts the caret back at the end.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/engine/input/PointerTarget.hpp"
#include "platform/engine/scene/Component.hpp"

namespace brenvale {

class TextView;
class Node;

class TextField : public Cloneable<TextField>, public PointerTarget, public TextInputTarget {
 public:
  using Listener = std::function<void(const std::string&)>;

  TextView* text_view() const { return text_view_.get(); }
  void set_text_view(TextView* view);
  Node* placeholder() const { return placeholder_.get(); }
  void set_placeholder(Node* node);
  std::size_t character_limit = 0;  // characters (not bytes); 0: no limit

  std::string text() const;
  void set_text(std::string text);
  bool focused() const { return focused_; }
  bool all_selected() const { return all_selected_; }
  void focus();
  // Ends the edit: unfocuses and runs the end-edit listeners.
  void end_edit() override;

  void type(const std::string& utf8) override;
  void backspace() override;

  // Designer bindings, run with the field's text.
  void on_value_changed(Listener l) { value_changed_.push_back(std::move(l)); }
  void on_end_edit(Listener l) { end_edit_.push_back(std::move(l)); }
  // Run with the text kept when typing went past the character limit and was cut.
  void on_limit_reached(Listener l) { limit_reached_.push_back(std::move(l)); }
  // True while the text is wider than its view, so the view shows its end.
  bool scrolled() const { return scrolled_; }

  void pointer_up(const PointerEvent&, bool inside) override;
  void on_update() override;

  void draw(Renderer& renderer) const override;
  bool blocks_touches() const override { return true; }
  std::string type_name() const override { return "TextField"; }
  void dump(nlohmann::json& out) const override;

 private:
  void text_changed();
  void set_all_selected(bool on);
  void follow_caret();
  float text_width() const;

  Handle<TextView> text_view_;
  Handle<Node> placeholder_;
  bool focused_ = false;
  bool all_selected_ = false;
  std::vector<Listener> value_changed_;
  std::vector<Listener> end_edit_;
  std::vector<Listener> limit_reached_;
  bool scrolled_ = false;
};

}  // namespace brenvale
