// Building the chooser and answering the share sheet.
#include "app/design/ShareChooser.hpp"

#include <filesystem>

#include "app/design/Widgets.hpp"
#include "platform/engine/scene/Engine.hpp"
#include "platform/engine/ui/Button.hpp"
#include "platform/engine/ui/TextView.hpp"
#include "platform/services/system/ShareSheet.hpp"

namespace brenvale {

// Builds the whole tree once and leaves it hidden; from then on on_update() only switches it on
// and off and renames the summary.
void ShareChooser::on_create() {
  Node& dim = node().create_child("Share");
  dim.rect().stretch();
  Widgets::panel(dim, {0, 0, 0, 0.6f}, {0, 0, 0, 0.75f}, 0);
  Node& sheet = dim.create_child("Sheet");
  // Anchor and pivot are both at the bottom centre, so the sheet stands 20 units above the
  // screen's lower edge whatever the height. Positions inside it count from its centre, 210 units
  // above its own bottom.
  sheet.rect().place({0.5f, 0}, {0, 20}, {440, 420}, {0.5f, 0});
  Widgets::panel(sheet, {0.17f, 0.16f, 0.27f, 1}, {0.10f, 0.10f, 0.17f, 1}, 24);
  Widgets::text(sheet, "Title", "Share", 32, {0, 170}, {400, 50});
  summary_ = &Widgets::text(sheet, "Summary", "", 18, {0, 120}, {400, 40});
  add_target(sheet, "Clipboard", "COPY TO CLIPBOARD", 50, ShareChoice::Clipboard);
  add_target(sheet, "Open", "OPEN", -25, ShareChoice::OpenFile);
  add_target(sheet, "Folder", "SHOW IN FOLDER", -100, ShareChoice::ShowInFolder);
  add_target(sheet, "Cancel", "CANCEL", -175, ShareChoice::Cancel);
  // This component sits on the parent node, not on the dimmed one, so hiding the chooser doesn't
  // switch off the update that has to show it again.
  dim.set_active(false);
  sheet_ = &dim;
  // As on a phone, the back key closes an open chooser and goes no further.
  engine()->add_back_filter([self = Handle<ShareChooser>(this), engine = engine()] {
    auto* share = self ? engine->service<ShareSheet>() : nullptr;
    // Returning false passes the key on to whatever else handles it, so it is taken only while a
    // share waits. The handle covers a chooser that is gone while the engine still holds the
    // filter.
    if (!share || !share->pending()) return false;
    share->choose(ShareChoice::Cancel);
    return true;
  });
}

void ShareChooser::add_target(Node& sheet, const char* name, const char* label, float y,
                              ShareChoice choice) {
  Node& b = Widgets::button(sheet, name, label, {0, y}, {360, 58});
  b.get_component<Button>()->bind(name, [this, choice] {
    // The service is looked up at the tap, so the buttons can be built before it exists. Nothing
    // is hidden here: the next update does that once no share is pending.
    if (auto* share = engine()->service<ShareSheet>()) share->choose(choice);
  });
}

void ShareChooser::on_update() {
  auto* share = engine()->service<ShareSheet>();
  const ShareRecord* pending = share ? share->pending() : nullptr;
  if (!sheet_) return;
  sheet_->set_active(pending != nullptr);
  if (!pending) return;
  // Only the first file is named, without its folders: "/out/logo.png" shows as "logo.png", even
  // if more files follow it.
  std::string what = pending->files.empty()
                         ? std::string("text only")
                         : std::filesystem::path(pending->files.front()).filename().string();
  summary_->set_text(what);
}

}  // namespace brenvale
