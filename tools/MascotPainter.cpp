// Back to front: the glow (the icon stroked wide, faint), the outline (stroked in the outline
// colour, twice the width, as half of a stroke lies under the fill), then the face in its
// vertical gradient. Numbers are written with fixed decimals, so a document and its picture
// are the same bytes on every run.
#include "tools/MascotPainter.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace brenvale::tools {

namespace {

// Glow strokes, widest first, in the icon's units beyond the outline.
constexpr float kGlowWidths[] = {34, 22, 12};
constexpr float kGlowOpacity = 0.2f;
constexpr float kEmblem = 512;

std::string number(double v) {
  char text[32];
  std::snprintf(text, sizeof text, "%.4f", v);
  return text;
}

std::string hex(Color c) {
  auto byte = [](float v) {
    return static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255));
  };
  char text[8];
  std::snprintf(text, sizeof text, "#%02x%02x%02x", byte(c.r), byte(c.g), byte(c.b));
  return text;
}

std::string replaced(std::string body, const std::string& from, const std::string& to) {
  for (std::size_t at = body.find(from); at != std::string::npos;
       at = body.find(from, at + to.size()))
    body.replace(at, from.size(), to);
  return body;
}

// The icon's paths filled and stroked in one colour, at a stroke width in icon units.
std::string stroked(const std::string& body, Color colour, float width, float opacity) {
  return "<g color=\"" + hex(colour) + "\" stroke=\"currentColor\" stroke-width=\"" +
         number(width) + "\" stroke-linejoin=\"round\" opacity=\"" + number(opacity) + "\">" +
         body + "</g>";
}

bool accented(const EmblemStyle& style) {
  return style.accent != 0 && style.accents > 0 && style.shape != BadgeShape::None;
}

}  // namespace

std::string MascotPainter::load(const std::filesystem::path& dir) {
  return icons_.load(dir);
}

float MascotPainter::lift(const EmblemStyle& style) {
  return accented(style) ? kAccentLift : 0;
}

std::string MascotPainter::document(const std::string& body, const EmblemStyle& style,
                                    int pixels) const {
  const float box = static_cast<float>(icons_.size() > 0 ? icons_.size() : kEmblem);
  const float size = style.mascot_size * (accented(style) ? kAccentShrink : 1);
  std::string doc = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + std::to_string(pixels) +
                    "\" height=\"" + std::to_string(pixels) + "\" viewBox=\"0 0 512 512\">";
  doc += "<defs><linearGradient id=\"face\" gradientUnits=\"userSpaceOnUse\" x1=\"0\" y1=\"" +
         number(box * 0.08f) + "\" x2=\"0\" y2=\"" + number(box * 0.92f) +
         "\"><stop offset=\"0\" stop-color=\"" + hex(style.glyph_top) +
         "\"/><stop offset=\"1\" stop-color=\"" + hex(style.glyph_bottom) +
         "\"/></linearGradient></defs>";
  // SVG's y runs down and its rotation turns clockwise: the lift and the tilt change sign.
  doc += "<g transform=\"translate(" + number(kEmblem / 2) + " " +
         number(kEmblem / 2 - lift(style)) + ") rotate(" + number(-style.tilt) + ") scale(" +
         number(size / box) + ") translate(" + number(-box / 2) + " " + number(-box / 2) + ")\">";
  if (style.mascot_glow)
    for (float width : kGlowWidths)
      doc += stroked(body, style.glow, 2 * (style.mascot_outline + width), kGlowOpacity);
  doc += stroked(body, style.outline, 2 * style.mascot_outline, 1);
  doc += replaced(body, "fill=\"currentColor\"", "fill=\"url(#face)\"");
  doc += "</g></svg>";
  return doc;
}

SvgPicture MascotPainter::paint(const EmblemStyle& style, int pixels) const {
  std::string error;
  const std::string body = icons_.body(style.mascot, error);
  if (!error.empty()) return {nullptr, error};
  SvgPicture picture = SvgRaster::render(document(body, style, pixels), pixels);
  if (!picture.error.empty()) picture.error = style.mascot + ": " + picture.error;
  return picture;
}

}  // namespace brenvale::tools
