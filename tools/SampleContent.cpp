// The catalog's categories, the built-in pictures, the promotions and the notifications, and
// how each picture's look follows from its category and number.
#include "tools/SampleContent.hpp"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <system_error>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/services/media/ImageCodec.hpp"
#include "tools/DesignKit.hpp"

namespace brenvale::tools {

namespace fs = std::filesystem;

namespace {

// Font Awesome 4.7 code points: the promotion banners and the app's icon keep their glyphs.
constexpr char32_t kStar = 0xF005, kShield = 0xF132, kRocket = 0xF135, kGamepad = 0xF11B,
                   kMagic = 0xF0D0;

// A category: its mascots (game-icons.net names), in the order of their numbers.
struct Category {
  const char* name;
  bool locked;
  float hue;
  std::vector<const char*> mascots;
};

// The catalog, in the order of its buttons; each is named after what it holds.
const std::vector<Category>& categories() {
  static const std::vector<Category> kCategories = {
      {"Wolves",
       false,
       0.60f,
       {"wolf-head", "wolf-howl", "werewolf", "direwolf", "fox-head", "hound"}},
      {"Dragons",
       false,
       0.36f,
       {"dragon-head", "spiked-dragon-head", "dragon-breath", "wyvern", "double-dragon",
        "sea-dragon", "dragon-spiral", "drakkar-dragon"}},
      {"Skulls",
       false,
       0.78f,
       {"skull-crossed-bones", "crowned-skull", "horned-skull", "death-skull", "pirate-skull",
        "daemon-skull", "diablo-skull", "dread-skull", "fanged-skull", "burning-skull"}},
      {"Knights",
       false,
       0.62f,
       {"spartan-helmet", "viking-helmet", "black-knight-helm", "crested-helmet", "brutal-helm",
        "closed-barbute", "centurion-helmet", "samurai-helmet"}},
      {"Beasts",
       false,
       0.07f,
       {"lion", "bear-head", "eagle-head", "tiger-head", "charging-bull", "gorilla", "cobra",
        "shark-jaws", "griffin-symbol", "raven"}},
      {"Weapons",
       false,
       0.0f,
       {"crossed-swords", "crossed-axes", "battle-axe", "broadsword", "war-axe", "trident",
        "spiked-mace", "crossbow", "scythe", "flail"}},
      {"Crowns",
       true,
       0.12f,
       {"crown", "queen-crown", "imperial-crown", "laurel-crown", "jewel-crown", "sharp-crown",
        "crown-coin", "crowned-heart"}},
      {"Shields",
       false,
       0.55f,
       {"shield", "checked-shield", "round-shield", "viking-shield", "griffin-shield",
        "dragon-shield", "skull-shield", "bolt-shield", "fire-shield"}},
      {"Sports",
       false,
       0.04f,
       {"basketball-ball", "soccer-ball", "american-football-helmet", "baseball-bat", "trophy-cup",
        "boxing-glove", "american-football-ball", "hockey"}},
      {"Retro",
       true,
       0.85f,
       {"joystick", "retro-controller", "console-controller", "rocket", "ufo", "ray-gun",
        "alien-skull", "ghost"}},
      {"Ninjas",
       false,
       0.95f,
       {"ninja-head", "ninja-mask", "ninja-star", "oni", "hooded-assassin", "cowled"}},
  };
  return kCategories;
}

// The built-in category: mascot and hue of each picture, and of its button's icon.
struct Builtin {
  const char* mascot;
  float hue;
};
const Builtin kBuiltin[] = {{"wolf-head", 0.03f},      {"dragon-head", 0.33f},
                            {"viking-head", 0.08f},    {"spartan-helmet", 0.0f},
                            {"crossed-swords", 0.55f}, {"crown", 0.12f},
                            {"lion", 0.05f},           {"eagle-emblem", 0.75f}};
const Builtin kBuiltinIcon{"swords-emblem", 0.08f};
constexpr char32_t kAppIconGlyph = kShield;
constexpr float kAppIconHue = 0.04f;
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
    {"New emblems are in", "Fresh Wolves and Dragons mascots are waiting in the catalog.",
     "2027-01-15 06:30 PM"},
    {"Weekend challenge", "Make a logo for your squad and share it before Sunday.",
     "2027-06-05 10:00 AM"},
    {"Unlock the Crowns set", "Watch a short video to open the Crowns emblems.",
     "2028-03-20 12:15 PM"},
};
constexpr const char* kSmallIcon = "icon_small";
constexpr const char* kLargeIcon = "icon_large";

// Per picture number: hue shift, glyph tilt and how many accents (cycled).
constexpr float kHueShifts[] = {0, 0.035f, -0.035f, 0.07f, -0.02f};
constexpr float kTilts[] = {0, -10, 8, 0, 12, -6};
constexpr int kAccentCounts[] = {0, 3, 0, 5, 1};

// Every badge in turn, and every fourth picture the mascot alone.
BadgeShape shape_of(int n) {
  constexpr BadgeShape kShapes[] = {BadgeShape::Circle, BadgeShape::Rounded, BadgeShape::Diamond,
                                    BadgeShape::None};
  return kShapes[n % 4];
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

// The mascot's square by badge, in design units: inside the badge's rim, or nearly the
// whole picture alone.
float mascot_size(BadgeShape shape) {
  switch (shape) {
    case BadgeShape::Diamond:
      return 210;
    case BadgeShape::None:
      return 430;
    default:
      return 270;
  }
}

// Picture n of a set with its mascot. Alone, the mascot is pale with a thick dark outline and
// no glow, so a tint colours its face and leaves the outline.
EmblemStyle mascot_style(const char* mascot, float base_hue, int n, BadgeShape shape) {
  EmblemStyle s = style_of(0, base_hue, n, shape);
  s.mascot = mascot;
  s.mascot_size = mascot_size(shape);
  if (shape != BadgeShape::None) return s;
  const float hue = base_hue + cycle(kHueShifts, n);
  s.glyph_top = hsv(hue, 0.04f, 1.0f);
  s.glyph_bottom = hsv(hue, 0.14f, 0.86f);
  s.outline = hsv(hue, 0.5f, 0.07f);
  s.mascot_outline = 16;
  s.mascot_glow = false;
  return s;
}

EmblemStyle category_style(const Category& c, int index, int n) {
  return mascot_style(c.mascots[static_cast<std::size_t>(n)], c.hue, n, shape_of(index + n));
}

// A button's icon: a picture without accents, which a small icon blurs, and upright.
EmblemStyle icon_style(EmblemStyle s) {
  s.accents = 0;
  s.tilt = 0;
  return s;
}

// A category's or the built-in category's icon: its mascot on a badge even where the first
// picture has none (the button's face is dark), and larger, to read at 128 pixels.
EmblemStyle mascot_icon(const char* mascot, float hue, BadgeShape shape) {
  EmblemStyle s = icon_style(
      mascot_style(mascot, hue, 0, shape == BadgeShape::None ? BadgeShape::Circle : shape));
  s.mascot_size *= 1.12f;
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

SampleContent::SampleContent(fs::path assets_dir, fs::path icons_dir)
    : dir_(std::move(assets_dir)), icons_dir_(std::move(icons_dir)) {}

std::vector<MascotUse> SampleContent::mascots() {
  std::vector<MascotUse> uses;
  int index = 0;
  for (const Category& c : categories()) {
    const std::string folder = std::string("server/quenmar/") + c.name + "/";
    uses.push_back(
        {folder + "icon.png", mascot_icon(c.mascots.front(), c.hue, shape_of(index)), kIconSize});
    for (int n = 0; n < static_cast<int>(c.mascots.size()); ++n)
      uses.push_back({folder + c.name + std::to_string(n + 1) + ".png", category_style(c, index, n),
                      kPictureSize});
    ++index;
  }
  int n = 0;
  for (const Builtin& b : kBuiltin) {
    uses.push_back({"builtin/emblem" + std::to_string(n + 1) + ".png",
                    mascot_style(b.mascot, b.hue, n, shape_of(kBuiltinFirstShape + n)),
                    kPictureSize});
    ++n;
  }
  uses.push_back({"builtin/icon.png",
                  mascot_icon(kBuiltinIcon.mascot, kBuiltinIcon.hue, BadgeShape::Rounded),
                  kIconSize});
  return uses;
}

std::string SampleContent::write() {
  files_ = 0;
  bytes_ = 0;
  if (std::string e = emblems_.load(); !e.empty()) return e;
  if (std::string e = mascots_.load(icons_dir_); !e.empty()) return e;
  if (std::string e = banners_.load(emblems_); !e.empty()) return e;
  // Only the generated folders go, so a picture dropped from the catalog leaves no file.
  std::error_code ec;
  for (const char* generated : {"server/quenmar", "server/promo", "builtin"}) {
    fs::remove_all(dir_ / generated, ec);
    if (ec) return "cannot clear " + (dir_ / generated).string() + ": " + ec.message();
  }
  for (auto step : {&SampleContent::write_catalog, &SampleContent::write_mascots,
                    &SampleContent::write_promotions, &SampleContent::write_notifications,
                    &SampleContent::write_app_icon})
    if (std::string e = (this->*step)(); !e.empty()) return e;
  return "";
}

std::string SampleContent::write_catalog() {
  nlohmann::ordered_json assets = nlohmann::ordered_json::array();
  for (const Category& c : categories())
    assets.push_back(
        {{"Name", c.name}, {"Number", static_cast<int>(c.mascots.size())}, {"locked", c.locked}});
  return write_text("server/catalog.json", dump({{"assets", assets}}));
}

std::string SampleContent::write_mascots() {
  for (const MascotUse& use : mascots())
    if (std::string e = write_emblem(use.file, render_of(use.pixels), use.style); !e.empty())
      return e;
  return "";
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
  EmblemStyle icon = icon_style(style_of(kAppIconGlyph, kAppIconHue, 0, BadgeShape::Rounded));
  return write_emblem("desktop/brenvale.png", app_icons_, icon);
}

TransparentRender& SampleContent::render_of(int pixels) {
  return pixels == kIconSize ? icons_ : pictures_;
}

// A mascot is rendered at the picture's own resolution, so the engine lays it on 1:1.
std::string SampleContent::write_emblem(const fs::path& relative, TransparentRender& render,
                                        const EmblemStyle& style) {
  TexturePtr mascot;
  if (!style.mascot.empty()) {
    SvgPicture layer =
        mascots_.paint(style, static_cast<int>(std::lround(EmblemPainter::kSize * render.scale())));
    if (!layer.error.empty()) return relative.string() + ": " + layer.error;
    mascot = layer.picture;
  }
  return write_png(relative,
                   render.render([&](Node& canvas) { emblems_.build(canvas, style, mascot); }));
}

std::string SampleContent::write_png(const fs::path& relative, const TexturePtr& picture) {
  EncodedImage png = ImageCodec::encode_png(*picture);
  if (!png) return relative.string() + ": " + png.error();
  return write_text(relative, std::string(png->begin(), png->end()));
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
