// Desktop targets: the clipboard gets the text and the files' paths, one per line; "open"
// and "show in folder" hand each file, or each file's folder, to xdg-open. Whether the
// viewer or file manager then showed it cannot be known, so those report Unknown.
#include "platform/services/system/ShareSheet.hpp"

#include <algorithm>
#include <filesystem>

#include "platform/core/DebugLog.hpp"
#include "platform/core/UiQueue.hpp"

namespace brenvale {

namespace {

// The files' folders, each once, in the order of the files.
std::vector<std::string> folders_of(const std::vector<std::string>& files) {
  std::vector<std::string> folders;
  for (const auto& file : files) {
    auto folder = std::filesystem::path(file).parent_path().string();
    if (std::find(folders.begin(), folders.end(), folder) == folders.end()) {
      folders.push_back(folder);
    }
  }
  return folders;
}

}  // namespace

const char* share_target_name(ShareChoice choice) {
  switch (choice) {
    case ShareChoice::Clipboard:
      return "Copy to clipboard";
    case ShareChoice::OpenFile:
      return "Open";
    case ShareChoice::ShowInFolder:
      return "Show in folder";
    case ShareChoice::Cancel:
      return "";
  }
  return "";
}

ShareSheet::ShareSheet(UiQueue& ui, DebugLog& log, Clipboard clipboard, LaunchFn launch)
    : ui_(ui), log_(log), clipboard_(std::move(clipboard)), launch_(std::move(launch)) {}

ShareSheet::~ShareSheet() {
  alive_->store(false);
}

void ShareSheet::share(ShareRequest request) {
  ShareRecord record;
  record.text = std::move(request.text);
  for (const auto& file : request.files) {
    std::error_code ec;
    if (std::filesystem::is_regular_file(file, ec)) {
      // Absolute, so that no path can reach xdg-open looking like an option.
      record.files.push_back(std::filesystem::absolute(file, ec).string());
    } else {
      log_.error("share: file not found, sharing without it: " + file);
      record.missing.push_back(file);
    }
  }
  records_.push_back(std::move(record));
  pending_.push_back({records_.size() - 1, std::move(request.on_complete)});
  if (automatic_) choose(*automatic_);
}

const ShareRecord* ShareSheet::pending() const {
  return pending_.empty() ? nullptr : &records_[pending_.front().record];
}

void ShareSheet::choose(ShareChoice choice) {
  if (pending_.empty()) return;
  Pending answered = std::move(pending_.front());
  pending_.pop_front();
  ShareRecord& record = records_[answered.record];
  record.choice = choice;
  record.outcome = carry_out(choice, record);
  if (!answered.on_complete) return;
  ui_.post([alive = alive_, handler = std::move(answered.on_complete), outcome = record.outcome,
            target = std::string(share_target_name(choice))] {
    if (*alive) handler(outcome, target);
  });
}

ShareResult ShareSheet::carry_out(ShareChoice choice, const ShareRecord& record) {
  switch (choice) {
    case ShareChoice::Clipboard:
      return copy_to_clipboard(record);
    case ShareChoice::OpenFile:
      return open_each(record.files);
    case ShareChoice::ShowInFolder:
      return open_each(folders_of(record.files));
    case ShareChoice::Cancel:
      return ShareResult::NotShared;
  }
  return ShareResult::NotShared;
}

ShareResult ShareSheet::copy_to_clipboard(const ShareRecord& record) {
  std::string text = record.text;
  for (const auto& file : record.files) text += (text.empty() ? "" : "\n") + file;
  if (text.empty() || !clipboard_ || !clipboard_(text)) return ShareResult::NotShared;
  return ShareResult::Shared;
}

ShareResult ShareSheet::open_each(const std::vector<std::string>& paths) {
  bool any = false;
  for (const auto& path : paths) {
    LaunchResult result = launch_({"xdg-open", path});
    if (!result.ok) log_.error("share: could not open " + path + ": " + result.error);
    any = any || result.ok;
  }
  return any ? ShareResult::Unknown : ShareResult::NotShared;
}

}  // namespace brenvale
