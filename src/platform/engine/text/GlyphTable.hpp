// A font's distance fields by glyph index, shared by the UI thread and the glyph workers. Each
// glyph is made once, by whichever thread comes to it first, on a FreeType face of that
// thread's own: the UI thread brings the font's face, a worker borrows a spare face of the
// table's. The disk cache is read and written by the thread that makes the glyph.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/engine/text/GlyphDiskCache.hpp"
#include "platform/engine/text/SdfFace.hpp"

namespace brenvale {

// What reserving a glyph found.
enum class Reservation {
  Made,    // it was unknown and is now queued: post it
  Queued,  // it was queued already
  Taken,   // a thread is making it, or it is done
};

class GlyphTable {
 public:
  // Glyphs of the font file at path, at pixel_size and spread, kept on disk too when disk is
  // given. The file's stamp is taken now: the disk entries' key, and what a worker's face is
  // checked against.
  GlyphTable(std::string path, int pixel_size, int spread, std::shared_ptr<GlyphDiskCache> disk);
  GlyphTable(const GlyphTable&) = delete;
  GlyphTable& operator=(const GlyphTable&) = delete;

  // UI thread, with the font's own face: the glyph, made now unless it is done; a glyph that
  // is only queued is taken over, one a worker is making is waited for.
  std::shared_ptr<const SdfGlyph> get(std::uint32_t index, SdfFace& face);
  // Marks the glyph as queued for a worker unless it is known.
  Reservation reserve(std::uint32_t index);
  // Worker: makes a queued glyph on a spare face, unless the UI thread has taken it over.
  void run(std::uint32_t index);
  // Drops a reservation that no worker will take up.
  void cancel(std::uint32_t index);
  // Glyphs made so far.
  std::size_t done_count() const;

 private:
  enum class State { Queued, Making, Done };
  struct Slot {
    State state = State::Queued;
    std::shared_ptr<const SdfGlyph> glyph;
  };

  // Takes a queued or unknown glyph for the calling thread; false when another has it.
  bool claim_locked(std::uint32_t index);
  // render gives the glyph's distance field, or null when it cannot (no face for a worker).
  template <class Render>
  std::shared_ptr<const SdfGlyph> make(std::uint32_t index, Render&& render);
  template <class Render>
  std::shared_ptr<const SdfGlyph> stored_or_render(std::uint32_t index, Render&& render);
  void publish(std::uint32_t index, std::shared_ptr<const SdfGlyph> glyph);
  // Gives a claimed glyph up, so that the UI thread makes it.
  void drop(std::uint32_t index);
  std::unique_ptr<SdfFace> borrow_face();
  void return_face(std::unique_ptr<SdfFace> face);

  const std::string path_;
  const int pixel_size_;
  const int spread_;
  const std::shared_ptr<GlyphDiskCache> disk_;
  const FontStamp stamp_;
  mutable std::mutex mutex_;
  std::condition_variable made_;
  std::unordered_map<std::uint32_t, Slot> slots_;
  std::vector<std::unique_ptr<SdfFace>> spare_faces_;
};

}  // namespace brenvale
