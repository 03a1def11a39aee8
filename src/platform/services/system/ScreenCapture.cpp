/*
 * Carries a request through three stages: capture checks it and starts a task,
 * capture_at_end_of_frame reads the pixels and gathers what the file needs into a Shot, and write
 * encodes and stores that Shot on worker_. The string write returns goes through announce to
 * notify, the same way a refused request's failure goes. awaiting_frame_ counts requests whose
 * pixels are not read yet, and alive_ is shared with queued notices so they can outlast the
 * object.
 */
#include "platform/services/system/ScreenCapture.hpp"

#include <algorithm>
#include <cstdio>

#include "platform/core/DebugLog.hpp"
#include "platform/core/TaskScheduler.hpp"
#include "platform/core/UiQueue.hpp"
#include "platform/services/media/ImageCodec.hpp"
#include "platform/services/system/AtomicFile.hpp"
#include "platform/services/system/FileNames.hpp"

namespace brenvale {

namespace {

constexpr int kJpegQuality = 100;

bool is_jpeg_type(const std::string& type) {
  return type == "jpg" || type == "jpeg";
}

}  // namespace

ScreenCapture::ScreenCapture(TaskScheduler& tasks, UiQueue& ui, DebugLog& log,
                             const std::filesystem::path& data_dir, ReadBack read_back,
                             LocalTime local_time)
    : tasks_(tasks),
      ui_(ui),
      log_(log),
      data_dir_(std::filesystem::absolute(data_dir)),
      read_back_(std::move(read_back)),
      local_time_(std::move(local_time)) {}

// The flag drops before anything else, so notices already queued, or posted while worker_ finishes
// its jobs, do nothing when they run. Each notice holds its own share of the flag and reads it
// before touching this.
ScreenCapture::~ScreenCapture() {
  alive_->store(false);
  tasks_.stop_all(this);
}

std::tm ScreenCapture::system_local_time() {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return local;
}

std::string ScreenCapture::file_name_for(const std::string& base, const std::tm& time,
                                         const std::string& file_type) {
  // Hours 0 and 12 both become 12, and 15 becomes 3. Below, tm_mon counts from 0 and tm_year from
  // 1900, so 1 prints as 02 and 124 as 24.
  int hour12 = time.tm_hour % 12 == 0 ? 12 : time.tm_hour % 12;
  char stamp[32];
  std::snprintf(stamp, sizeof stamp, "_%02d-%02d-%02d_%02d-%02d-%02d.", hour12, time.tm_min,
                time.tm_sec, time.tm_mday, time.tm_mon + 1, (time.tm_year + 1900) % 100);
  return base + stamp + file_type;
}

void ScreenCapture::capture(Rect rect, std::string file_name, const std::string& folder,
                            std::string file_type) {
  // The comparison is exact, so "PNG" is refused. A refusal returns before awaiting_frame_ is
  // raised or a task is started.
  bool known_type = file_type == "png" || is_jpeg_type(file_type);
  if (!is_plain_name(file_name) || !is_plain_name(folder) || !known_type) {
    log_.error("capture: refused file \"" + file_name + "\" in folder \"" + folder +
               "\" of type \"" + file_type + "\"");
    announce(kFailureWord);
    return;
  }
  ++awaiting_frame_;
  tasks_.start(this, capture_at_end_of_frame(rect, std::move(file_name), data_dir_ / folder,
                                             std::move(file_type)));
}

FrameTask ScreenCapture::capture_at_end_of_frame(Rect rect, std::string base,
                                                 std::filesystem::path folder,
                                                 std::string file_type) {
  co_await EndOfFrame{};
  --awaiting_frame_;
  // Braced initialisers run left to right, so file_name_for reads file_type before the later move
  // empties it. The design is taken here together with the pixels, so a change made while the
  // worker is busy does not reach this file.
  auto shot = std::make_shared<Shot>(
      Shot{read_back_(rect), std::move(folder), file_name_for(base, local_time_(), file_type),
           std::move(file_type), keeper_ ? keeper_->current() : std::nullopt});
  worker_.post([this, shot] { announce(write(*shot)); });
}

std::string ScreenCapture::write(const Shot& shot) {
  auto fail = [&](const std::string& why) {
    log_.error("capture: could not write " + (shot.folder / shot.file_name).string() + ": " + why);
    return std::string(kFailureWord);
  };
  if (!shot.picture || shot.picture->width() <= 0 || shot.picture->height() <= 0) {
    return fail("nothing was read from the frame");
  }
  std::error_code ec;
  std::filesystem::create_directories(shot.folder, ec);
  if (ec) return fail(ec.message());
  EncodedImage encoded = is_jpeg_type(shot.file_type)
                             ? ImageCodec::encode_jpeg(*shot.picture, kJpegQuality)
                             : ImageCodec::encode_png(*shot.picture);
  if (!encoded) return fail(encoded.error());
  // Only PNG bytes take the design; a JPEG is stored as encoded even when the shot has one.
  if (shot.design && !is_jpeg_type(shot.file_type))
    *encoded = KeptDesigns::with_design(std::move(*encoded), KeptDesigns::to_text(*shot.design));
  // The final name is given only by commit_replacing, after all bytes are written, so an earlier
  // failure returns without having replaced a picture of that name.
  AtomicFile file = AtomicFile::create(shot.folder);
  if (!file.ok()) return fail(file.error());
  if (Result<void> written = file.write_all(*encoded); !written) return fail(written.error());
  Result<std::filesystem::path> stored = file.commit_replacing(shot.file_name);
  if (!stored) return fail(stored.error());
  return stored->string();
}

void ScreenCapture::announce(std::string path) {
  ui_.post([this, alive = alive_, path = std::move(path)] {
    if (*alive) notify(path);
  });
}

ScreenCapture::SubscriptionId ScreenCapture::subscribe(Subscriber subscriber) {
  // Ids count up from 1 and are not reused after unsubscribe, so an old id cannot remove a newer
  // subscriber.
  subscribers_.emplace_back(next_id_, std::move(subscriber));
  return next_id_++;
}

void ScreenCapture::unsubscribe(SubscriptionId id) {
  std::erase_if(subscribers_, [id](const auto& entry) { return entry.first == id; });
}

void ScreenCapture::notify(const std::string& path) {
  auto now = subscribers_;  // a subscriber may subscribe or unsubscribe while being told
  for (auto& [id, subscriber] : now) subscriber(path);
}

}  // namespace brenvale
