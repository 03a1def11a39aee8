// The command lines the `brenvale make` benchmarks run: ours in folders of the benchmark's
// own, and ImageMagick's comparable logo (a gradient, the emblem, an outlined name).
#pragma once

#include <filesystem>
#include <string>

namespace brenvale::bench {

inline constexpr const char* kConvert = "/usr/bin/convert";
inline constexpr const char* kFont = "/usr/share/fonts/opentype/bebas-neue/BebasNeue-Bold.otf";
inline const std::string kEmblem = BRENVALE_SOURCE_DIR "/assets/builtin/emblem3.png";

inline std::string in_quotes(const std::filesystem::path& p) {
  return "'" + p.string() + "'";
}

// `brenvale make` with its home, data, cache and settings under folder, then arguments.
inline std::string our_make(const std::filesystem::path& folder, const std::string& arguments) {
  return "HOME=" + in_quotes(folder / "home") + " XDG_DATA_HOME=" + in_quotes(folder / "data") +
         " XDG_CACHE_HOME=" + in_quotes(folder / "cache") +
         " XDG_CONFIG_HOME=" + in_quotes(folder / "config") + " " BRENVALE_BINARY " make " +
         arguments;
}

// convert's arguments for one 1080 x 1080 logo of text (quoted as given) into output.
inline std::string convert_logo(const std::string& quoted_text, const std::string& output) {
  return std::string(" -size 1080x1080 gradient:'#26264a'-'#0b0b18' \\( ") + in_quotes(kEmblem) +
         " -resize 760x760 \\) -gravity center -geometry +0-90 -composite -font " + kFont +
         " -pointsize 170 -fill '#ffb000' -stroke '#1a0800' -strokewidth 7 -annotate +0+370 " +
         quoted_text + " " + output;
}

}  // namespace brenvale::bench
