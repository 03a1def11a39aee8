// The share sheet: a request (a text, files, an optional completion handler) waits in a
// chooser of desktop targets until the chooser (drawn in the window and in the driver)
// answers it, or is answered at once by a set automatic choice (tests). A request is
// answered, and its handler runs, only once the target has what it needs: the clipboard
// helper has taken the picture, the viewer or file manager has been handed a file that
// outlives the share. Every request is recorded. Handlers run on the UI thread, through the
// UiQueue. UI thread only.
#pragma once

#include <atomic>
#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/services/system/DesktopClipboard.hpp"
#include "platform/services/system/ProcessLauncher.hpp"
#include "platform/services/system/ShareHandoff.hpp"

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
  // The caller deletes the files once the share is answered: OPEN and SHOW IN FOLDER are
  // then handed copies of their own (ShareHandoff), which outlive it.
  bool temporary_files = false;
};

// What became of one request.
struct ShareRecord {
  std::string text;
  std::vector<std::string> files;    // the files shared (absolute paths)
  std::vector<std::string> missing;  // the files skipped because they did not exist
  // What the targets are given: copies of temporary files made when the request came (or the
  // files themselves when they could not be copied), otherwise the files.
  std::vector<std::string> handed_over;
  std::optional<ShareChoice> choice;  // empty while the chooser is open
  bool answered = false;              // the target has what it needs; the handler is queued
  ShareResult outcome = ShareResult::Unknown;
};

class ShareSheet {
 public:
  // Puts content on the desktop's clipboard; done (UI thread) once it holds it or cannot.
  using Clipboard =
      std::function<void(ClipboardContent content, std::function<void(bool copied)> done)>;
  // Shows files selected in the file manager; done (UI thread) hears whether one did.
  using ShowItems =
      std::function<void(std::vector<std::string> paths, std::function<void(bool shown)> done)>;

  struct Targets {
    Clipboard clipboard;                // empty: copying fails
    LaunchFn launch;                    // starts xdg-open
    ShowItems show_items;               // empty: SHOW IN FOLDER opens the folder
    std::filesystem::path handoff_dir;  // where copies of temporary files are handed over
  };

  // The queue and the log must outlive the sheet.
  ShareSheet(UiQueue& ui, DebugLog& log, Targets targets);
  // Handlers still waiting, in the UI queue or on a target, are not called after this.
  ~ShareSheet();
  ShareSheet(const ShareSheet&) = delete;
  ShareSheet& operator=(const ShareSheet&) = delete;

  // Opens the chooser with request. A missing file is skipped with an error line in the
  // debug log; the text is shared without it.
  void share(ShareRequest request);

  // The oldest request the chooser has not answered, or null; valid until the next share.
  const ShareRecord* pending() const;
  // Answers the oldest pending request with a target, which completes the share once it has
  // what it needs (at once, or in a later frame); nothing happens when none is pending.
  //  - Clipboard: the first file as a PNG picture (a JPEG is converted), else the text.
  //  - OpenFile: each file handed to xdg-open.
  //  - ShowInFolder: the files shown selected by the file manager, else each folder opened.
  void choose(ShareChoice choice);
  void cancel() { choose(ShareChoice::Cancel); }

  // The answer given to every later request at once; empty to wait for the chooser.
  void set_automatic_choice(std::optional<ShareChoice> choice) { automatic_ = choice; }

  // Every request, oldest first.
  const std::vector<ShareRecord>& requests() const { return records_; }
  // Targets chosen that do not yet have what they need (a helper still reading, a file
  // manager not yet answered): a script that waits for things to settle waits for these.
  std::size_t working() const { return working_; }

 private:
  using Handler = std::function<void(ShareResult, std::string)>;
  using Finish = std::function<void(ShareResult)>;
  struct Pending {
    std::size_t record = 0;
    Handler on_complete;
  };

  void carry_out(ShareChoice choice, const ShareRecord& record, Finish finish);
  void copy_to_clipboard(const ShareRecord& record, Finish finish);
  void show_in_folder(const std::vector<std::string>& paths, Finish finish);
  ShareResult open_each(const std::vector<std::string>& paths);
  std::vector<std::string> hand_over(const std::vector<std::string>& files);
  std::optional<ClipboardContent> clipboard_content(const ShareRecord& record);

  UiQueue& ui_;
  DebugLog& log_;
  Targets targets_;
  ShareHandoff handoff_;
  std::optional<ShareChoice> automatic_;
  std::vector<ShareRecord> records_;
  std::deque<Pending> pending_;
  std::size_t working_ = 0;
  std::shared_ptr<std::atomic<bool>> alive_ = std::make_shared<std::atomic<bool>>(true);
};

}  // namespace brenvale
