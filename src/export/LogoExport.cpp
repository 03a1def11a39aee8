// Off-screen pictures of the capture area, handed to the gallery.
#include "export/LogoExport.hpp"

#include <cctype>
#include <cmath>
#include <limits>

#include "platform/engine/scene/Engine.hpp"
#include "platform/services/system/GallerySaver.hpp"
#include "screens/AnimationManager.hpp"
#include "workspace/DumpFields.hpp"
#include "workspace/Uimanager.hpp"

namespace brenvale {

namespace {
constexpr const char* kAlbum = "A Brenvale";
}  // namespace

// May be null when neither is there, so each caller checks before using it.
Uimanager* LogoExport::workspace() const {
  return ui ? ui.get() : Uimanager::instance.get();
}

std::string LogoExport::large_name() const {
  return "Logo " + std::to_string(scale) + "x.jpg";
}

void LogoExport::export_large() {
  start({large_name(), false});
}

void LogoExport::export_transparent() {
  start({kTransparentName, true});
}

void LogoExport::export_side(int side, const std::string& use, bool transparent) {
  // Refused before an order is made: store reads a side of 0 as "no side given" and would draw at
  // `scale` instead.
  if (std::string fault = side_fault(side); !fault.empty()) {
    log().error("export: " + fault);
    not_saved(fault);
    return;
  }
  start({side_name(side, use, transparent), transparent, side});
}

std::string LogoExport::export_typed(std::string_view text, bool transparent) {
  // Text that is a side goes through export_side, so it gets the same name and order as a preset
  // one. A refusal is returned to the caller and does not reach the panel flow's notice.
  SideEntry typed = read_side(text);
  if (typed.side) {
    export_side(*typed.side, "", transparent);
    return {};
  }
  log().log("export: refused the size \"" + std::string(text) + "\": " + typed.fault);
  std::string why = typed.fault;
  // read_side gives a fault whenever it gives no side, so there is a first letter to raise. The
  // cast matters because toupper is undefined for negative char values.
  why[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(why[0])));
  return why;
}

void LogoExport::export_vector(VectorFormat format) {
  start({std::string("Logo.") + VectorExport::extension(format), false, 0, format});
}

// An empty use leaves no double space: 256 with "Twitch" gives "Logo Twitch 256.jpg", 1000 with no
// use gives "Logo 1000.jpg".
std::string LogoExport::side_name(int side, const std::string& use, bool transparent) {
  return "Logo " + (use.empty() ? "" : use + " ") + std::to_string(side) +
         (transparent ? ".png" : ".jpg");
}

std::string LogoExport::side_fault(int side) {
  // Both ends are allowed: 16 and 8192 pass, 15 and 8193 do not.
  if (side >= kSmallestSide && side <= kLargestSide) return {};
  return "a size of " + std::to_string(side) + " pixels is outside " +
         std::to_string(kSmallestSide) + " to " + std::to_string(kLargestSide);
}

SideEntry LogoExport::read_side(std::string_view text) {
  // Only outer spaces are trimmed: in "  512 " first is 2 and last is 4, which leaves "512". Empty
  // or blank text leaves no digits and is refused below.
  const auto first = text.find_first_not_of(' ');
  const auto last = text.find_last_not_of(' ');
  const std::string_view digits =
      first == std::string_view::npos ? std::string_view{} : text.substr(first, last - first + 1);
  // Seven digits are already far beyond the largest side: no overflow to fear.
  const bool number = !digits.empty() && digits.size() <= 7 &&
                      digits.find_first_not_of("0123456789") == std::string_view::npos;
  // A sign, a point, a tab or an inner space ends here, and so do eight digits or more, even with
  // leading zeros.
  if (!number)
    return {std::nullopt, "type a size in pixels, a whole number from " +
                              std::to_string(kSmallestSide) + " to " +
                              std::to_string(kLargestSide)};
  // At most 9999999, which fits an int. A number such as 9000 gets the range fault, which names
  // it, not the general request for a size.
  const int side = std::stoi(std::string(digits));
  if (std::string fault = side_fault(side); !fault.empty()) return {std::nullopt, fault};
  return {side, {}};
}

float LogoExport::scale_for(float width, int side) {
  // The off-screen picture is floor(width * scale) pixels wide: the float nearest side / width
  // may fall a hair short of it.
  float scale = static_cast<float>(side) / width;
  // For a side of 512, a product of 511.99997 would floor to 511 and lose a column. Each step to
  // the next float moves the product by about a thousandth of a pixel at most, so few steps are
  // needed; the limit of 64 ends the loop for a width no scale can fit.
  const float target = static_cast<float>(side);
  for (int i = 0; i < 64 && std::floor(width * scale) < target; ++i)
    scale = std::nextafter(scale, std::numeric_limits<float>::infinity());
  for (int i = 0; i < 64 && std::floor(width * scale) > target; ++i)
    scale = std::nextafter(scale, 0.0f);
  return scale;
}

void LogoExport::start(Order order) {
  // Save comes before the task starts, so for an order that gets this far the flow hears it ahead
  // of Saved or not_saved.
  if (AnimationManager* flow = AnimationManager::instance.get()) flow->Save();
  start_task(export_picture(std::move(order)));
}

