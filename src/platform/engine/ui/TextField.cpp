// Editing the text of a text-entry field.
#include "platform/engine/ui/TextField.hpp"

#include <nlohmann/json.hpp>

#include "platform/core/Utf8.hpp"
#include "platform/engine/render/Renderer.hpp"
#include "platform/engine/scene/Engine.hpp"
#include "platform/engine/text/FontLibrary.hpp"
#include "platform/engine/text/TextLayout.hpp"
#include "platform/engine/ui/TextView.hpp"

namespace brenvale {

// Edits a string that lives in the attached text view; the field itself holds only the focus,
// selection and scroll state. Typing and backspace build a new string and pass it to set_text,
// which stores it and, if it differs, calls text_changed to update the placeholder, the alignment
// and the listeners. The caret has no position of its own: draw derives it from the text's width.
// Without a text view the text reads as empty and edits do nothing.
void TextField::set_text_view(TextView* view) {
  text_view_ = view;
  follow_caret();
}

float TextField::text_width() const {
  if (!text_view_ || text_view_->text().empty()) return 0;
  FontAssetPtr font = text_view_->font();
  if (!font)
    if (Engine* e = engine()) font = e->fonts().default_font();
  if (!font) return 0;
  return widest_line(shape_text(font, text_view_->text()), text_view_->font_size());
}

void TextField::follow_caret() {
  if (!text_view_) return;
  // The caret is always at the end: a text too wide for the view is shown by its end.
  scrolled_ = text_width() > text_view_->rect().rect().width;
  text_view_->set_align(scrolled_ ? TextAlign::Right : TextAlign::Left);
}
void TextField::set_placeholder(Node* node) {
  placeholder_ = node;
}

std::string TextField::text() const {
  return text_view_ ? text_view_->text() : std::string();
}

void TextField::set_text(std::string text) {
  // An equal text stops here, so the value listeners run only on a real change.
  if (!text_view_ || text == text_view_->text()) return;
  text_view_->set_text(std::move(text));
  text_changed();
}

void TextField::focus() {
  if (focused_) return;
  if (Engine* e = engine()) e->input().set_focus(this);
  focused_ = true;
  changed();
}

void TextField::end_edit() {
  if (!focused_) return;
  // Cleared before the input's focus is released, so that a nested call to end_edit would return
  // at once.
  focused_ = false;
  set_all_selected(false);
  if (Engine* e = engine()) e->input().set_focus(nullptr);
  changed();
  // The loop runs over a copy, so a listener may add another without upsetting the iteration; the
  // new one is first run next time.
  auto listeners = end_edit_;
  std::string t = text();
  for (auto& l : listeners) l(t);
}

void TextField::type(const std::string& utf8) {
  if (!text_view_ || utf8.empty()) return;
  // A selected text is replaced by starting from an empty string, which also frees its share of
  // the limit.
  std::string t = all_selected_ ? std::string() : text_view_->text();
  set_all_selected(false);
  // Keep only whole characters within the limit.
  bool cut = false;
  for (std::size_t i = 0; i < utf8.size();) {
    const std::size_t whole = Utf8::sequence(utf8, i);  // 0: malformed, dropped
    // Checked before each character: with a limit of 5, typing "xy" after "abcd" keeps "abcdx" and
    // cuts the "y".
    if (character_limit && Utf8::count(t) >= character_limit) {
      cut = true;
      break;
    }
    // Bytes below 0x20, such as line breaks and tabs, are control characters and are left out.
    if (whole > 0 && static_cast<unsigned char>(utf8[i]) >= 0x20) t += utf8.substr(i, whole);
    // A malformed byte has length 0, so the step of at least 1 keeps the loop moving.
    i += std::max<std::size_t>(whole, 1);
  }
  // Stored before the limit listeners run, so that they get the text as kept.
  set_text(std::move(t));
  if (!cut) return;
  auto listeners = limit_reached_;
  std::string kept = text();
  for (auto& l : listeners) l(kept);
}

void TextField::backspace() {
  if (!text_view_) return;
  if (all_selected_) {
    set_all_selected(false);
    set_text("");
    return;
  }
  std::string t = text_view_->text();
  if (t.empty()) return;
  t.erase(Utf8::whole_prefix(t, t.size() - 1));
  set_text(std::move(t));
}

void TextField::text_changed() {
  if (placeholder_) placeholder_->set_active(text().empty());
  // Done before the listeners run, so that they find scrolled() up to date.
  follow_caret();
  auto listeners = value_changed_;
  std::string t = text();
  for (auto& l : listeners) l(t);
}

void TextField::pointer_up(const PointerEvent&, bool inside) {
  if (!inside) return;
  focus();
  // Needed apart from focus(), which returns early when the field already has the focus.
  set_all_selected(false);
}

void TextField::on_update() {
  Engine* e = engine();
  if (focused_ && e && e->command_down("select_all") && !text().empty()) set_all_selected(true);
}

void TextField::set_all_selected(bool on) {
  if (all_selected_ == on) return;
  all_selected_ = on;
  changed();
}

void TextField::draw(Renderer& renderer) const {
  if (!focused_) return;
  // A thin accent line under the field shows where typing goes, the caret where the next
  // character lands.
  Rect r = rect().rect();
  Color accent{0.98f, 0.55f, 0.12f, 1};
  renderer.draw_box(rect().world_matrix(), {r.x + 8, r.y + 4, r.width - 16, 3},
                    BoxStyle::solid(accent));
  if (!text_view_) return;
  Rect v = text_view_->rect().rect();
  // A scrolled text is right-aligned, so its end lies at the view's right edge; otherwise a text
  // 120 wide in a view starting at 0 puts x at 120.
  float x = scrolled_ ? v.x_max() : v.x + text_width();
  if (all_selected_) {  // behind the text, as far as it shows
    renderer.draw_box(text_view_->rect().world_matrix(), {v.x, v.y + 4, x - v.x, v.height - 8},
                      BoxStyle::solid({accent.r, accent.g, accent.b, 0.35f}));
  }
  renderer.draw_box(text_view_->rect().world_matrix(), {x + 1, v.y + 4, 2, v.height - 8},
                    BoxStyle::solid(accent));
}

void TextField::dump(nlohmann::json& out) const {
  out["text"] = text();
  out["focused"] = focused_;
  out["all_selected"] = all_selected_;
  out["scrolled"] = scrolled_;
}

}  // namespace brenvale
