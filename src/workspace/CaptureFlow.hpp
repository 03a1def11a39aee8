// Capture, save and share of the capture area, for the editor workspace: the steps from a
// tap to the album or the share sheet. A capture is read at the end of its frame, the text
// opaque and the editing aids (the gesture hint, the gestures-on dot, the ring of the chosen
// layer) out of the picture. A capture handed to the album ends in stored(path) or, when
// nothing is stored, not_stored(why): why in a few words for a person. Its frame tasks run on the
// workspace, so they stop with it; notices that come after the workspace has gone do nothing. UI
// thread.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/core/FrameTask.hpp"
#include "platform/core/Texture.hpp"
#include "platform/engine/scene/Object.hpp"

namespace brenvale {

class AnimationManager;
class Node;
class Uimanager;

class CaptureFlow {
 public:
  using AlbumReport = std::function<void(Uimanager&, const std::string&)>;
  using Taken = std::function<void(TexturePtr picture)>;

  // The saving feedback; at the end of this frame the capture area into the album, the
  // stored path to AnimationManager::Saved or the reason to not_saved.
  static void save(Uimanager& ui);
  // At the end of this frame the capture area's pixels to taken (null when it has none).
  static void capture(Uimanager& ui, Taken taken);
  // The capture service writes the capture area into the temporary share folder.
  static void share(Uimanager& ui);
  // The capture service's notice: path is shared, and reported as saved after a save.
  static void screenshot_saved(Uimanager& ui, const std::string& path);
  // Saves, then shares savedpath 1.5 s later (without the share text).
  static FrameTask save_then_share(Uimanager& ui);
  // Captures into the album and shares the stored file, or says why nothing was stored.
  static FrameTask save_and_share(Uimanager& ui);
  // clear_after: the share folder is cleared once the share is answered, so the sheet hands
  // the targets copies of their own.
  static void share_request(Uimanager& ui, const std::string& path, bool with_text,
                            bool clear_after);
  // The capture service's notices go to ui's ScreenshotSaved while ui lives.
  static void subscribe(Uimanager& ui);

  // The first capture under way takes the editing aids that are shown out of the picture;
  // the last brings them back.
  void hide_aids(Uimanager& ui);
  void show_aids();

 private:
  static FrameTask capture_and_save(Uimanager& ui);
  // At the end of this frame: the capture area into the album; the picture is held
  // keep_seconds longer (the save's texture lives a second).
  static FrameTask capture_to_album(Uimanager& ui, AlbumReport stored, AlbumReport not_stored,
                                    double keep_seconds);
  static FrameTask capture_then(Uimanager& ui, Taken taken);
  // Holds the text opaque until the end of this frame (a capture service's capture).
  static FrameTask opaque_to_end_of_frame(Uimanager& ui);
  // The capture area's pixels in this frame; null, with a log line, when it has no whole pixel.
  static TexturePtr capture_box(Uimanager& ui);
  // Hands picture to the gallery as "Logo.jpg" of "A Brenvale"; logs the permission state.
  static void store_in_album(Uimanager& ui, const TexturePtr& picture, const AlbumReport& stored,
                             const AlbumReport& not_stored);
  // The workspace's `an`, taken from AnimationManager::instance when it is empty.
  static AnimationManager* panel_flow(Uimanager& ui);

  std::vector<Handle<Node>> hidden_aids_;
};

}  // namespace brenvale
