// The editor workspace: owns the composition (logo picture, logo text, panels), applies
// layout presets, recolours and fades the text, swaps preset pages, opens links, and moves,
// scales and turns the text with gestures; it captures, saves and shares the capture area.
// Its operations are the product's; the work is done by the helpers it owns: PresetApplier
// (a layout preset on the text and the warp controls), TextPlacement (the text's rectangle kept
// inside the capture area, measured on the nodes) with TextFit (the geometry of it),
// TextGestures and GestureFade (the recognisers and the fade), CaptureFlow (capture, save and
// share), LayerChoice and EmblemLayer (which layer the gestures move; the emblem's placement as
// a layer), and the engine's ScreenSpace (screen rectangles of UI rectangles).
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Math.hpp"
#include "platform/core/Texture.hpp"
#include "platform/engine/scene/Component.hpp"
#include "platform/engine/text/ColorGradient.hpp"
#include "workspace/CaptureFlow.hpp"
#include "workspace/EmblemLayer.hpp"
#include "workspace/GestureFade.hpp"
#include "workspace/LayerChoice.hpp"
#include "workspace/TextFit.hpp"
#include "workspace/TextGestures.hpp"

namespace brenvale {

class AnimationManager;
class Canvas;
class CanvasScaler;
class GestureHost;
class Node;
class PinchGestureRecognizer;
class PressDragGestureRecognizer;
class RawImageView;
class RichTextLabel;
class ScrollView;
class SliderController;
class Tagline;
class TextView;
class TwistGestureRecognizer;
class WarpTextExample;
class options;

class Uimanager : public Cloneable<Uimanager> {
 public:
  // The layout presets on the screen (no operation reads them).
  std::vector<Handle<options>> ops;
  // The logo picture behind the text.
  Handle<RawImageView> mainLogo;
  // The text view of the text-entry field.
  Handle<TextView> editext;
  // The logo text.
  Handle<RichTextLabel> maintext;
  // The text-entry panel.
  Handle<Node> textpanel;
  // The capture area (its rectangle).
  Handle<Node> box;
  // The logo text's rectangle, which presets place and gestures move, turn and scale.
  Handle<Node> textrect;
  // The screen's canvas; its rectangle is the space of drag coordinates.
  Handle<Canvas> canvas;
  // Item key of the reward-locked item most recently offered.
  static inline std::string rewardedKey;
  // Path of the last picture the screen-capture service reported.
  std::string savedpath;
  // The preset most recently applied.
  static inline Handle<options> ok;
  // The lock button of the reward-locked item most recently offered.
  Handle<Node> locked;
  // The rewarded-advert offer panel.
  Handle<Node> rewardpanel;
  // The scroll view whose content changepack swaps.
  Handle<ScrollView> scrolrect;
  // The preset pages changepack shows one at a time.
  std::vector<Handle<Node>> packs;
  // True once a save has started or a capture for sharing has been announced.
  bool saved = false;
  // The rate prompt panel.
  Handle<Node> Rateuspanel;
  // The gesture hint, hidden by the first gesture report.
  Handle<Node> gesturtuto;
  // The pinch, twist and press-and-drag recognisers.
  std::shared_ptr<PinchGestureRecognizer> scaleGesture;
  std::shared_ptr<TwistGestureRecognizer> rotateGesture;
  std::shared_ptr<PressDragGestureRecognizer> longPressGesture;
  // The gesture node, activated when the gestures are turned on.
  Handle<Node> fingergestue_gameobject;
  // The panel flow controller, cached by save.
  Handle<AnimationManager> an;
  // Finger minus text position when a drag began, in canvas units.
  Vec2 offset;
  // Name of the temporary share folder.
  static inline const std::string temporarylogo = "TempCashe";
  // The warp engine (taken when the screen starts, else at first use).
  Handle<WarpTextExample> textWraper;
  // The warp controls (taken at first use).
  Handle<SliderController> slidcontroller;
  // The preset currently on the logo text.
  ColorGradientPtr g;
  // The single instance, set when its node is created.
  static inline Handle<Uimanager> instance;
  // The canvas scaler, cached by the capture geometry.
  Handle<CanvasScaler> canvasScaler;
  // The ring around the layer the gestures move (a LayerMarker's node); an editing aid.
  Handle<Node> layer_marker;
  // The emblem's controls (in front or behind, its tint), shown while the gestures are on and
  // move the emblem.
  Handle<Node> emblem_controls;

