// The catalog's categories, the built-in pictures, the promotions and the notifications, and
// how each picture's look follows from its category and number.
#include "tools/SampleContent.hpp"

#include <algorithm>
#include <fstream>
#include <system_error>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/services/media/ImageCodec.hpp"
#include "tools/DesignKit.hpp"

namespace brenvale::tools {

namespace fs = std::filesystem;

namespace {

// Font Awesome 4.7 code points.
constexpr char32_t kFire = 0xF06D, kBolt = 0xF0E7, kStar = 0xF005, kShield = 0xF132, kPaw = 0xF1B0,
                   kBomb = 0xF1E2, kRocket = 0xF135, kTrophy = 0xF091, kGamepad = 0xF11B,
                   kDiamond = 0xF219, kCrosshairs = 0xF05B, kFlask = 0xF0C3, kGraduation = 0xF19D,
                   kHeart = 0xF004, kMoon = 0xF186, kMagic = 0xF0D0, kAnchor = 0xF13D,
                   kBug = 0xF188, kRandom = 0xF074, kSnowflake = 0xF2DC;

struct Category {
  const char* name;
  int number;
  bool locked;
  char32_t glyph;
  float hue;
};

// The catalog, in the order of its buttons.
const Category kCategories[] = {
    {"Fire", 8, false, kFire, 0.04f},      {"Bolt", 6, false, kBolt, 0.14f},
    {"Star", 6, false, kStar, 0.11f},      {"Shield", 5, false, kShield, 0.64f},
    {"Wolf", 6, false, kPaw, 0.75f},       {"Bomb", 4, false, kBomb, 0.98f},
    {"Rocket", 6, false, kRocket, 0.45f},  {"Trophy", 5, true, kTrophy, 0.13f},
    {"Gamepad", 8, true, kGamepad, 0.85f}, {"Frost", 4, false, kSnowflake, 0.55f},
};

// The built-in category: glyph and hue of each picture, and of its button's icon.
struct Builtin {
  char32_t glyph;
  float hue;
};
const Builtin kBuiltin[] = {{kCrosshairs, 0.0f}, {kFlask, 0.33f}, {kGraduation, 0.6f},
                            {kHeart, 0.95f},     {kMoon, 0.7f},   {kMagic, 0.8f},
                            {kAnchor, 0.52f},    {kBug, 0.25f}};
const Builtin kBuiltinIcon{kRandom, 0.08f};
const Builtin kAppIcon{kShield, 0.04f};
constexpr int kBuiltinFirstShape = 1;

struct Promotion {
  const char* file;
  const char* link;
  PromoStyle look;
};

struct Notification {
  const char* title;
  const char* text;
  const char* fire_time;
};

const Notification kNotifications[] = {
    {"New emblems are in", "Fresh Fire and Bolt pictures are waiting in the catalog.",
     "2027-01-15 06:30 PM"},
    {"Weekend challenge", "Make a logo for your squad and share it before Sunday.",
     "2027-06-05 10:00 AM"},
    {"Unlock the Trophy set", "Watch a short video to open the Trophy pictures.",
     "2028-03-20 12:15 PM"},
};
constexpr const char* kSmallIcon = "icon_small";
constexpr const char* kLargeIcon = "icon_large";

// Per picture number: hue shift, glyph tilt and how many accents (cycled).
constexpr float kHueShifts[] = {0, 0.035f, -0.035f, 0.07f, -0.02f};
constexpr float kTilts[] = {0, -10, 8, 0, 12, -6};
constexpr int kAccentCounts[] = {0, 3, 0, 5, 1};

BadgeShape shape_of(int n) {
  constexpr BadgeShape kShapes[] = {BadgeShape::Circle, BadgeShape::Rounded, BadgeShape::Diamond};
  return kShapes[n % 3];
}

template <class T, std::size_t N>
const T& cycle(const T (&values)[N], int n) {
  return values[static_cast<std::size_t>(n) % N];
}

// The look of picture n (from 0) of a set with a base hue; every fourth has a steel badge.
EmblemStyle style_of(char32_t glyph, float base_hue, int n, BadgeShape shape) {
  float hue = base_hue + cycle(kHueShifts, n);
  bool steel = n % 4 == 3;
  bool gold_rim = n % 2 == 0;
  EmblemStyle s;
  s.glyph = glyph;
  s.shape = shape;
  s.glyph_size = shape == BadgeShape::Diamond ? 180 : 220;
  s.tilt = cycle(kTilts, n);
  s.badge_top = steel ? hsv(0.6f, 0.12f, 0.42f) : hsv(hue, 0.7f, 0.38f);
  s.badge_bottom = steel ? hsv(0.62f, 0.2f, 0.1f) : hsv(hue + 0.03f, 0.85f, 0.1f);
  s.rim = gold_rim ? hsv(0.12f, 0.55f, 0.98f) : hsv(hue, 0.35f, 1.0f);
  s.glyph_top = hsv(hue + 0.05f, 0.25f, 1.0f);
  s.glyph_bottom = hsv(hue, 0.9f, 0.95f);
  s.outline = n % 3 == 1 ? Color{1, 1, 1, 1} : hsv(hue, 0.9f, 0.12f);
  s.glow = hsv(hue, 0.75f, 1.0f);
  // Stars sit in an arc below the glyph; a diamond's narrow bottom has room for one.
  s.accent = kStar;
  s.accents =
      shape == BadgeShape::Diamond ? std::min(1, cycle(kAccentCounts, n)) : cycle(kAccentCounts, n);
  return s;
}

EmblemStyle category_style(const Category& c, int index, int n) {
  return style_of(c.glyph, c.hue, n, shape_of(index + n));
}

// A category's button icon: its first picture without accents, which a small icon blurs.
EmblemStyle icon_style(EmblemStyle s) {
  s.accents = 0;
  s.tilt = 0;
  return s;
}

std::vector<Promotion> promotions() {
  auto look = [](const char* title, const char* tagline, const char* action, char32_t glyph,
                 float hue) {
    PromoStyle p;
    p.title = title;
    p.tagline = tagline;
    p.action = action;
    p.emblem = style_of(glyph, hue, 0, BadgeShape::Circle);
    p.emblem.accents = 0;
    p.plate_top = hsv(hue, 0.6f, 0.3f);
    p.plate_bottom = hsv(hue + 0.04f, 0.8f, 0.07f);
    p.accent = hsv(hue, 0.7f, 1.0f);
    return p;
  };
  return {
      {"promo1.png", "https://brenvale.example/promo/arena",
       look("BRENVALE ARENA", "Team battles every weekend", "PLAY", kGamepad, 0.58f)},
      {"promo2.png", "https://brenvale.example/promo/skyforge-racers",
       look("SKYFORGE RACERS", "Race the storm, unlock rides", "RACE", kRocket, 0.05f)},
      {"promo3.png", "https://brenvale.example/promo/rune-tactics",
       look("RUNE TACTICS", "Outwit rivals in three minutes", "TRY IT", kMagic, 0.78f)},
  };
}

std::string dump(const nlohmann::ordered_json& document) {
  return document.dump(2) + "\n";
}

}  // namespace

SampleContent::SampleContent(fs::path assets_dir) : dir_(std::move(assets_dir)) {}

std::string SampleContent::write() {
  files_ = 0;
  bytes_ = 0;
  if (std::string e = emblems_.load(); !e.empty()) return e;
  if (std::string e = banners_.load(emblems_); !e.empty()) return e;
  // Only the generated folders go, so a picture dropped from the catalog leaves no file.
  std::error_code ec;
  for (const char* generated : {"server/quenmar", "server/promo", "builtin"}) {
    fs::remove_all(dir_ / generated, ec);
    if (ec) return "cannot clear " + (dir_ / generated).string() + ": " + ec.message();
  }
  for (auto step : {&SampleContent::write_catalog, &SampleContent::write_builtin,
                    &SampleContent::write_promotions, &SampleContent::write_notifications,
                    &SampleContent::write_app_icon})
    if (std::string e = (this->*step)(); !e.empty()) return e;
  return "";
}

std::string SampleContent::write_catalog() {
  nlohmann::ordered_json assets = nlohmann::ordered_json::array();
  int index = 0;
  for (const Category& c : kCategories) {
    assets.push_back({{"Name", c.name}, {"Number", c.number}, {"locked", c.locked}});
    const fs::path folder = fs::path("server/quenmar") / c.name;
    std::string e =
        write_png(folder / "icon.png", emblem(icons_, icon_style(category_style(c, index, 0))));
    for (int i = 1; i <= c.number && e.empty(); ++i) {
      std::string file = std::string(c.name) + std::to_string(i) + ".png";
      e = write_png(folder / file, emblem(pictures_, category_style(c, index, i - 1)));
    }
    if (!e.empty()) return e;
    ++index;
  }
  return write_text("server/catalog.json", dump({{"assets", assets}}));
}

std::string SampleContent::write_builtin() {
  int n = 0;
  for (const Builtin& b : kBuiltin) {
    EmblemStyle style = style_of(b.glyph, b.hue, n, shape_of(kBuiltinFirstShape + n));
    ++n;
    std::string file = "emblem" + std::to_string(n) + ".png";
    if (std::string e = write_png(fs::path("builtin") / file, emblem(pictures_, style)); !e.empty())
      return e;
  }
  EmblemStyle icon =
      icon_style(style_of(kBuiltinIcon.glyph, kBuiltinIcon.hue, 0, BadgeShape::Rounded));
  return write_png("builtin/icon.png", emblem(icons_, icon));
}

std::string SampleContent::write_promotions() {
  nlohmann::ordered_json ads = nlohmann::ordered_json::array();
  for (const Promotion& p : promotions()) {
    // The banner is opaque: it fills its rectangle.
    TexturePtr banner =
        promos_.render_opaque([&](Node& canvas) { banners_.build(canvas, p.look); }, {0, 0, 0, 1});
    if (std::string e = write_png(fs::path("server/promo") / p.file, banner); !e.empty()) return e;
    // Relative to the document: the asset server's port is only known at run time.
    ads.push_back({{"imgurl", std::string("/promo/") + p.file}, {"adsurl", p.link}});
  }
  return write_text("server/promotions.json", dump({{"ads", ads}}));
}

std::string SampleContent::write_notifications() {
  nlohmann::ordered_json notifs = nlohmann::ordered_json::array();
  for (const Notification& n : kNotifications)
    notifs.push_back({{"Title", n.title},
                      {"Text", n.text},
                      {"SmallIcon", kSmallIcon},
                      {"LargeIcon", kLargeIcon},
                      {"FireTime", n.fire_time}});
  return write_text("server/notifications.json", dump({{"NOTIFS", notifs}}));
}

// What a desktop's app menu shows: a plain emblem, bold enough to read at 48 pixels.
std::string SampleContent::write_app_icon() {
  EmblemStyle icon = icon_style(style_of(kAppIcon.glyph, kAppIcon.hue, 0, BadgeShape::Rounded));
  return write_png("desktop/brenvale.png", emblem(app_icons_, icon));
}

TexturePtr SampleContent::emblem(TransparentRender& render, const EmblemStyle& style) const {
  return render.render([&](Node& canvas) { emblems_.build(canvas, style); });
}

std::string SampleContent::write_png(const fs::path& relative, const TexturePtr& picture) {
  EncodedImage png = ImageCodec::encode_png(*picture);
  if (png.bytes.empty()) return relative.string() + ": " + png.error;
  return write_text(relative, std::string(png.bytes.begin(), png.bytes.end()));
}

std::string SampleContent::write_text(const fs::path& relative, const std::string& bytes) {
  const fs::path path = dir_ / relative;
  std::error_code ec;
  fs::create_directories(path.parent_path(), ec);
  if (ec) return "cannot make " + path.parent_path().string() + ": " + ec.message();
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  out.close();
  if (!out) return "cannot write " + path.string();
  ++files_;
  bytes_ += bytes.size();
  return "";
}

}  // namespace brenvale::tools
