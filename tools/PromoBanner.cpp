// Plate, emblem, words and button, left to right.
#include "tools/PromoBanner.hpp"

#include "platform/engine/ui/TextView.hpp"
#include "tools/DesignKit.hpp"

namespace brenvale::tools {

namespace {

// The slot is 512 * 0.3 = 153.6 units wide, so its right edge is at -226 + 76.8 = -149.2, about 7
// short of the words.
constexpr float kEmblemScale = 0.3f;  // of the emblem's 512 units
constexpr float kEmblemX = -226;
constexpr float kWordsX = -142;  // left edge of the title and tagline
constexpr Vec2 kButtonSize{116, 50};
constexpr float kButtonX = 222;
constexpr float kTitleSize = 60;
constexpr float kTitleGap = 14;  // between the title's ink and the button
// 222 - 58 - 14 + 142 = 292 units.
constexpr float kTitleWidth = kButtonX - kButtonSize.x / 2 - kTitleGap - kWordsX;

// The pivot is the middle of the left edge, so position says where the box starts, not its centre.
TextView& add_text(Node& parent, Vec2 position, Vec2 size, const FontAssetPtr& font,
                   const std::string& text, float font_size, Color color, TextAlign align) {
  Node& node = parent.create_child("Text");
  node.rect().place({0.5f, 0.5f}, position, size, {0, 0.5f});
  auto& view = node.add_component<TextView>();
  view.set_font(font);
  view.set_font_size(font_size);
  view.set_color(color);
  view.set_align(align);
  view.set_text(text);
  return view;
}

// Shrinks a long title to its room, then puts its ink's left edge at the words' edge, a
// little above the banner's middle.
void fit_title(RichTextLabel& title) {
  // Measured from the laid-out mesh, so the title needs its text and font size first. Width grows
  // with font size: ink 365 wide at size 60 is set to 60 * 292 / 365 = 48. The bounds are fetched
  // again after the update, as the old ones describe the larger text.
  const Bounds* b = &title.text_info().meshes[0].bounds;
  float width = b->max.x - b->min.x;
  if (width > kTitleWidth) {
    title.set_font_size(title.font_size() * kTitleWidth / width);
    title.force_mesh_update();
    b = &title.text_info().meshes[0].bounds;
  }
  float middle_y = (b->min.y + b->max.y) * 0.5f;
  // Ink running from -146 to 146 puts the label at -142 + 146 = 4, so the first letter starts at
  // -142, in line with the tagline.
  title.node().rect().set_anchored_position({kWordsX - b->min.x, 20 - middle_y});
}

}  // namespace

// Keeps only a pointer to emblems, which must outlive the build calls; build dereferences it and
// both fonts, so load has to succeed first.
std::string PromoBanner::load(const EmblemPainter& emblems) {
  emblems_ = &emblems;
  FontLoad title = FontAsset::load(kTitleFontPath);
  if (!title.ok()) return title.error();
  FontLoad text = FontAsset::load(kTextFontPath);
  if (!text.ok()) return text.error();
  title_font_ = *title;
  text_font_ = *text;
  return "";
}

void PromoBanner::build(Node& parent, const PromoStyle& style) const {
  Node& banner = parent.create_child("Banner");
  banner.rect().place({0.5f, 0.5f}, {0, 0}, {kWidth, kHeight});
  add_panel(banner, {0, 0}, {kWidth, kHeight},
            {style.plate_top, style.plate_bottom, 26, 5, style.accent});
  add_panel(banner, {0, 34}, {kWidth - 40, 56}, {{1, 1, 1, 0.12f}, {1, 1, 1, 0}, 24});

  Node& emblem = banner.create_child("EmblemSlot");
  emblem.rect().place({0.5f, 0.5f}, {kEmblemX, 0}, {EmblemPainter::kSize, EmblemPainter::kSize});
  emblem.rect().set_local_scale({kEmblemScale, kEmblemScale, 1});
  emblems_->build(emblem, style.emblem);

  // The material belongs to the font asset, not to this label, so the outline applies to whatever
  // else is drawn with title_font_.
  title_font_->material()->set_color("_OutlineColor", {0, 0, 0, 0.85f});
  title_font_->material()->set_float("_OutlineWidth", 0.35f);
  RichTextLabel& title = add_label(banner, {0, 0}, title_font_, style.title, kTitleSize,
                                   ColorGradient::vertical({1, 1, 1, 1}, style.accent));
  fit_title(title);

  add_text(banner, {kWordsX, -34}, {260, 30}, text_font_, style.tagline, 20,
           {0.85f, 0.87f, 0.95f, 1}, TextAlign::Left);

  Node& button =
      add_panel(banner, {kButtonX, 0}, kButtonSize,
                {style.accent, lerp(style.accent, {0, 0, 0, 1}, 0.35f), 26, 3, {1, 1, 1, 0.8f}});
  // Coordinates here are the button's own: the box starts at -58 and is 116 wide, covering the
  // button so that Center lands in its middle.
  add_text(button, {-kButtonSize.x / 2, 0}, kButtonSize, text_font_, style.action, 24, {1, 1, 1, 1},
           TextAlign::Center);
}

}  // namespace brenvale::tools