  // Applies a layout preset to the logo text, its warp controls and its warp. A non-finite
  // number in it (NaN, infinity) is not applied, with a log line: what it sets keeps its value.
  void setoptions(options& op);
  // The logo picture takes img's texture.
  void setsprite(const RawImageView& img);
  // The logo picture takes img.
  void setsprite(TexturePtr img);
  // The logo text takes the typed text in upper case (current locale), then is re-bent and
  // fitted.
  void setmesh();
  // Keeps the bent text (and its tag line) inside the capture area: the holder takes the scale the
  // user wants (1 after a preset, the pinch's since) or, if the text would then cross the area's
  // edge, the largest smaller one that keeps every vertex inside. The centre is brought inside
  // first. Done after a preset, a new text, a font or a warp mode.
  void fit_text();
  // The tag line that the text's rectangle carries (a child of it); null when it has none.
  Tagline* tagline() const;
  // The logo text takes color as its preset; g := color.
  void ChangeColor(ColorGradientPtr color);
  // Fades the text's preset (in place) to alpha 0.2 on every corner; g := that preset.
  void changetoalpha();
  // Makes g opaque again (alpha 1 on every corner) and hands it back to the text.
  void changetocolortonormal();
  // Shows the page at index alone and makes it the scroll view's content.
  void changepack(int index);
  // Shows the text-entry panel.
  void showedittext();
  // Hands url to the system to open (the link service; a log line without one).
  void openurl(const std::string& url);
  // A frame task: after 4 seconds, shows the rate prompt. Started by its caller.
  FrameTask rateus();
  // Empties the working folder at path and makes it again (FolderClearing). The Android
  // bridge and the log are those of the engine of `instance`; with no instance, the files
  // are still cleared, but no media scan is asked for and failures go unrecorded.
  static void DeleteDirectory(const std::string& path);

  // Gestures on: enables the host, shows the gesture node, makes three new recognisers.
  void Activategesture();
  // Gestures off: the three recognisers leave the host, and the host is disabled; a fade that
  // a running attempt of theirs left on the text is taken off.
  void disablegesture();
  // Each makes a new recogniser (replacing, unsubscribing and removing the old one, whose
  // fade is taken off), subscribes its handler and adds it to the gesture host.
  void CreateScaleGesture();
  void CreateRotateGesture();
  void CreateLongPressGesture();
  // The handlers, called on every state report of their recogniser.
  void ScaleGestureCallback(PinchGestureRecognizer& gesture);
  void RotateGestureCallback(TwistGestureRecognizer& gesture);
  void LongPressGestureCallback(PressDragGestureRecognizer& gesture);
  // Moves the text so that it keeps its offset to the finger at screen point (x, y), its
  // centre kept inside the capture area.
  void DragTo(float x, float y);
  // Hides the gesture hint.
  void Dragbegin(float x, float y);

  // The layer the gestures move: the text (at first) or the emblem; a tap on either chooses
  // it. With the text chosen the gestures do to it what they always did.
  LogoLayer chosen_layer() const { return choice_.chosen(); }
  void choose_layer(LogoLayer layer);
  // True while the gestures are on (their recognisers in an enabled host).
  bool gestures_on() const;
  // Where the emblem stands as a layer; the logo picture takes a placement at once.
  const EmblemPlacement& emblem_placement() const { return emblem_.placement(); }
  void place_emblem(const EmblemPlacement& placement);

  // Back to their start values: instance, ok and rewardedKey (screen reloads, tests). Done
  // when the instance goes, so no static outlives the screen that carried the editor.
  static void reset_statics();
  // A fade that a gesture left on the preset when the workspace goes is taken off it: the
  // preset object outlives the screen (the default gradient, the layout presets).
  ~Uimanager() override;

  // Capture, save and share. A capture is taken opaque: a fade that a gesture has on the
  // text is off for the frame that is captured and back on after it.

  // Keeps the text opaque and the gesture hint out of the picture while it lives (one per
  // capture under way, the exports' too); release() ends it early.
  class OpaqueForCapture {
   public:
    explicit OpaqueForCapture(Uimanager& ui);
    ~OpaqueForCapture() { release(); }
    OpaqueForCapture(const OpaqueForCapture&) = delete;
    OpaqueForCapture& operator=(const OpaqueForCapture&) = delete;
    void release();

