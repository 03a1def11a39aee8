// The textures of the asset list kept to the buttons near its view.
#include "catalog/ListedPictures.hpp"

#include <algorithm>
#include <cmath>
#include <optional>

#include "platform/core/Cores.hpp"
#include "platform/core/DebugLog.hpp"
#include "platform/engine/scene/Node.hpp"
#include "platform/engine/ui/RawImageView.hpp"
#include "platform/engine/ui/ScrollView.hpp"

namespace brenvale {

namespace {

// The screen band, top to bottom, whose buttons keep their textures: the view of the scroll
// view around the list and one view's height above and below it; none outside a scroll view.
struct Band {
  float top = 0, bottom = 0;
  // Touching an edge counts as inside. A view at y 100 with height 600 gives a band from -500 to
  // 1300, and a button ending at -500 is still near.
  bool holds(const Rect& r) const { return r.y_max() >= top && r.y <= bottom; }
};

std::optional<Band> near_band(const Node& list) {
  const Node* view = list.parent();
  if (!view || !view->get_component<ScrollView>()) return std::nullopt;
  const Rect shown = view->rect().screen_rect();
  return Band{shown.y - shown.height, shown.y_max() + shown.height};
}

// One core is left over where there are several: 8 usable cores give 7 decoders, and a single core
// still gives 1.
unsigned decoder_count() {
  return static_cast<unsigned>(std::max(usable_cores() - 1, 1));
}

}  // namespace

ListedPictures::ListedPictures() : decoders_(std::make_unique<TaskLane>(decoder_count())) {}

ListedPictures::ListedPictures(const ListedPictures&) : ListedPictures() {}

ListedPictures::~ListedPictures() {
  decoders_->drop_queued();  // nobody waits for them; the one under way finishes
}

// The returned flag is shared with the slot, so the caller sees what update stores later. It
// starts true, before the first update has measured the button.
ListedPictures::Nearness ListedPictures::add(Node& button) {
  by_button_[&button] = slots_.size();
  slots_.push_back({.button = &button});
  return slots_.back().near;
}

void ListedPictures::attach(const Node& button, Textures textures, std::size_t index, File file) {
  auto it = by_button_.find(&button);
  // A picture may come in after clear has dropped its button; it is then ignored.
  if (it == by_button_.end()) return;
  Slot& slot = slots_[it->second];
  slot.textures = std::move(textures);
  slot.index = index;
  slot.file = std::move(file);
}

void ListedPictures::clear() {
  // Both go together, since by_button_ holds positions in slots_. Dropping the slots also lets go
  // of their decodings, so queued ones skip their work.
  slots_.clear();
  by_button_.clear();
}

void ListedPictures::update(const Node& list, const std::shared_ptr<PictureBudget>& budget,
                            DebugLog& log) {
  const std::optional<Band> band = near_band(list);
  for (Slot& slot : slots_) {
    // An empty handle's slot is passed over, not erased: erasing would shift the positions in
    // by_button_.
    if (!slot.button) continue;
    const bool near = !band || band->holds(slot.button->rect().screen_rect());
    slot.near->store(near);
    if (slot.textures) update_slot(slot, near, budget, log);
  }
}

void ListedPictures::update_slot(Slot& slot, bool near,
                                 const std::shared_ptr<PictureBudget>& budget, DebugLog& log) {
  auto* view = slot.button->get_component<RawImageView>();
  if (!view) return;
  if (!near) {
    // Letting go of the decoding tells a queued task to skip it, and clearing refused allows one
    // new try when the button returns.
    slot.decoding.reset();
    slot.refused = false;
    if (view->texture()) show(slot, nullptr);
    return;
  }
  // The acquire pairs with the release in decode: image is read only once the worker has finished
  // writing it.
  if (slot.decoding && slot.decoding->ready.load(std::memory_order_acquire)) {
    const DecodedImage& image = slot.decoding->image;
    slot.refused = !image;
    if (slot.refused) log.error(image.error());
    show(slot, image.value_or(nullptr));
    slot.decoding.reset();
    return;
  }
  // Without the refused check a picture that fails would be decoded and logged again and again
  // while its button stays near.
  if (!view->texture() && !slot.decoding && !slot.refused && slot.file) decode(slot, budget);
}

void ListedPictures::decode(Slot& slot, const std::shared_ptr<PictureBudget>& budget) {
  const Rect size = slot.button->rect().screen_rect();
  ImageCodec::Options options{.fit_width = static_cast<int>(std::ceil(size.width)),
                              .fit_height = static_cast<int>(std::ceil(size.height)),
                              .budget = budget};
  slot.decoding = std::make_shared<Decoding>();
  // The task holds shares of its own and never touches the slot or this object, so either may go
  // first. A use count of 1 means the slot has let go.
  decoders_->post([decoding = slot.decoding, file = slot.file, options] {
    // A button that went far again before its turn needs it no more.
    if (decoding.use_count() > 1) decoding->image = ImageCodec::decode(*file, options);
    decoding->ready.store(true, std::memory_order_release);
  });
}

void ListedPictures::show(Slot& slot, TexturePtr texture) {
  // The shared list is changed too; a texture left there would stay in memory after the view gave
  // it up.
  if (slot.index < slot.textures->size()) (*slot.textures)[slot.index] = texture;
  slot.button->get_component<RawImageView>()->set_texture(std::move(texture));
}

std::size_t ListedPictures::waiting() const {
  return static_cast<std::size_t>(std::ranges::count_if(slots_, [](const Slot& s) {
    if (!s.button) return false;
    auto* view = s.button->get_component<RawImageView>();
    // Refused pictures are left out, or the count could not reach zero while one is near.
    return !s.textures || (s.near->load() && !s.refused && view && !view->texture());
  }));
}

}  // namespace brenvale
