// The reused headless editor of `brenvale make`.
#include "app/shell/MakerSession.hpp"

#include <optional>
#include <span>

#include "app/design/editor/EditorControls.hpp"
#include "app/shell/App.hpp"
#include "app/shell/LogoMaker.hpp"
#include "export/LogoExport.hpp"
#include "gallery/DesignOpener.hpp"
#include "history/EditHistory.hpp"
#include "platform/engine/scene/Engine.hpp"
#include "platform/engine/ui/RawImageView.hpp"
#include "platform/services/media/ImageCodec.hpp"
#include "platform/services/system/AtomicFile.hpp"
#include "platform/services/system/SystemInfo.hpp"
#include "server/AssetServer.hpp"
#include "workspace/Uimanager.hpp"

namespace brenvale {

namespace fs = std::filesystem;

namespace {

// Frames the panels may take to come to rest before the capture (ten seconds of frame time).
constexpr int kMostSettlingFrames = 600;

// Nothing takes the output's name until every byte is written: the data goes to a file made in the
// same folder, and only the commit replaces an earlier picture, so a failed write leaves that
// picture in place.
Result<void> write_file(std::span<const std::uint8_t> bytes, const fs::path& output) {
  // A bare name such as logo.png has an empty parent path, which stands for the current folder.
  fs::path folder = output.parent_path().empty() ? fs::path(".") : output.parent_path();
  std::error_code ec;
  if (!fs::is_directory(folder, ec))
    return Failure{"no folder " + folder.string() + " to write into"};
  AtomicFile file = AtomicFile::create(folder, AtomicFile::Access::Shared);
  if (!file.ok()) return Failure{file.error()};
  if (Result<void> written = file.write_all(bytes); !written) return written;
  if (Result<std::filesystem::path> committed = file.commit_replacing(output.filename().string());
      !committed)
    return Failure{committed.error()};
  return {};
}

// A PNG carries its design (document), as the album's do.
Result<void> write_picture(EncodedImage encoded, const fs::path& output,
                           const std::string& document) {
  if (!encoded) return Failure{"cannot encode the logo: " + encoded.error()};
  if (!LogoMaker::is_jpeg(output))
    *encoded = KeptDesigns::with_design(std::move(*encoded), document);
  return write_file(*encoded, output);
}

}  // namespace

MakerSession::MakerSession(const LogoMaker& maker, int size, bool catalog)
    : maker_(maker), size_(size), catalog_(catalog) {}

MakerSession::~MakerSession() = default;

// Builds the editor once for the session. The order matters: the history is told to keep no file
// before the first frame starts the components, that frame runs before drawing goes off, and the
// controls are made only once the screen fits.
Result<void> MakerSession::start() {
  const ScreenSize screen = LogoMaker::screen_for(size_);
  engine_ =
      std::make_unique<Engine>(EngineOptions{.width = screen.width,
                                             .height = screen.height,
                                             .memory_mb = SystemInfo::memory_mb(),
                                             .data_dir = maker_.folders_.data_dir().string(),
                                             .cache_dir = maker_.folders_.cache_dir().string(),
                                             .locale = maker_.locale_,
                                             .whole_frame_buffer = false});
  Settings settings = maker_.settings_;
  server_ = App::set_up(*engine_, settings, maker_.folders_, maker_.assets_dir_,
                        AppServices::Mode::Headless, App::kEditorScreen,
                        catalog_ ? App::Remote::Fetched : App::Remote::None);
  // Every logo starts from the first design, and the window's design in progress stays as it is.
  if (auto* history = engine_->find_component<EditHistory>(true)) history->keeps_file = false;
  engine_->frame();  // every component starts
  // Only the capture is kept: the frames before it need not draw (at 4096 pixels each one
  // costs a third of a second).
  engine_->set_drawing(false);
  if (Result<void> fitted = maker_.fit_screen(*engine_, size_); !fitted) return fitted;
  controls_ = std::make_unique<EditorControls>(*engine_);
  // Remembered so that reset can put it back after a logo has chosen its own emblem; it is left as
  // it was when there is no main logo.
  if (Uimanager::instance && Uimanager::instance->mainLogo)
    first_emblem_ = Uimanager::instance->mainLogo->texture();
  return {};
}

// Prepares the used editor for the next logo. The first emblem is set again after the history's
// reset, drawing goes off because the last capture turned it on, and a frame is run before the new
// order is composed.
void MakerSession::reset() {
  if (auto* history = engine_->find_component<EditHistory>(true)) history->reset();
  controls_->set_emblem(first_emblem_);
  engine_->set_drawing(false);
  engine_->frame();
}

// started_ has three states: empty before the first order, success, or the fault of the start. The
// first order builds the editor and later ones reset it; a failed start is kept, so each later
// order gets the same fault without another engine being built.
Result<void> MakerSession::make(const LogoOrder& order) {
  if (!started_) {
    started_ = start();
  } else if (*started_) {
    reset();
  }
  if (!*started_) return *started_;
  if (Result<void> opened = maker_.open_design(*engine_, order); !opened) return opened;
  if (Result<void> composed = maker_.compose(*engine_, *controls_, order); !composed)
    return composed;
  // Runs until the controls are at rest; after 600 frames the logo is captured even if they still
  // move.
  for (int i = 0; i < kMostSettlingFrames && controls_->moving(); ++i) engine_->frame();
  return capture(order);
}

Result<void> MakerSession::capture(const LogoOrder& order) {
  engine_->set_drawing(true);
  auto* opener = engine_->find_component<DesignOpener>(true);
  // The design is read before the capture, as a PNG has to carry it; without an opener it is
  // empty.
  const std::string design = opener ? KeptDesigns::to_text(opener->keepsake()) : std::string();
  const auto format = LogoMaker::vector_format(order.output);
  Result<void> made = format ? document(*format, order.output) : raster(order, design);
  // The design file comes after the picture: a failed picture writes none, and a failed design
  // file leaves the picture written.
  if (!made || order.save_design.empty()) return made;
  if (design.empty()) return Failure{"the design could not be written"};
  return write_file({reinterpret_cast<const std::uint8_t*>(design.data()), design.size()},
                    order.save_design);
}

Result<void> MakerSession::raster(const LogoOrder& order, const std::string& design) {
  const bool jpeg = LogoMaker::is_jpeg(order.output);
  // An opaque PNG takes its pixels straight from the drawn frame and moves them into the encoder;
  // the other cases go through a texture.
  if (!order.transparent && !jpeg) {
    std::optional<Texture> pixels = drawn_capture();
    if (!pixels) return Failure{"the capture area could not be captured"};
    return write_picture(ImageCodec::encode_png_rgb(std::move(*pixels)), order.output, design);
  }
  TexturePtr picture = order.transparent ? render_transparent() : screen_capture();
  if (!picture) return Failure{"the capture area could not be captured"};
  return write_picture(jpeg ? ImageCodec::encode_jpeg(*picture, LogoMaker::kJpegQuality)
                            : ImageCodec::encode_png(*picture),
                       order.output, design);
}

Result<void> MakerSession::document(VectorFormat format, const fs::path& output) {
  Node* box = engine_->find("Editor/Box");
  if (!box || !Uimanager::instance) return Failure{"the capture area could not be captured"};
  // Held until the function returns, so that both the frame and the rendering after it happen
  // while it lasts.
  Uimanager::OpaqueForCapture opaque(*Uimanager::instance);
  engine_->frame();  // drawn as a capture is: the text's quads as the picture shows them
  Result<std::string> doc =
      VectorExport::render(*box, Uimanager::RectTransformToScreenSpace(*box), 1, format);
  if (!doc.ok()) return Failure{"cannot make the document: " + doc.error()};
  return write_file(std::span(reinterpret_cast<const std::uint8_t*>(doc->data()), doc->size()),
                    output);
}

TexturePtr MakerSession::screen_capture() {
  Node* box = engine_->find("Editor/Box");
  if (!box || !Uimanager::instance) return nullptr;
  // Only what is saved is drawn, once, into a frame buffer of its size, released after it.
  engine_->keep_only(Uimanager::RectTransformToScreenSpace(*box));
  TexturePtr picture;
  // The callback fills a local of this function, so the capture must arrive during the frame
  // below; picture stays null if none does, which raster reports as a fault.
  Uimanager::instance->capture([&](TexturePtr p) { picture = std::move(p); });
  engine_->frame();
  // An empty area lifts the limit; left in place, it would still hold for the next logo's frames.
  engine_->keep_only({});
  return picture;
}

std::optional<Texture> MakerSession::drawn_capture() {
  Node* box = engine_->find("Editor/Box");
  if (!box || !Uimanager::instance) return std::nullopt;
  const Rect area = Uimanager::RectTransformToScreenSpace(*box);
  engine_->keep_only(area);
  std::optional<Texture> pixels;
  {
    // The pixels are taken before this scope ends, while the frame just drawn is still the opaque
    // one.
    Uimanager::OpaqueForCapture opaque(*Uimanager::instance);
    engine_->frame();  // drawn as SAVE's capture draws it
    pixels = engine_->take_pixels(area);
  }
  engine_->keep_only({});
  return pixels;
}

TexturePtr MakerSession::render_transparent() {
  auto* exports = engine_->find_component<LogoExport>(true);
  if (!exports || !Uimanager::instance) return nullptr;
  exports->scale = 1;  // the screen is sized so that the area is the picture
  Uimanager::OpaqueForCapture opaque(*Uimanager::instance);
  engine_->frame();  // its drawing brings the text's mesh up to date
  return exports->render(true);
}

}  // namespace brenvale