   private:
    Handle<Uimanager> ui_;
  };

  // The anchored positions of the text's rectangle at which its centre lies inside the
  // capture area (less the fit margin), where dragging keeps it; the rectangle's parent is
  // taken to be unturned within the area. Empty without the area or the rectangle.
  Rect centre_positions() const;
  // What a pinch may scale the text to, and the least the fit then scales that by.
  static constexpr float kSmallestScale = TextGestures::kSmallestScale;
  static constexpr float kLargestScale = TextGestures::kLargestScale;
  static constexpr float kSmallestFit = TextFit::kSmallest;
  // The holder's scale before fitting (1 after a preset, then a pinch's); a restored design
  // puts back the one it had.
  Vec3 wanted_scale() const { return wanted_scale_; }
  void set_wanted_scale(Vec3 scale) { wanted_scale_ = scale; }

  // Parts of the capture area (in its units) that the fit keeps the text and its tag line
  // off, on the side of each that the text's centre is on: the emblem's middle, the hint
  // line (set by the screen design; none by default).
  std::vector<Rect> keep_clear;

  // The app's store page, the end of the share text (set by the screen design).
  std::string store_link;
  // "Logo made with :   ", U+0008, a space, then store_link (or link).
  std::string share_text() const;
  static std::string share_text(const std::string& link);
  // Shows the saving feedback and, at the end of this frame, stores the capture area in the
  // album "A Brenvale" as "Logo.jpg" (the gallery picks a fresh name when that exists); the
  // stored path goes to AnimationManager::Saved. When nothing is stored (the album cannot be
  // written, a full disk), AnimationManager::not_saved ends the feedback and says why. Each
  // call is a capture of its own.
  void save();
  // At the end of this frame, the capture area's pixels as save() takes them (the text
  // opaque, the gesture hint left out) go to taken: null, with a log line, when the area has
  // no whole pixel. For callers that store the picture their own way (`brenvale make`).
  void capture(std::function<void(TexturePtr picture)> taken);
  // The screen rectangle (pixels, origin bottom-left) of a centre-pivot UI rectangle.
  static Rect RectTransformToScreenSpace(const Node& t);
  // The screen rectangle with its origin at the top-left corner, honouring the pivot.
  static Rect RectTransformToScreenSpace2(const Node& t);
  // t's size times ScreenCanvasRatio.
  Vec2 GetRectTransformFitSize(const Node& t);
  // Screen width over the canvas scaler's reference width (1 without a scaler).
  float ScreenCanvasRatio();
  // The public DCIM folder on Android, else the app's private data folder.
  std::string GetAndroidExternalStoragePath() const;
  // Captures the capture area into the temporary share folder; ScreenshotSaved shares it.
  void share();
  void savewithshare();
  // The screen-capture service's notice: opens the share sheet with path. A failure notice
  // is logged and shares and reports nothing.
  void ScreenshotSaved(const std::string& path);
  // Frame tasks, started by their caller: save then share savedpath after 1.5 s; save a
  // capture into the album and share the stored file (or, when nothing is stored, say why).
  FrameTask starsharing();
  FrameTask TakeScreenshotAndSaveshare();
  // Opens the share sheet with the share text and the file at path; the temporary share
  // folder is cleared whatever the outcome.
  void sharepath(const std::string& path);
  // Clears the temporary share folder (and makes it when it is missing).
  void deletefile();
  // Regained focus clears the temporary share folder.
  void on_focus(bool focused) override;

  void on_create() override;
  void on_start() override;
  std::string type_name() const override { return "Uimanager"; }
  void dump(nlohmann::json& out) const override;

 private:
  void keep_centre_inside();
  SliderController* warp_controls();
  WarpTextExample* warp_engine();
  void hide_hint();
  // A capture under way: the text opaque and the editing aids out of the picture; they come
  // back when the last capture has read the frame.
  void hold_opaque();
  void release_opaque();

  // The holder's scale before fitting: 1 after a preset, then what a pinch made it.
  Vec3 wanted_scale_{1, 1, 1};
  GestureFade fade_;
  TextGestures gestures_;
  LayerChoice choice_;
  EmblemLayer emblem_;
  CaptureFlow capture_;
};

}  // namespace brenvale
