// Captures a rectangle of the drawn frame at the end of the current frame and writes it as
// a picture into a folder of the app's data folder, then tells its subscribers the file's
// absolute path, or kFailureWord when the file could not be made. Encoding and writing run
// on a background thread; subscribers are called on the UI thread, through the UiQueue. With
// a keeper, a PNG carries the design in force as its design chunk, so a shared logo opens as
// its design wherever it is dropped back.
#pragma once

#include <atomic>
#include <cstddef>
#include <ctime>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/FrameTask.hpp"
#include "platform/core/Math.hpp"
#include "platform/core/Texture.hpp"
#include "platform/services/system/BackgroundWorker.hpp"
#include "platform/services/system/KeptDesigns.hpp"

namespace brenvale {

class DebugLog;
class TaskScheduler;
class UiQueue;

class ScreenCapture {
 public:
  // Sent to subscribers in place of a path when no file was written.
  static constexpr const char* kFailureWord = "failed";

  // Reads the frame's pixels in a rectangle of screen pixels (origin bottom-left) into a
  // new 24-bit RGB texture, top row first; null when it cannot.
  using ReadBack = std::function<TexturePtr(Rect)>;
  // The local time now (injected so tests fix the file name).
  using LocalTime = std::function<std::tm()>;
  using Subscriber = std::function<void(const std::string& path)>;
  using SubscriptionId = int;

  // The scheduler, queue and log must outlive the capture service.
  ScreenCapture(TaskScheduler& tasks, UiQueue& ui, DebugLog& log,
                const std::filesystem::path& data_dir, ReadBack read_back,
                LocalTime local_time = system_local_time);
  // Stops captures still waiting for the end of the frame, finishes files being written;
  // subscribers hear of nothing after this.
  ~ScreenCapture();
  ScreenCapture(const ScreenCapture&) = delete;
  ScreenCapture& operator=(const ScreenCapture&) = delete;

  // UI thread. At the end of this frame, captures rect into
  // <data dir>/<folder>/<file_name>_hh-mm-ss_dd-MM-yy.<file_type>; file_type is "png", or
  // "jpg"/"jpeg" for JPEG at quality 100. A file of the same name is replaced.
  void capture(Rect rect, std::string file_name, const std::string& folder, std::string file_type);

  // UI thread.
  SubscriptionId subscribe(Subscriber subscriber);
  void unsubscribe(SubscriptionId id);

  // "logo" at 14:05:09 on 3 Feb 2024 with "png" gives "logo_02-05-09_03-02-24.png".
  static std::string file_name_for(const std::string& base, const std::tm& time,
                                   const std::string& file_type);
  static std::tm system_local_time();

  // UI thread, before the first capture: where the design in force is asked for.
  void keep_designs(std::shared_ptr<KeptDesigns> keeper) { keeper_ = std::move(keeper); }

  // Blocks until every captured picture has been written and its notice posted (tests).
  void wait_idle() { worker_.wait_idle(); }
  // UI thread: captures asked for and not yet written, their notices not yet posted.
  std::size_t pending() const { return awaiting_frame_ + worker_.pending(); }

 private:
  struct Shot {
    TexturePtr picture;
    std::filesystem::path folder;
    std::string file_name;
    std::string file_type;
    std::optional<DesignKeepsake> design;
  };

  FrameTask capture_at_end_of_frame(Rect rect, std::string base, std::filesystem::path folder,
                                    std::string file_type);
  std::string write(const Shot& shot);
  void announce(std::string path);
  void notify(const std::string& path);

  TaskScheduler& tasks_;
  UiQueue& ui_;
  DebugLog& log_;
  std::filesystem::path data_dir_;
  ReadBack read_back_;
  LocalTime local_time_;
  std::vector<std::pair<SubscriptionId, Subscriber>> subscribers_;
  SubscriptionId next_id_ = 1;
  std::size_t awaiting_frame_ = 0;  // captures waiting for the end of the frame
  std::shared_ptr<KeptDesigns> keeper_;
  std::shared_ptr<std::atomic<bool>> alive_ = std::make_shared<std::atomic<bool>>(true);
  BackgroundWorker worker_;  // last: its jobs use the members above until it is joined
};

}  // namespace brenvale