// The order is taken by value because the coroutine goes on after start has returned; a reference
// would dangle after the wait.
FrameTask LogoExport::export_picture(Order order) {
  Uimanager* u = workspace();
  if (!u) {
    log().error("export: no editor workspace to export");
    not_saved("there is no logo to export");
    co_return;
  }
  // Held across the wait, so that both the frame's drawing and the off-screen one in store see the
  // text opaque, then released before any notice is given.
  Uimanager::OpaqueForCapture opaque(*u);
  // The frame's drawing brings the text's mesh up to date first.
  co_await EndOfFrame{};
  std::string fault = store(order);
  opaque.release();
  if (!fault.empty()) not_saved(fault);
}

std::string LogoExport::store(const Order& order) {
  // The gallery may answer after this component is gone; the handle is then empty and the answer
  // is dropped.
  GallerySaver::Handler handler = [self = Handle<LogoExport>(this)](bool success,
                                                                    const std::string& path,
                                                                    const std::string& why) {
    if (self) self->stored(success, path, why);
  };
  GallerySaver* gallery = engine()->service<GallerySaver>();
  auto no_gallery = [&] {
    log().error("export: no gallery service");
    return std::string("there is no gallery to save into");
  };
  SaveAnswer answer;
  // A vector format decides first, then a side other than 0, then `scale`. Drawing comes before
  // the gallery check, so a picture that cannot be drawn is the fault reported even when there is
  // no gallery.
  if (order.vector) {
    Result<std::string> doc = render_vector(*order.vector);
    if (!doc.ok()) return "the document could not be made";
    if (!gallery) return no_gallery();
    answer = gallery->save_document(std::move(*doc), kAlbum, order.name, std::move(handler));
  } else {
    TexturePtr picture =
        order.side ? render_side(order.side, order.transparent) : render(order.transparent);
    if (!picture) return "the picture could not be drawn";
    if (!gallery) return no_gallery();
    answer = gallery->save(picture, kAlbum, order.name, std::move(handler));
  }
  log().log("export: " + order.name + ", permission " + permission_state_name(answer.state));
  // With permission granted, the outcome is left to the handler, which calls stored. Otherwise the
  // answer's reason goes back to export_picture, which gives a notice unless it is empty.
  return answer.state == PermissionState::Granted ? std::string() : answer.why;
}

TexturePtr LogoExport::render(bool transparent) {
  // scale is a public field that can be set to anything, so it is checked at each drawing.
  if (scale < 1 || scale > kMaxScale) {
    log().error("export: a scale of " + std::to_string(scale) + " is outside 1 to " +
                std::to_string(kMaxScale));
    return nullptr;
  }
  return render_at(static_cast<float>(scale), transparent);
}

TexturePtr LogoExport::render_side(int side, bool transparent) {
  Uimanager* u = workspace();
  if (!u || !u->box) return nullptr;
  if (std::string fault = side_fault(side); !fault.empty()) {
    log().error("export: " + fault);
    return nullptr;
  }
  const Rect area = Uimanager::RectTransformToScreenSpace(*u->box);
  // Only the width sets the scale: an area 600 pixels wide and a side of 1200 give 2. The height
  // follows from the area's own shape.
  return render_at(scale_for(area.width, side), transparent);
}

TexturePtr LogoExport::render_at(float at, bool transparent) {
  Uimanager* u = workspace();
  if (!u || !u->box) return nullptr;
  Engine::OffscreenRender how{Uimanager::RectTransformToScreenSpace(*u->box), at, transparent};
  TexturePtr picture = engine()->render_offscreen(*u->box, how);
  // The area and scale are logged because an empty or oddly sized capture area shows up in these
  // numbers.
  if (!picture)
    log().error("export: the capture area is " + std::to_string(how.area.width) + " x " +
                std::to_string(how.area.height) + " pixels at " + std::to_string(at) +
                " times, not a picture; nothing is stored");
  return picture;
}

Result<std::string> LogoExport::render_vector(VectorFormat format) {
  Uimanager* u = workspace();
  if (!u || !u->box) return Failure{"there is no capture area"};
  Result<std::string> doc = VectorExport::render(
      *u->box, Uimanager::RectTransformToScreenSpace(*u->box), static_cast<float>(scale), format);
  // The detailed error is logged here, since store passes on only a general sentence for the
  // notice.
  if (!doc.ok())
    log().error("export: the " + std::string(VectorExport::extension(format)) +
                " document could not be made: " + doc.error());
  return doc;
}

// The end of a save the gallery accepted: one call tells the flow either the path or the reason.
void LogoExport::stored(bool success, const std::string& path, const std::string& why) {
  if (!success) {
    // The gallery has logged the details; a failure is never shown as saved.
    not_saved(why);
    return;
  }
  log().log("export: stored " + path);
  if (AnimationManager* flow = AnimationManager::instance.get()) flow->Saved(path);
}

void LogoExport::not_saved(const std::string& why) {
  // Without a panel flow there is no notice, and nothing is logged here; callers log what they
  // need themselves.
  if (AnimationManager* flow = AnimationManager::instance.get()) flow->not_saved(why);
}

void LogoExport::dump(nlohmann::json& out) const {
  DumpFields(out).field("ui", ui).field("scale", scale).field("large_name", large_name());
}

}  // namespace brenvale
