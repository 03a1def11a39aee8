// The share sheet: a request (a text, files, an optional completion handler) waits in a
// chooser of desktop targets until the chooser (drawn by the window host) answers it, or
// is answered at once by a set automatic choice (the headless driver). Every request is
// recorded. Completion handlers run on the UI thread, through the UiQueue. UI thread only.
#pragma once

#include <atomic>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/services/system/ProcessLauncher.hpp"

namespace brenvale {

class DebugLog;
class UiQueue;

enum class ShareResult { Shared, NotShared, Unknown };

// The chooser's answers: the three desktop targets, or closing it.
enum class ShareChoice { Clipboard, OpenFile, ShowInFolder, Cancel };

// The target's name that handlers receive ("" for Cancel).
const char* share_target_name(ShareChoice choice);

struct ShareRequest {
  std::string text;
  std::vector<std::string> files;                                            // paths
  std::function<void(ShareResult outcome, std::string target)> on_complete;  // may be empty
};

// What became of one request.
struct ShareRecord {
  std::string text;
  std::vector<std::string> files;     // the files shared (absolute paths)
  std::vector<std::string> missing;   // the files skipped because they did not exist
  std::optional<ShareChoice> choice;  // empty while the chooser is open
  ShareResult outcome = ShareResult::Unknown;
};

class ShareSheet {
 public:
  // Puts text on the desktop's clipboard; false when it cannot.
  using Clipboard = std::function<bool(const std::string& text)>;

  // The queue and the log must outlive the sheet. launch starts xdg-open.
  ShareSheet(UiQueue& ui, DebugLog& log, Clipboard clipboard, LaunchFn launch);
  // Handlers still waiting in the UI queue are not called after this.
  ~ShareSheet();
  ShareSheet(const ShareSheet&) = delete;
  ShareSheet& operator=(const ShareSheet&) = delete;

  // Opens the chooser with request. A missing file is skipped with an error line in the
  // debug log; the text is shared without it.
  void share(ShareRequest request);

  // The oldest request the chooser has not answered, or null; valid until the next share.
  const ShareRecord* pending() const;
  // Answers the oldest pending request; nothing happens when none is pending.
  void choose(ShareChoice choice);
  void cancel() { choose(ShareChoice::Cancel); }

  // The answer given to every later request at once; empty to wait for the chooser.
  void set_automatic_choice(std::optional<ShareChoice> choice) { automatic_ = choice; }

  // Every request, oldest first.
  const std::vector<ShareRecord>& requests() const { return records_; }

 private:
  struct Pending {
    std::size_t record = 0;
    std::function<void(ShareResult, std::string)> on_complete;
  };

  ShareResult carry_out(ShareChoice choice, const ShareRecord& record);
  ShareResult copy_to_clipboard(const ShareRecord& record);
  ShareResult open_each(const std::vector<std::string>& paths);

  UiQueue& ui_;
  DebugLog& log_;
  Clipboard clipboard_;
  LaunchFn launch_;
  std::optional<ShareChoice> automatic_;
  std::vector<ShareRecord> records_;
  std::deque<Pending> pending_;
  std::shared_ptr<std::atomic<bool>> alive_ = std::make_shared<std::atomic<bool>>(true);
};

}  // namespace brenvale
