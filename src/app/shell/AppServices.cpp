// Making the services and wiring them into the frame loop.
#include "app/shell/AppServices.hpp"

#include <memory>

#include "app/shell/Folders.hpp"
#include "app/shell/Settings.hpp"
#include "platform/core/WallClock.hpp"
#include "platform/engine/gesture/GestureHost.hpp"
#include "platform/engine/scene/Engine.hpp"
#include "platform/services/adsdk/AppOpenAdService.hpp"
#include "platform/services/adsdk/SimulatedAdNetwork.hpp"
#include "platform/services/data/Preferences.hpp"
#include "platform/services/media/BackgroundPictureLoader.hpp"
#include "platform/services/media/ImageFileLoader.hpp"
#include "platform/services/net/HttpClient.hpp"
#include "platform/services/notify/FreedesktopNotifier.hpp"
#include "platform/services/notify/LocalNotificationService.hpp"
#include "platform/services/system/DesktopAndroidBridge.hpp"
#include "platform/services/system/DesktopClipboard.hpp"
#include "platform/services/system/DesktopFileManager.hpp"
#include "platform/services/system/DesktopTrash.hpp"
#include "platform/services/system/GallerySaver.hpp"
#include "platform/services/system/KeptDesigns.hpp"
#include "platform/services/system/LinkOpener.hpp"
#include "platform/services/system/ProcessLauncher.hpp"
#include "platform/services/system/ScreenCapture.hpp"
#include "platform/services/system/ShareSheet.hpp"
#include "platform/services/system/SystemBar.hpp"

