// `brenvale make` draws only its capture area, into a frame buffer of that size: the picture
// must be the one SAVE takes from the whole screen, byte for byte, with the editing aids out of
// it as SAVE leaves them, for a design that uses every kind of drawing the logo has.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "app/design/editor/EditorControls.hpp"
#include "platform/services/media/ImageFileLoader.hpp"
#include "support/DesignedEditor.hpp"
#include "workspace/Uimanager.hpp"

namespace brenvale {
namespace {

using test_support::DesignedEditor;

DesignedEditor::Options with_emblems() {
  DesignedEditor::Options o;
  o.provide = [](Engine& e) { e.provide(std::make_shared<ImageFileLoader>(e.log())); };
  return o;
}

// The capture area as SAVE takes it, at the end of the next frame.
TexturePtr capture(DesignedEditor& editor) {
  TexturePtr picture;
  Uimanager::instance->capture([&](TexturePtr p) { picture = std::move(p); });
  editor.frames(1);
  return picture;
}

TEST(MakerCapture, TheCaptureAreaDrawnAloneIsTheWholeScreensCapture) {
  DesignedEditor editor(with_emblems());
  EditorControls controls(editor.engine);
  ASSERT_EQ(controls.open_category(EditorControls::kBuiltinCategory).error(), "");
  editor.frames(40);
  ASSERT_EQ(controls.choose_emblem(3).error(), "");
  ASSERT_EQ(controls.set_text("Night Wolves").error(), "");
  ASSERT_EQ(controls.apply_preset("Blaze").error(), "");
  controls.gradient({1, 0.84f, 0, 1}, {1, 0.19f, 0, 1});
  controls.set_warp_shape(WarpShape::Circle);
  ASSERT_EQ(controls.slide(EditorControls::kBend, -18).error(), "");
  ASSERT_EQ(controls.set_tagline("Esports").error(), "");
  TextEffects effects;
  effects.glow.on = effects.shadow.on = effects.extrusion.on = true;
  ASSERT_EQ(controls.set_effects(effects).error(), "");
  EmblemPlacement placement;
  placement.turn = 23;
  placement.scale = 1.4f;
  placement.offset = {0.21f, -0.13f};  // partly past the area's edge, which clips it
  placement.tint = Color{0.3f, 0.8f, 1, 1};
  placement.in_front = true;
  controls.place_emblem(placement);
  // The gestures on: their hint and dot show on the screen, and neither capture holds them.
  editor.click("Editor/Gestures/On");
  for (int i = 0; i < 600 && controls.moving(); ++i) editor.frames(1);
  editor.frames(2);
  ASSERT_TRUE(editor.node("Editor/Box/GestureHint").active_self());
  ASSERT_TRUE(editor.node("Editor/Box/GesturesActive").active_self());

  const TexturePtr whole = capture(editor);
  ASSERT_TRUE(whole);
  const Rect area = Uimanager::RectTransformToScreenSpace(editor.node("Editor/Box"));
  // As make runs: nothing drawn until the capture, then only the area.
  editor.engine.set_drawing(false);
  editor.engine.keep_only({});
  editor.frames(3);
  editor.engine.keep_only(area);
  editor.engine.set_drawing(true);
  const TexturePtr alone = capture(editor);
  ASSERT_TRUE(alone);
  EXPECT_EQ(editor.engine.frame_buffer().width(), whole->width());
  EXPECT_EQ(editor.engine.frame_buffer().height(), whole->height());
  ASSERT_EQ(alone->size_bytes(), whole->size_bytes());
  EXPECT_EQ(std::memcmp(alone->data(), whole->data(), whole->size_bytes()), 0);
}

}  // namespace
}  // namespace brenvale
