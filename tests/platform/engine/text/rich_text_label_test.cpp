// The logo text's text information, its flag, rebuilds, fallback, shaping and SDF drawing.
#include "platform/engine/text/RichTextLabel.hpp"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "platform/core/FrameTask.hpp"
#include "platform/engine/scene/Engine.hpp"
#include "platform/engine/text/FontLibrary.hpp"

namespace brenvale {
namespace {

// Drives a RichTextLabel inside a real Engine and checks its layout numbers, its rebuild flag and
// the pixels it draws. The fixture's screen builder makes the label when the screen loads. A test
// then either calls build(), which lays the text out at once and hands back the text information,
// or runs engine.frame() and reads colours from the frame buffer. The label's local origin is the
// screen's centre, so drawing tests add 100 to a local coordinate to get a screen one. The
// FontAsset and FontLibrary tests near the end work without the fixture.
constexpr const char* kBebas = "/usr/share/fonts/opentype/bebas-neue/BebasNeue-Regular.otf";
constexpr const char* kBoldSans = FontLibrary::kDefaultFontPath;
constexpr const char* kLobster = "/usr/share/fonts/opentype/lobster/lobster.otf";

EngineOptions small_screen() {
  EngineOptions o;
  o.width = 200;
  o.height = 200;
  return o;
}

// A 200 x 200 screen with one label in a 180 x 120 rectangle at its centre.
class RichTextLabelTest : public ::testing::Test {
 public:
  void SetUp() override {
    // The builder sets label, which stays null until load_screen(0) has run it. A test's override
    // of SetUp would have to keep that order.
    engine.register_screen(0, "t", [this](Node& root) {
      Node& n = root.create_child("Label");
      n.rect().place({0.5f, 0.5f}, {0, 0}, {180, 120});
      label = &n.add_component<RichTextLabel>();
      label->set_font(font(kBebas));
      label->set_font_size(64);
      // The label and the fixture share this gradient object, so a test can recolour the text by
      // writing through the pointer without calling the label.
      label->set_color_gradient(gradient);
    });
    engine.load_screen(0);
    engine.set_clear_color(kBackground);
  }

  FontAssetPtr font(const char* path) {
    FontLoad f = engine.fonts().load(path);
    // A font that fails to load is reported but does not stop the test: the null returned here
    // makes the label use the default font, so later failures may only be consequences.
    EXPECT_TRUE(f.ok()) << f.error();
    return f.value_or(nullptr);
  }

  // Rebuilds text and returns the text information.
  const TextInfo& build(const std::string& text) {
    label->set_text(text);
    // Forces the layout now, without a frame and even when the flag is clear. The returned
    // reference is to the label's own information, so the next build changes what it shows; copy
    // values that must outlast it.
    label->force_mesh_update();
    return label->text_info();
  }

  // The frame buffer's colour at a screen point (origin bottom-left).
  Color32 pixel(float x, float y) {
    TexturePtr shot = engine.read_pixels({0, 0, 200, 200});
    // Picture rows count from the top while y counts from the bottom, hence the flip: y = 5 reads
    // row 194. Each call reads back the whole screen.
    return shot->pixel(static_cast<int>(x), 199 - static_cast<int>(y));
  }

