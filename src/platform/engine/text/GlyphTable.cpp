// Who makes which glyph: a slot per glyph, queued, being made or done, under one lock that is
// never held while a glyph renders or touches the disk.
#include "platform/engine/text/GlyphTable.hpp"

#include <algorithm>

namespace brenvale {

GlyphTable::GlyphTable(std::string path, int pixel_size, int spread,
                       std::shared_ptr<GlyphDiskCache> disk)
    : path_(std::move(path)),
      pixel_size_(pixel_size),
      spread_(spread),
      disk_(std::move(disk)),
      stamp_(FontStamp::of(path_)) {}

// Makes a claimed glyph and publishes it; should it throw or find no way to render, the claim
// is dropped, so that no one waits for it.
template <class Render>
std::shared_ptr<const SdfGlyph> GlyphTable::make(std::uint32_t index, Render&& render) {
  std::shared_ptr<const SdfGlyph> glyph;
  try {
    glyph = stored_or_render(index, render);
  } catch (...) {
    drop(index);
    throw;
  }
  if (!glyph) {
    drop(index);
    return nullptr;
  }
  publish(index, glyph);
  return glyph;
}

template <class Render>
std::shared_ptr<const SdfGlyph> GlyphTable::stored_or_render(std::uint32_t index, Render&& render) {
  if (!disk_) return render();
  const GlyphKey key{stamp_, pixel_size_, spread_, index};
  if (auto stored = disk_->load(key)) return std::make_shared<const SdfGlyph>(std::move(*stored));
  std::shared_ptr<const SdfGlyph> glyph = render();
  if (glyph) disk_->store(key, *glyph);
  return glyph;
}

std::shared_ptr<const SdfGlyph> GlyphTable::get(std::uint32_t index, SdfFace& face) {
  std::unique_lock lock(mutex_);
  for (;;) {
    if (claim_locked(index)) {
      lock.unlock();
      return make(index, [&] { return face.render(index); });
    }
    const Slot& slot = slots_.at(index);
    if (slot.state == State::Done) return slot.glyph;
    made_.wait(lock);  // a worker is on it; if it gives up, the claim above succeeds
  }
}

Reservation GlyphTable::reserve(std::uint32_t index) {
  std::scoped_lock lock(mutex_);
  auto [it, fresh] = slots_.try_emplace(index);
  if (fresh) return Reservation::Made;
  return it->second.state == State::Queued ? Reservation::Queued : Reservation::Taken;
}

void GlyphTable::run(std::uint32_t index) {
  {
    std::scoped_lock lock(mutex_);
    auto it = slots_.find(index);
    if (it == slots_.end() || it->second.state != State::Queued) return;
    it->second.state = State::Making;
  }
  // A face is borrowed only when the glyph is not on disk.
  std::unique_ptr<SdfFace> face;
  auto render = [&]() -> std::shared_ptr<const SdfGlyph> {
    face = borrow_face();
    return face ? face->render(index) : nullptr;
  };
  try {
    make(index, render);
  } catch (...) {
    // Out of memory or the like: the face may be mid-render, so it is not lent again.
    return;
  }
  if (face) return_face(std::move(face));
}

void GlyphTable::cancel(std::uint32_t index) {
  std::scoped_lock lock(mutex_);
  auto it = slots_.find(index);
  if (it != slots_.end() && it->second.state == State::Queued) slots_.erase(it);
}

std::size_t GlyphTable::done_count() const {
  std::scoped_lock lock(mutex_);
  return static_cast<std::size_t>(std::count_if(
      slots_.begin(), slots_.end(), [](const auto& s) { return s.second.state == State::Done; }));
}

bool GlyphTable::claim_locked(std::uint32_t index) {
  auto [it, fresh] = slots_.try_emplace(index);
  if (!fresh && it->second.state != State::Queued) return false;
  it->second.state = State::Making;
  return true;
}

void GlyphTable::publish(std::uint32_t index, std::shared_ptr<const SdfGlyph> glyph) {
  {
    std::scoped_lock lock(mutex_);
    Slot& slot = slots_[index];
    slot.state = State::Done;
    slot.glyph = std::move(glyph);
  }
  made_.notify_all();
}

void GlyphTable::drop(std::uint32_t index) {
  {
    std::scoped_lock lock(mutex_);
    slots_.erase(index);
  }
  made_.notify_all();
}

// A face of a file that still stands as it was opened: a file replaced since would render
// other glyphs than the font's own face does, so then there is none and the UI thread makes
// the glyph.
std::unique_ptr<SdfFace> GlyphTable::borrow_face() {
  {
    std::scoped_lock lock(mutex_);
    if (!spare_faces_.empty()) {
      std::unique_ptr<SdfFace> face = std::move(spare_faces_.back());
      spare_faces_.pop_back();
      return face;
    }
  }
  const FontStamp now = FontStamp::of(path_);
  if (now.path.empty() || now.size != stamp_.size || now.modified != stamp_.modified)
    return nullptr;
  Result<std::unique_ptr<SdfFace>> opened = SdfFace::open(path_, pixel_size_, spread_);
  return opened ? std::move(*opened) : nullptr;
}

void GlyphTable::return_face(std::unique_ptr<SdfFace> face) {
  std::scoped_lock lock(mutex_);
  spare_faces_.push_back(std::move(face));
}

}  // namespace brenvale
