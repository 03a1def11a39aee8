// The asset list's pictures, held as textures only while their buttons are in the list's view
// or within one view's height above or below it: a button scrolled farther gives its texture
// back, and gets it again, decoded from its kept file on the worker pool at its size, as it
// comes near. A list outside any scroll view counts as wholly in view.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/core/TaskLane.hpp"
#include "platform/core/Texture.hpp"
#include "platform/engine/scene/Object.hpp"
#include "platform/services/media/ImageCodec.hpp"

namespace brenvale {

class DebugLog;
class Node;
class PictureBudget;

class ListedPictures {
 public:
  using File = std::shared_ptr<const std::vector<std::uint8_t>>;
  // The cache's picture list of a category, which a button's texture is kept in beside it.
  using Textures = std::shared_ptr<std::vector<TexturePtr>>;
  // Whether a button is near the view now; updated every frame while it is listed.
  using Nearness = std::shared_ptr<const std::atomic<bool>>;

  ListedPictures();
  // A copy (a cloned controller) starts with an empty list of its own.
  ListedPictures(const ListedPictures&);
  ListedPictures& operator=(const ListedPictures&) = delete;
  ~ListedPictures();

  // A new button of the list, without its picture yet.
  Nearness add(Node& button);
  // The button's picture is in: place index of textures, decoded again from file when needed.
  // The button's view already shows what textures holds there (null for one decoded later).
  void attach(const Node& button, Textures textures, std::size_t index, File file);
  // The list was emptied.
  void clear();
  // Once a frame: gives back the textures of the buttons far from the view, starts decoding
  // those of near ones that have none and shows the ones decoded since; a picture that no
  // longer decodes (the budget is spent) is a line in log, and its button shows none.
  void update(const Node& list, const std::shared_ptr<PictureBudget>& budget, DebugLog& log);

  // Buttons whose picture is not in yet, or that are near the view without their texture.
  std::size_t waiting() const;

 private:
  struct Decoding {
    std::atomic<bool> ready{false};
    DecodedImage image = Failure{"the picture was not decoded"};
  };
  struct Slot {
    Handle<Node> button;
    std::shared_ptr<std::atomic<bool>> near = std::make_shared<std::atomic<bool>>(true);
    Textures textures;  // none until the picture is in
    std::size_t index = 0;
    File file;
    std::shared_ptr<Decoding> decoding;
    bool refused = false;  // its last decoding failed: not tried again until it comes near anew
  };

  void update_slot(Slot& slot, bool near, const std::shared_ptr<PictureBudget>& budget,
                   DebugLog& log);
  void decode(Slot& slot, const std::shared_ptr<PictureBudget>& budget);
  static void show(Slot& slot, TexturePtr texture);

  std::vector<Slot> slots_;
  std::unordered_map<const Node*, std::size_t> by_button_;
  std::unique_ptr<TaskLane> decoders_;
};

}  // namespace brenvale