  // Blue, so that red fill and green outline can each be told from the background by their own
  // channel.
  static constexpr Color kBackground{0, 0, 1, 1};
  Engine engine{small_screen()};
  ColorGradientPtr gradient = std::make_shared<ColorGradient>(ColorGradient::solid({1, 0, 0, 1}));
  RichTextLabel* label = nullptr;
};

TEST_F(RichTextLabelTest, QuadCornersRunBottomLeftTopLeftTopRightBottomRight) {
  const TextInfo& info = build("HI");
  ASSERT_EQ(info.character_count, 2);
  const std::vector<Vec3>& v = info.meshes[0].vertices;
  ASSERT_EQ(v.size(), 8u);
  for (std::size_t q = 0; q < 2; ++q) {
    const Vec3* c = &v[q * 4];
    // The edges compare exactly, without a tolerance, because an upright quad uses the same number
    // for both ends of a side.
    EXPECT_EQ(c[0].x, c[1].x);
    EXPECT_EQ(c[2].x, c[3].x);
    EXPECT_EQ(c[1].y, c[2].y);
    EXPECT_EQ(c[0].y, c[3].y);
    EXPECT_LT(c[0].x, c[2].x);
    EXPECT_LT(c[0].y, c[1].y);
  }
  EXPECT_LT(v[0].x, v[4].x) << "H comes before I";
}

TEST_F(RichTextLabelTest, SpaceIsInvisibleButKeepsItsIndex) {
  const TextInfo& info = build("A B");
  ASSERT_EQ(info.character_count, 3);
  ASSERT_EQ(info.characters.size(), 3u);
  EXPECT_TRUE(info.characters[0].visible);
  EXPECT_FALSE(info.characters[1].visible);
  EXPECT_TRUE(info.characters[2].visible);
  EXPECT_EQ(info.characters[0].vertex_index, 0);
  // A space adds no vertices, so its vertex_index is just the next free place: A takes 0 to 3, the
  // space says 4, and B starts at 4. Check visible before using the index, or edits meant for the
  // space land on B.
  EXPECT_EQ(info.characters[1].vertex_index, 4);
  EXPECT_EQ(info.characters[2].vertex_index, 4) << "the mesh continues after the space";
  EXPECT_EQ(info.meshes[0].vertices.size(), 8u);
  const Vec3 a_right = info.meshes[0].vertices[2];
  const Vec3 b_left = info.meshes[0].vertices[4];
  // Each quad carries the distance field's blank margin around its letter, so neighbouring quads
  // may overlap. Two spreads of overlap are allowed for here.
  EXPECT_GT(b_left.x, a_right.x - 2 * FontAsset::kSpread) << "the space still advances";
}

TEST_F(RichTextLabelTest, BaselineIsWhereFlatLettersStand) {
  const TextInfo& info = build("HE");
  // The font's measures are in texels at its sampling size; s turns them into local units at size
  // 64, so it is also the size of one texel.
  const float s = 64.0f / FontAsset::kSamplingSize;
  const FontAsset& f = *label->font();
  // The descender is a negative number, so a line centred on 0 has its baseline at minus half the
  // sum of both: an ascender of 48 and a descender of -16 would give -16.
  float baseline = info.characters[0].baseline;
  EXPECT_FLOAT_EQ(baseline, info.characters[1].baseline);
  // One line centred vertically in the rectangle (centred on the pivot at 0).
  EXPECT_NEAR(baseline, -(f.ascender() + f.descender()) * 0.5f * s, 1e-3f);
  // An H's image reaches one spread below its foot.
  float bottom = info.meshes[0].vertices[0].y;
  EXPECT_NEAR(bottom, baseline - FontAsset::kSpread * s, 1.5f * s);
}

TEST_F(RichTextLabelTest, FirstMeshBoundsSpanItsVerticesAndSitCentred) {
  const TextInfo& info = build("WARP");
  const Bounds& b = info.meshes[0].bounds;
  float min_x = 1e9f, max_x = -1e9f, min_y = 1e9f, max_y = -1e9f;
  for (const Vec3& v : info.meshes[0].vertices) {
    min_x = std::min(min_x, v.x), max_x = std::max(max_x, v.x);
    min_y = std::min(min_y, v.y), max_y = std::max(max_y, v.y);
  }
  // Exact equality again: the bounds must come from the final vertices, margins included, and not
  // from the text's advances.
  EXPECT_EQ(b.min.x, min_x);
  EXPECT_EQ(b.max.x, max_x);
  EXPECT_EQ(b.min.y, min_y);
  EXPECT_EQ(b.max.y, max_y);
  EXPECT_NEAR((b.min.x + b.max.x) * 0.5f, 0.0f, 4.0f) << "centred horizontally";
}

TEST_F(RichTextLabelTest, AutoSizeShrinksOnlyTextWiderThanTheRectangleAndStopsAtItsMinimum) {
  // 20 is the smallest size allowed; the 64 set in SetUp is the size auto-sizing starts from and
  // keeps when the text fits.
  label->set_auto_size(true, 20);
  build("WARP");
  EXPECT_EQ(label->laid_out_size(), 64);  // fits the 180 units: untouched
  const TextInfo& wide = build("A RATHER LONG LOGO NAME");
  EXPECT_LT(label->laid_out_size(), 64);
  // The advances fit the 180 units; the quads reach past them by the glyphs' blank margins
  // (the distance field's spread, an eighth of an em on each side).
  float margins = label->laid_out_size() * 0.25f;
  // At a laid-out size of 40, for example, the margins add 10 and the quads may span 190 units.
  EXPECT_LE(wide.meshes[0].bounds.max.x - wide.meshes[0].bounds.min.x, 180 + margins);
  build("AN EXTREMELY LONG LOGO NAME THAT NO RECTANGLE HOLDS AT ALL");
  // The minimum wins over the fit: this text is still too wide at 20 and is left to overflow.
  EXPECT_EQ(label->laid_out_size(), 20);
}

// Spacing is part of the width: a text that fits unspaced is set smaller once spaced, until
// it fits again; changing it sets the flag, and the dump tells it.
TEST_F(RichTextLabelTest, LetterSpacingWidensTheTextAndAutoSizeFitsItToo) {
  label->set_auto_size(true, 20);
  // Kept as a plain number, because the next build overwrites the information it was read from.
  const float unspaced = build("WARP").meshes[0].bounds.max.x;
  EXPECT_EQ(label->laid_out_size(), 64);
  label->set_letter_spacing(1);
  EXPECT_TRUE(label->properties_changed());
  // The text is the same, so set_text has nothing to flag; it is the forced rebuild that applies
  // the new spacing.
  const TextInfo& spaced = build("WARP");
  EXPECT_LT(label->laid_out_size(), 64);
  const float margins = label->laid_out_size() * 0.25f;
  EXPECT_LE(spaced.meshes[0].bounds.max.x - spaced.meshes[0].bounds.min.x, 180 + margins);
  EXPECT_GT(spaced.meshes[0].bounds.max.x, unspaced);
  nlohmann::json out;
  label->dump(out);
  EXPECT_EQ(out["letter_spacing"], 1);
  label->force_mesh_update();
  label->set_letter_spacing(1);  // the spacing it has
  EXPECT_FALSE(label->properties_changed());
}

TEST_F(RichTextLabelTest, RebuildGivesFreshVerticesAfterEdits) {
  // A copy, not a reference: the loop below edits the label's own vertices, and a reference would
  // change with them.
  const std::vector<Vec3> fresh = build("BEND").meshes[0].vertices;
  for (Vec3& v : label->text_info().meshes[0].vertices) v.y = v.y * 3 + 50;
  label->update_vertex_data();
  // The rebuild must start from the text, not from the edited vertices. Otherwise an effect
  // applied after every rebuild would pile up: y = 10 would become 80, then 290.
  label->force_mesh_update();
  EXPECT_EQ(label->text_info().meshes[0].vertices, fresh);
}

TEST_F(RichTextLabelTest, FlagIsSetByEveryChangeAndClearedByRebuild) {
  ColorGradientPtr other = std::make_shared<ColorGradient>();
  FontAssetPtr lobster = font(kLobster);
  struct Case {
    const char* what;
    std::function<void()> change;
    bool sets_flag;
  };
  // The changes carry over from case to case, but each case starts with a rebuild of "TEXT", so
  // the flag is clear and the "same text" case really repeats the current text. Setting the same
  // preset does set the flag, unlike setting the same text.
  const std::vector<Case> cases = {
      {"new text", [&] { label->set_text("OTHER"); }, true},
      {"same text", [&] { label->set_text("TEXT"); }, false},
      {"new font", [&] { label->set_font(lobster); }, true},
      {"new size", [&] { label->set_font_size(30); }, true},
      {"new preset", [&] { label->set_color_gradient(other); }, true},
      {"same preset again", [&] { label->set_color_gradient(label->color_gradient()); }, true},
      {"font refreshed", [&] { label->refresh_font_asset(); }, true},
      {"live again",
       [&] {
         // Only the pair of calls matters here: a label that becomes active again must be laid out
         // anew.
         label->node().set_active(false);
         label->node().set_active(true);
       },
       true},
      {"set by a caller", [&] { label->set_properties_changed(true); }, true},
  };
  for (const Case& c : cases) {
    build("TEXT");
    ASSERT_FALSE(label->properties_changed()) << c.what;
    c.change();
    EXPECT_EQ(label->properties_changed(), c.sets_flag) << c.what;
    label->force_mesh_update();
    EXPECT_FALSE(label->properties_changed()) << c.what;
  }
}

// Owns a frame task that notes the label's flag in the task step of the next frame.
class FlagWatcher : public Cloneable<FlagWatcher> {
 public:
  std::string type_name() const override { return "FlagWatcher"; }
  void watch(RichTextLabel& label, bool& seen) {
    // The lambda captures nothing and takes its references as parameters. A coroutine keeps its
    // parameters in its own frame, but captures would live in the temporary lambda, which is gone
    // when the task resumes. Both label and seen must outlive the task.
    start_task([](RichTextLabel& l, bool& out) -> FrameTask {
      co_await NextFrame{};
      out = l.properties_changed();
    }(label, seen));
  }
};

TEST_F(RichTextLabelTest, StillSetFlagRebuildsJustBeforeDrawingNotEarlier) {
  build("OLD");
  bool seen_in_task_step = false;
  label->node().add_component<FlagWatcher>().watch(*label, seen_in_task_step);
  engine.frame();  // the watcher resumes in the frame after this one
  label->set_text("NEW TEXT");
  // Within this one frame the task step comes first and sees the flag set; the rebuild follows and
  // clears it before drawing. Code in a task can therefore still react to a change.
  engine.frame();
  EXPECT_TRUE(seen_in_task_step) << "the task step still sees the change";
  EXPECT_FALSE(label->properties_changed());
  EXPECT_EQ(label->text_info().character_count, 8);
}

TEST_F(RichTextLabelTest, CharacterTheFontLacksComesFromTheFallbackMaterial) {
  label->set_font(font(kLobster));
  // The literal is split because a hex escape swallows every hex digit after it: "\xB0B" would be
  // read as one number.
  const TextInfo& info = build(
      "A\xC4\xB0"
      "B");  // A, dotted capital I, B
  ASSERT_EQ(info.character_count, 3);
  EXPECT_EQ(info.characters[0].material_index, 0);
  EXPECT_EQ(info.characters[1].material_index, 1);
  EXPECT_TRUE(info.characters[1].visible);
  // Vertex indices count within one material's mesh. A and B sit in mesh 0 at 0 and 4, while the
  // letter between them starts mesh 1 at 0, so vertex_index means nothing without material_index.
  EXPECT_EQ(info.characters[1].vertex_index, 0);
  EXPECT_EQ(info.characters[2].material_index, 0);
  EXPECT_EQ(info.characters[2].vertex_index, 4);
  EXPECT_EQ(info.meshes[0].vertices.size(), 8u);
  EXPECT_EQ(info.meshes[1].vertices.size(), 4u);
}

TEST_F(RichTextLabelTest, KerningBringsPairsCloser) {
  FontAssetPtr bebas = font(kBebas);
  std::vector<ShapedGlyph> pair = bebas->shape(std::u32string(U"AV")).glyphs;
  // Shaped alone, a letter has no neighbour to kern with, so these advances give the unkerned
  // width to compare the pair against.
  float a = bebas->shape(std::u32string(U"A")).glyphs[0].advance;
  float v = bebas->shape(std::u32string(U"V")).glyphs[0].advance;
  ASSERT_EQ(pair.size(), 2u);
  EXPECT_LT(pair[0].advance + pair[1].advance, a + v - 0.5f);
}

TEST_F(RichTextLabelTest, LigaturesStayApartOneQuadPerCharacter) {
  label->set_font(font(kLobster));
  const TextInfo& info = build("office");
  ASSERT_EQ(info.character_count, 6);
  for (const CharacterInfo& c : info.characters) EXPECT_TRUE(c.visible);
  // Six letters of four corners each. A joined "ffi" would leave fewer quads than characters, and
  // code that moves single letters could no longer find theirs.
  EXPECT_EQ(info.meshes[0].vertices.size(), 24u);
  EXPECT_LT(info.meshes[0].vertices[4].x, info.meshes[0].vertices[8].x) << "f before f";
}

TEST_F(RichTextLabelTest, NoFontMeansTheDefaultFont) {
  label->set_font(nullptr);
  const TextInfo& info = build("Ab");
  EXPECT_EQ(info.character_count, 2);
  EXPECT_EQ(info.meshes[0].vertices.size(), 8u);
  nlohmann::json out;
  label->dump(out);
  // The dump names the font really used, not the null that was set.
  EXPECT_EQ(out["font"]["path"], FontLibrary::kDefaultFontPath);
}

// The screen x of a run of colour along a row, scanning left to right from x0.
int first_x(RichTextLabelTest& t, float x0, float x1, float y,
            const std::function<bool(Color32)>& is) {
  // NOLINTNEXTLINE(clang-analyzer-security.FloatLoopCounter): whole steps, exact at screen sizes
  for (float x = x0; x < x1; x += 1)
    if (is(t.pixel(x, y))) return static_cast<int>(x);
  // No pixel matched. Callers must check for this before subtracting positions.
  return -1;
}

class RichTextLabelDrawing : public RichTextLabelTest {};

TEST_F(RichTextLabelDrawing, FillInsideOutlineOnTheEdgeBackgroundOutside) {
  label->set_font(font(kBoldSans));  // a stem ten texels wide
  label->set_font_size(160);
  // The material belongs to the font asset, so these settings reach every label that uses the same
  // font in this engine.
  MaterialPtr mat = label->material();
  mat->set_color("_OutlineColor", {0, 1, 0, 1});
  mat->set_float("_OutlineWidth", 0.5f);
  label->set_text("I");
  engine.frame();
  // The stem of the I spans the quad's middle; scan its middle row from the far left.
  const Vec3* q = label->text_info().meshes[0].vertices.data();
  float y = 100 + (q[0].y + q[1].y) * 0.5f;
  float mid_x = 100 + (q[0].x + q[2].x) * 0.5f;
  EXPECT_EQ(pixel(5, y), to_color32(kBackground));
  EXPECT_EQ(pixel(mid_x, y), (Color32{255, 0, 0, 255}));
  // The limits leave room for slight blending, but a pixel half outline and half fill counts as
  // neither.
  auto green = [](Color32 c) { return c.g > 230 && c.r < 25 && c.b < 25; };
  auto red = [](Color32 c) { return c.r > 230 && c.g < 25 && c.b < 25; };
  // Scanning stops at the middle of the stem, so both searches find its left side only.
  int outline_at = first_x(*this, 0, mid_x, y, green);
  int fill_at = first_x(*this, 0, mid_x, y, red);
  ASSERT_GE(outline_at, 0) << "no outline band";
  ASSERT_GE(fill_at, 0);
  // Half a spread each side of the edge at 2.5 px per texel: about 10 px of band.
  EXPECT_NEAR(fill_at - outline_at, 10, 3);
}

TEST_F(RichTextLabelDrawing, PresetChangedInPlaceShowsAtTheNextFrame) {
  label->set_font_size(160);
  label->set_text("I");
  engine.frame();
  const Vec3* q = label->text_info().meshes[0].vertices.data();
  Vec2 centre{100 + (q[0].x + q[2].x) * 0.5f, 100 + (q[0].y + q[1].y) * 0.5f};
  ASSERT_EQ(pixel(centre.x, centre.y), (Color32{255, 0, 0, 255}));
  *gradient = ColorGradient::solid({1, 1, 0, 1});
  // The label was told nothing, so the drawing itself has to notice that the shared gradient has
  // changed.
  engine.frame();
  EXPECT_EQ(pixel(centre.x, centre.y), (Color32{255, 255, 0, 255}));
  EXPECT_FALSE(label->properties_changed()) << "a recolour is not a rebuild";
}

TEST_F(RichTextLabelDrawing, PushedVerticesAreTheDrawnOnes) {
  label->set_font_size(160);
  label->set_text("I");
  engine.frame();
  const Vec3* q = label->text_info().meshes[0].vertices.data();
  Vec2 centre{100 + (q[0].x + q[2].x) * 0.5f, 100 + (q[0].y + q[1].y) * 0.5f};
  for (Vec3& v : label->text_info().meshes[0].vertices) v.x += 60;
  // Asks for a redraw, so that the unchanged picture shows that edits are not drawn before they
  // are pushed, and not merely that no drawing took place.
  engine.mark_dirty();
  engine.frame();
  EXPECT_EQ(pixel(centre.x, centre.y), (Color32{255, 0, 0, 255})) << "edited but not pushed";
  label->update_vertex_data();
  engine.frame();
  // The shift of 60 is wider than the stem, so its old centre is now bare background.
  EXPECT_EQ(pixel(centre.x, centre.y), to_color32(kBackground));
  EXPECT_EQ(pixel(centre.x + 60, centre.y), (Color32{255, 0, 0, 255}));
}

TEST_F(RichTextLabelDrawing, ModifierEditsOnlyTheDrawTimeRebuildAndStaysWithItsLabel) {
  label->set_font_size(160);
  int runs = 0;
  label->set_mesh_modifier([&runs](RichTextLabel& l) {
    ++runs;
    for (Vec3& v : l.text_info().meshes[0].vertices) v.x += 60;
  });
  const Vec3* q = build("I").meshes[0].vertices.data();
  EXPECT_EQ(runs, 0) << "a forced rebuild stays unbent";
  // Taken before the next frame, whose rebuild replaces the vertices that q points to.
  Vec2 centre{100 + (q[0].x + q[2].x) * 0.5f, 100 + (q[0].y + q[1].y) * 0.5f};
  // The flag makes the next frame rebuild, and that rebuild runs the modifier. Its edits reach the
  // screen without a call to update_vertex_data.
  label->set_properties_changed(true);
  engine.frame();
  EXPECT_EQ(runs, 1);
  EXPECT_EQ(pixel(centre.x, centre.y), to_color32(kBackground));
  EXPECT_EQ(pixel(centre.x + 60, centre.y), (Color32{255, 0, 0, 255})) << "edited and drawn";

  Node& copy = label->node().instantiate(*label->node().parent());
  // The new text makes the clone rebuild, while the original's flag is clear and it does not. The
  // count therefore stays at 1 only if the clone has no modifier.
  copy.get_component<RichTextLabel>()->set_text("J");
  engine.frame();
  EXPECT_EQ(runs, 1) << "the clone rebuilt without the original's modifier";
}

TEST_F(RichTextLabelDrawing, SmallTextStillHasSmoothEdges) {
  label->set_font(font(kBoldSans));
  label->set_font_size(16);
  label->set_text("HHHH");
  engine.frame();
  int partial = 0, full = 0;
  for (int y = 90; y < 110; ++y)
    for (int x = 70; x < 130; ++x) {
      Color32 c = pixel(x, y);
      // The background has no red, so the red channel measures how much of the pixel the text
      // covers.
      if (c.r >= 250)
        ++full;
      else if (c.r > 30)
        ++partial;
    }
  EXPECT_GT(full, 0);
  EXPECT_GT(partial, 0);
}

// The pixels inside the quad q (local units; the label sits at the screen's centre) that pass is.
int count_pixels(Engine& engine, const Vec3* q, const std::function<bool(Color32)>& is) {
  TexturePtr shot = engine.read_pixels({0, 0, 200, 200});
  // Turns a local coordinate into a screen one and keeps it on the screen, since a large quad can
  // reach past the edge: -60 becomes 40, and 130 becomes 200 instead of 230.
  auto screen = [](float local) { return std::clamp(static_cast<int>(100 + local), 0, 200); };
  int n = 0;
  for (int y = screen(q[0].y); y < screen(q[1].y); ++y)
    for (int x = screen(q[0].x); x < screen(q[2].x); ++x) n += is(shot->pixel(x, 199 - y)) ? 1 : 0;
  return n;
}

TEST_F(RichTextLabelDrawing, ACjkCharacterDrawsInkInItsFallbackMaterialWithTheFontsOutline) {
  label->set_font_size(120);
  label->set_text("\xE4\xB8\xAD");  // 中
  engine.frame();
  const TextInfo& info = label->text_info();
  ASSERT_EQ(info.character_count, 1);
  const CharacterInfo& c = info.characters[0];
  ASSERT_TRUE(c.visible);
  // Material 0 is the label's font and 1 its first fallback, so the character must come from
  // further down the chain.
  EXPECT_GT(c.material_index, 1) << "neither Bebas nor DejaVu has it";
  const Vec3* q = &info.meshes[c.material_index].vertices[c.vertex_index];
  auto red = [](Color32 p) { return p.r > 230 && p.g < 25 && p.b < 25; };
  auto green = [](Color32 p) { return p.g > 230 && p.r < 25 && p.b < 25; };
  // 中 at 120 units: a box and a stroke through it, many hundreds of pixels of fill.
  EXPECT_GT(count_pixels(engine, q, red), 400) << "the gradient fills it";
  EXPECT_EQ(count_pixels(engine, q, green), 0);
  // The outline is set on the main font's material, yet this glyph is drawn with a fallback's. The
  // next frame must carry the setting across without a text change.
  label->material()->set_color("_OutlineColor", {0, 1, 0, 1});  // as the app's options do
  label->material()->set_float("_OutlineWidth", 0.5f);
  engine.frame();
  EXPECT_GT(count_pixels(engine, q, green), 400) << "the font's outline colour rings it";
}

TEST_F(RichTextLabelTest, ControlCharactersAreDroppedFromTheTextWhenSet) {
  // The length 8 is given because the text ends in a zero byte, which a plain C string would lose.
  label->set_text(
      std::string("A\x7F"
                  "B\x01\r\nC\x00",
                  8));
  EXPECT_EQ(label->text(), "AB\nC");
  label->force_mesh_update();
  const TextInfo& info = label->text_info();
  ASSERT_EQ(info.character_count, 4) << "character_count counts the kept text";
  EXPECT_EQ(info.characters[0].character, U'A');
  EXPECT_EQ(info.characters[1].character, U'B');
  EXPECT_EQ(info.characters[2].character, U'\n');
  // The line break counts as a character but has no quad: three letters of four corners make 12.
  EXPECT_EQ(info.meshes[0].vertices.size(), 12u);
  EXPECT_FALSE(label->properties_changed());
  // The comparison is made after cleaning, so these different bytes equal the stored text and
  // cause no rebuild.
  label->set_text(
      "A\x7F"
      "B\nC");
  EXPECT_FALSE(label->properties_changed()) << "the same text once cleaned";
}

TEST_F(RichTextLabelTest, MalformedUtf8IsKeptAsReplacementCharactersSoTheDumpIsValidJson) {
  // FF never occurs in UTF-8, and C3 opens a two-byte sequence that the end of the text cuts
  // short. Each becomes one U+FFFD, giving three characters in all.
  label->set_text("A\xFF\xC3");
  EXPECT_EQ(label->text(), "A\xEF\xBF\xBD\xEF\xBF\xBD");
  label->force_mesh_update();
  nlohmann::json out;
  label->dump(out);
  std::string written;
  // The JSON library throws on invalid UTF-8 when it writes a string, so one bad byte kept in the
  // text would lose the whole dump.
  EXPECT_NO_THROW(written = out.dump());
  EXPECT_EQ(nlohmann::json::parse(written)["text_info"]["character_count"], 3);
}

TEST_F(RichTextLabelTest, HebrewQuadsStandRightToLeftWhileTheCharactersKeepTheirOrder) {
  const TextInfo& info = build("\xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D");  // שלום
  ASSERT_EQ(info.character_count, 4);
  EXPECT_EQ(info.characters[0].character, U'\u05E9') << "logical order: shin first";
  float previous = 1e9f;
  for (const CharacterInfo& c : info.characters) {
    // Looks the quad up through the material as well, since a letter may come from a fallback font
    // and lie in another mesh.
    const Vec3* q = &info.meshes[c.material_index].vertices[c.vertex_index];
    EXPECT_LT(q[0].x, previous) << "each letter stands left of the one before it";
    previous = q[0].x;
  }
}

TEST(FontAsset, MissingFileIsAnErrorText) {
  FontLoad f = FontAsset::load("/no/such/font.ttf");
  EXPECT_FALSE(f.ok());
  EXPECT_NE(f.error().find("/no/such/font.ttf"), std::string::npos);
  FontLibrary library;
  EXPECT_FALSE(library.load("/no/such/font.ttf").ok());
}

TEST(FontLibrary, OneFileGivesOneAssetWithTheFallback) {
  FontLibrary library;
  FontLoad a = library.load(kLobster);
  FontLoad b = library.load(kLobster);
  ASSERT_TRUE(a.ok()) << a.error();
  // The same pointer, not an equal copy: labels that load one path share the asset and its
  // material.
  EXPECT_EQ(a.value_or(nullptr), b.value_or(nullptr));
  EXPECT_EQ((*a)->material(), (*b)->material());
  ASSERT_FALSE((*a)->fallbacks().empty());
  EXPECT_EQ((*a)->fallbacks().front()->path(), FontLibrary::kFallbackFontPath);
  // The name comes from inside the font and not from the file's name, lobster.otf.
  EXPECT_EQ((*a)->name(), "Lobster Two Bold Italic");
}

TEST(FontLibrary, AFamilysFurtherFilesComeBeforeTheChainAndAMissingOneIsLeftOut) {
  FontLibrary library;
  // The first file is the family's face and must load; the later ones become its fallbacks in this
  // order, and the missing one leaves no gap.
  const std::vector<std::string> files = {kBebas, "/no/such/subset.woff2", kLobster};
  FontLoad family = library.load_family(files);
  ASSERT_TRUE(family.ok()) << family.error();
  const auto& fallbacks = (*family)->fallbacks();
  ASSERT_GE(fallbacks.size(), 2u);
  EXPECT_EQ(fallbacks[0]->path(), kLobster);
  EXPECT_EQ(fallbacks[1]->path(), FontLibrary::kFallbackFontPath);
  // Opened again, the family is the same asset with the same fallbacks, not doubled.
  EXPECT_EQ(library.load_family(files).value()->fallbacks().size(), fallbacks.size());
  // Here the face itself is missing, so the load fails even though the second file exists.
  const std::vector<std::string> no_face = {"/no/such/face.woff2", kLobster};
  EXPECT_NE(library.load_family(no_face).error().find("/no/such/face.woff2"), std::string::npos);
}

TEST(FontLibrary, EachEngineHasItsOwnAssetsAndMaterials) {
  // The window's engine and a second one, as an off-screen render would make.
  Engine window{small_screen()};
  Engine offscreen{small_screen()};
  FontLoad a = window.fonts().load(kLobster);
  FontLoad b = offscreen.fonts().load(kLobster);
  ASSERT_TRUE(a.ok() && b.ok());
  EXPECT_NE(a.value_or(nullptr), b.value_or(nullptr));
  EXPECT_NE((*a)->material(), (*b)->material());
  EXPECT_EQ(window.fonts().load(kLobster).value_or(nullptr), a.value_or(nullptr))
      << "shared within one engine";
  // A copy of the colour, taken before the other engine's material is changed.
  const Color before = (*b)->material()->color("_OutlineColor");
  (*a)->material()->set_color("_OutlineColor", {0, 1, 0, 1});
  EXPECT_EQ((*b)->material()->color("_OutlineColor"), before);
}

TEST(FontLibrary, LabelWithoutAFontTakesItsEnginesDefaultFont) {
  Engine window{small_screen()};
  Engine offscreen{small_screen()};
  std::vector<RichTextLabel*> labels;
  for (Engine* e : {&window, &offscreen}) {
    e->register_screen(0, "t", [&](Node& root) {
      // The builder runs inside load_screen, so each engine adds its label to the list before the
      // loop moves on to the next.
      labels.push_back(&root.create_child("Label").add_component<RichTextLabel>());
    });
    e->load_screen(0);
  }
  ASSERT_EQ(labels.size(), 2u);
  // The label finds its default font through the engine that holds it. A font shared by the whole
  // process would let one engine's outline settings show in the other.
  EXPECT_EQ(labels[0]->material(), window.fonts().default_font()->material());
  EXPECT_EQ(labels[1]->material(), offscreen.fonts().default_font()->material());
  EXPECT_NE(labels[0]->material(), labels[1]->material());
}

TEST_F(RichTextLabelTest, DumpHasTheTextInformation) {
  build("A B");
  nlohmann::json out;
  label->dump(out);
  EXPECT_EQ(out["text"], "A B");
  EXPECT_EQ(out["font"]["path"], kBebas);
  EXPECT_EQ(out["color_gradient"]["top_left"], nlohmann::json({1.0, 0.0, 0.0, 1.0}));
  EXPECT_TRUE(out.contains("outline_color"));
  EXPECT_EQ(out["properties_changed"], false);
  const auto& info = out["text_info"];
  EXPECT_EQ(info["character_count"], 3);
  EXPECT_EQ(info["characters"][1]["visible"], false);
  // The space's index is 4 too, so a reader of the dump also needs visible to tell the two apart.
  EXPECT_EQ(info["characters"][2]["vertex_index"], 4);
  EXPECT_EQ(info["meshes"][0]["vertices"].size(), 8u);
  EXPECT_EQ(info["meshes"][0]["bounds"]["min"].size(), 3u);
}

}  // namespace
}  // namespace brenvale
