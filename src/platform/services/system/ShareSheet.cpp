// Desktop targets. The clipboard gets the first file's picture as PNG (a share without a
// file, its text); "open" and "show in folder" hand each file, or its folder, to the viewer
// or the file manager. Whether the person then saw it cannot be known, so those report
// Unknown; the clipboard reports Shared once its helper owns the picture.
#include "platform/services/system/ShareSheet.hpp"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/core/DebugLog.hpp"
#include "platform/core/UiQueue.hpp"
#include "platform/services/media/ImageCodec.hpp"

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

std::span<const std::uint8_t> as_bytes(const std::string& s) {
  return {reinterpret_cast<const std::uint8_t*>(s.data()), s.size()};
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

ShareSheet::ShareSheet(UiQueue& ui, DebugLog& log, Targets targets)
    : ui_(ui), log_(log), targets_(std::move(targets)), handoff_(targets_.handoff_dir) {}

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
  // Copied now, while the chooser is open: the caller's clean-up may come before the choice.
  record.handed_over = request.temporary_files ? hand_over(record.files) : record.files;
  records_.push_back(std::move(record));
  pending_.push_back({records_.size() - 1, std::move(request.on_complete)});
  if (automatic_) choose(*automatic_);
}

std::vector<std::string> ShareSheet::hand_over(const std::vector<std::string>& files) {
  if (files.empty()) return {};
  Result<std::vector<std::string>> copies = handoff_.hand_off(files);
  if (copies) return std::move(*copies);
  log_.error("share: " + copies.error() + "; sharing the files themselves");
  return files;
}

const ShareRecord* ShareSheet::pending() const {
  return pending_.empty() ? nullptr : &records_[pending_.front().record];
}

void ShareSheet::choose(ShareChoice choice) {
  if (pending_.empty()) return;
  Pending answered = std::move(pending_.front());
  pending_.pop_front();
  const std::size_t index = answered.record;
  records_[index].choice = choice;
  ++working_;
  // Records are found by index: a later share may move them while a target works.
  Finish finish = [this, alive = alive_, index, handler = std::move(answered.on_complete),
                   choice](ShareResult outcome) {
    if (!*alive) return;
    --working_;
    records_[index].outcome = outcome;
    records_[index].answered = true;
    if (!handler) return;
    ui_.post([alive, handler, outcome, target = std::string(share_target_name(choice))] {
      if (*alive) handler(outcome, target);
    });
  };
  carry_out(choice, records_[index], std::move(finish));
}

void ShareSheet::carry_out(ShareChoice choice, const ShareRecord& record, Finish finish) {
  switch (choice) {
    case ShareChoice::Clipboard:
      copy_to_clipboard(record, std::move(finish));
      return;
    case ShareChoice::OpenFile:
      finish(open_each(record.handed_over));
      return;
    case ShareChoice::ShowInFolder:
      show_in_folder(record.handed_over, std::move(finish));
      return;
    case ShareChoice::Cancel:
      finish(ShareResult::NotShared);
      return;
  }
}

void ShareSheet::copy_to_clipboard(const ShareRecord& record, Finish finish) {
  std::optional<ClipboardContent> content = clipboard_content(record);
  if (!content || !targets_.clipboard) {
    if (content) log_.error("share: no clipboard to copy to");
    finish(ShareResult::NotShared);
    return;
  }
  targets_.clipboard(std::move(*content), [finish = std::move(finish)](bool copied) {
    finish(copied ? ShareResult::Shared : ShareResult::NotShared);
  });
}

std::optional<ClipboardContent> ShareSheet::clipboard_content(const ShareRecord& record) {
  if (record.handed_over.empty()) {
    if (record.text.empty()) return std::nullopt;
    return ClipboardContent{DesktopClipboard::kText, record.text};
  }
  const std::string& file = record.handed_over.front();
  std::ifstream in(file, std::ios::binary);
  std::string bytes{std::istreambuf_iterator<char>(in), {}};
  if (!in.good() && !in.eof()) {
    log_.error("share: cannot read " + file + " to copy it");
    return std::nullopt;
  }
  if (ImageCodec::is_png(as_bytes(bytes))) return ClipboardContent{"image/png", std::move(bytes)};
  // A paste asks for PNG: a JPEG from the album is converted.
  DecodedImage picture = ImageCodec::decode(as_bytes(bytes));
  EncodedImage png = picture ? ImageCodec::encode_png(**picture) : Failure{picture.error()};
  if (!png) {
    log_.error("share: " + file + " is not a picture to copy: " + png.error());
    return std::nullopt;
  }
  return ClipboardContent{"image/png", std::string(png->begin(), png->end())};
}

void ShareSheet::show_in_folder(const std::vector<std::string>& paths, Finish finish) {
  if (paths.empty() || !targets_.show_items) {
    finish(open_each(folders_of(paths)));
    return;
  }
  targets_.show_items(paths, [this, alive = alive_, paths, finish = std::move(finish)](bool shown) {
    if (!*alive) return;
    finish(shown ? ShareResult::Unknown : open_each(folders_of(paths)));
  });
}

ShareResult ShareSheet::open_each(const std::vector<std::string>& paths) {
  bool any = false;
  for (const auto& path : paths) {
    Result<void> result =
        targets_.launch ? targets_.launch({"xdg-open", path}) : Failure{"no program launcher"};
    if (!result) log_.error("share: could not open " + path + ": " + result.error());
    any = any || result.ok();
  }
  return any ? ShareResult::Unknown : ShareResult::NotShared;
}

}  // namespace brenvale