namespace brenvale {

namespace {

// Creates the app's services, registers them with the engine and ties those that need it to the
// frame loop. A service is provided for lookup by type; some also get a poller that drives them,
// or a pending entry that reports their unfinished work under a name. install runs the groups in
// turn: gestures, media, desktop system, then network, adverts and notifications. Services are
// shared pointers, and several are handed to one another while being built, so the order inside a
// group matters.
AdNetworkBehavior ad_behavior(const Settings& s, AppServices::Mode mode) {
  AdNetworkBehavior b;
  // The setting is a number but the network takes a yes or no: 0 means no adverts, any value above
  // 0 means they fill.
  b.fill = s.ads_fill > 0;
  b.load_delay_seconds = s.ads_load_delay_seconds;
  b.fail_to_show = s.ads_fail_to_show;
  b.rewarded_watched_to_end = s.ads_rewarded_watched_to_end;
  b.fullscreen_seconds = s.ads_full_screen_seconds;
  // True in the window alone; a headless run gets false.
  b.close_with_button = mode == AppServices::Mode::Window;
  return b;
}

// The picture loader is built on the same ImageFileLoader that is provided as a service, so both
// go through one object.
void install_media(Engine& engine, const Folders& folders) {
  DebugLog& log = engine.log();
  auto files = std::make_shared<ImageFileLoader>(log);
  engine.provide(files);
  auto pictures = std::make_shared<BackgroundPictureLoader>(files);
  engine.provide(pictures);
  engine.add_pending<BackgroundPictureLoader>(pictures, "pictures",
                                              &BackgroundPictureLoader::pending);
  auto saver = std::make_shared<GallerySaver>(folders.pictures_dir(), engine.ui_queue(), log);
  // One KeptDesigns object is shared by the gallery saver, the screen capture and the service
  // lookup; separate ones would not share what they hold.
  auto kept = std::make_shared<KeptDesigns>(folders.data_dir());
  saver->keep_designs(kept);
  engine.provide(kept);
  engine.provide(saver);
  // With no trash folder the service is not registered at all, so code that looks it up must allow
  // for its absence.
  if (!folders.trash_dir().empty())
    engine.provide(std::make_shared<DesktopTrash>(folders.trash_dir()));
  engine.add_pending<GallerySaver>(saver, "saves", &GallerySaver::pending);
  // The pixel reader refers to the engine by reference, so the capture service must not call it
  // once the engine is gone.
  auto captures =
      std::make_shared<ScreenCapture>(engine.tasks(), engine.ui_queue(), log, folders.data_dir(),
                                      [&engine](Rect r) { return engine.read_pixels(r); });
  captures->keep_designs(kept);
  engine.provide(captures);
  engine.add_pending<ScreenCapture>(captures, "captures", &ScreenCapture::pending);
}

void install_system(Engine& engine, const Folders& folders) {
  DebugLog& log = engine.log();
  // One launcher starts programs for the link opener, the clipboard and the share sheet, and the
  // poller registered here drives it.
  auto launcher = std::make_shared<ProcessLauncher>();
  engine.provide(launcher);
  engine.add_poller<ProcessLauncher>(launcher, [](ProcessLauncher& l) { l.poll(); });
  engine.provide(std::make_shared<LinkOpener>(log, launcher->as_function()));
  // The clipboard and the file manager are not provided as services; the share sheet's callbacks
  // hold them by shared pointer, which keeps them alive after this function returns.
  auto clipboard = std::make_shared<DesktopClipboard>(*launcher, log);
  auto files = std::make_shared<DesktopFileManager>(engine.ui_queue(), log);
  // The driver shows the chooser as the window does: scripts tap its targets.
  ShareSheet::Targets targets{
      .clipboard =
          [clipboard](ClipboardContent content, const std::function<void(bool)>& done) {
            clipboard->copy(std::move(content), done);
          },
      .launch = launcher->as_function(),
      .show_items =
          [files](const std::vector<std::string>& paths, std::function<void(bool)> done) {
            files->show_items(paths, std::move(done));
          },
      .handoff_dir = folders.data_dir() / "Shared"};
  engine.provide(std::make_shared<ShareSheet>(engine.ui_queue(), log, std::move(targets)));
  // Registered under the interface type, so lookups ask for AndroidBridge and need not know the
  // desktop class.
  engine.provide<AndroidBridge>(std::make_shared<DesktopAndroidBridge>());
  engine.provide(std::make_shared<SystemBar>());
}

void install_remote(Engine& engine, const Settings& settings, const Folders& folders,
                    AppServices::Mode mode, std::function<double()> host_seconds) {
  DebugLog& log = engine.log();
  auto http = std::make_shared<HttpClient>();
  engine.provide(http);
  engine.add_poller<HttpClient>(http, [](HttpClient& h) { h.poll(); });
  engine.add_pending<HttpClient>(http, "transfers", &HttpClient::pending);
  auto prefs = std::make_shared<Preferences>((folders.data_dir() / "preferences.sqlite").string());
  // Opening the preferences may leave a recovery note, an error, both or neither; what there is
  // goes to the log, and the start carries on.
  for (const std::string& line : {prefs->recovery(), prefs->error()})
    if (!line.empty()) log.error(line);
  engine.provide(prefs);

  auto ads = std::make_shared<SimulatedAdNetwork>(ad_behavior(settings, mode));
  // The same network is registered twice, as the AdSdk interface and as its concrete class, so
  // either lookup reaches one object.
  engine.provide<AdSdk>(ads);
  engine.provide(ads);
  engine.provide(std::make_shared<AppOpenAdService>(*ads, settings.ad_unit_app_open));
  // Time comes from the caller's function: App::set_up passes the steady clock for the window and
  // frame count times a fixed step for a headless run, so there adverts advance with frames, not
  // real time.
  engine.add_poller<SimulatedAdNetwork>(
      ads,
      [host_seconds = std::move(host_seconds)](SimulatedAdNetwork& a) { a.poll(host_seconds()); });

  // The notification poller below looks this clock up on every call and uses it unchecked, so it
  // must stay registered.
  engine.provide(std::make_shared<WallClock>());
  auto notifier = std::make_shared<FreedesktopNotifier>(log);
  // The delivery callback holds a plain pointer to the notifier, which does not keep it alive;
  // providing the notifier to the engine does.
  auto notes = std::make_shared<LocalNotificationService>(
      (folders.data_dir() / "notifications.sqlite").string(), log,
      [n = notifier.get()](const DeliveredNotification& d) { n->notify(d); });
  engine.provide(notifier);
  engine.provide<NotificationService>(notes);
  engine.provide(notes);
  engine.add_poller<LocalNotificationService>(notes, [&engine](LocalNotificationService& n) {
    n.poll(engine.service<WallClock>()->now());
  });
}

}  // namespace

// Must run before the first screen loads, as App::set_up does, because screens look services up
// while they build: the editor's box asks for ImageFileLoader to load its logo.
void AppServices::install(Engine& engine, const Settings& settings, const Folders& folders,
                          Mode mode, std::function<double()> host_seconds) {
  GestureHost::install(engine);
  install_media(engine, folders);
  install_system(engine, folders);
  install_remote(engine, settings, folders, mode, std::move(host_seconds));
}

}  // namespace brenvale
