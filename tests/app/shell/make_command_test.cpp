// `brenvale make` as a person runs it: the real binary, real files in a temporary folder, real
// PNG and JPEG decoding of what it wrote, and the window's own save to compare with.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <mutex>
#include <sstream>
#include <string>
#include <vector>

#include <zlib.h>
#include <nlohmann/json.hpp>

#include "app/design/editor/DisplayFonts.hpp"
#include "app/shell/LogoMaker.hpp"
#include "platform/services/media/ImageCodec.hpp"
#include "server/AssetServer.hpp"
#include "support/HostileFiles.hpp"
#include "support/TempDir.hpp"
#include "support/VectorReaders.hpp"

namespace brenvale {
namespace {

namespace fs = std::filesystem;

// A code of -1 means that popen() failed or the shell did not exit normally. It lies outside the 0
// to 255 of real exit codes, so it can't pass for one a test expects.
struct Outcome {
  int code = -1;
  std::string out;  // standard output
  std::string err;  // standard error
};

// The side of the capture area where make and the window are compared.
constexpr int kSide = 300;

// A home of its own for each test, so no settings or fonts of the machine's user reach a run.
class MakeCommandTest : public ::testing::Test {
 protected:
  // data: the data folder, below the test's folder.
  Outcome run(const std::string& args, const std::string& data = "data") const {
    // popen() hands back standard output only, so standard error goes through this file. Every run
    // writes to the same file, which is why its text is copied into the Outcome before returning.
    const std::string err_file = dir_.file("stderr.txt");
    // The line goes through the shell, so callers must quote arguments that hold spaces, # or
    // other special characters. HOME, the config home and the data and pictures folders all lie
    // inside the test's folder, and input comes from /dev/null so that no run can wait for someone
    // to type.
    const std::string command =
        "HOME=" + dir_.file("home") + " XDG_CONFIG_HOME=" + dir_.file("config") + " " +
        BRENVALE_BINARY + " " + args + " --data-dir " + dir_.file(data) + " --pictures-dir " +
        dir_.file("pictures") + " --ads-fill 0 2>" + err_file + " </dev/null";
    Outcome o;
    FILE* p = popen(command.c_str(), "r");
    std::array<char, 4096> buf{};
    while (p && fgets(buf.data(), buf.size(), p)) o.out += buf.data();
    const int status = p ? pclose(p) : -1;
    o.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    o.err = TempDir::read_text(err_file);
    return o;
  }
  Outcome make(const std::string& args, const std::string& data = "data") const {
    return run("make " + args, data);
  }
  // Runs a driver script on a screen where the capture area is side pixels square.
  Outcome drive(const nlohmann::json& script, int side) const {
    // The script is written as JSON, and the screen is sized so that the capture area comes out at
    // side pixels. That makes the window's save comparable with a logo made with --size set to the
    // same number.
    const auto file = dir_.write("script.json", script.dump());
    const ScreenSize screen = LogoMaker::screen_for(side);
    return run("drive " + file.string() + " --width " + std::to_string(screen.width) +
               " --height " + std::to_string(screen.height));
  }

  // A file that doesn't decode records a failure here and gives a null pointer. The test goes on
  // after that, so callers assert the pointer before they look at pixels.
  static TexturePtr decode(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), {});
    DecodedImage d = ImageCodec::decode(bytes);
    EXPECT_TRUE(d) << file << ": " << d.error();
    return d.value_or(nullptr);
  }
  // Pixels as RGB, whatever the format stored (a PNG has alpha, a JPEG none).
  static std::vector<Color32> pixels(const Texture& t) {
    // Pixels are listed row by row, and alpha is set to 255 throughout, so comparing two lists
    // compares colours and ignores transparency.
    std::vector<Color32> out;
    for (int y = 0; y < t.height(); ++y)
      for (int x = 0; x < t.width(); ++x) {
        Color32 c = t.pixel(x, y);
        out.push_back({c.r, c.g, c.b, 255});
      }
    return out;
  }
  // The pixels within depth of the picture's edges, as RGB.
  static std::vector<Color32> edges(const Texture& t, int depth) {
    // Keeps the frame around the picture and skips the inside. For a side of 360 and a depth of 5
    // it takes x or y from 0 to 4 and from 355 to 359, which is 360 * 360 - 350 * 350 = 7100
    // pixels.
    std::vector<Color32> out;
    for (int y = 0; y < t.height(); ++y)
      for (int x = 0; x < t.width(); ++x) {
        if (x >= depth && x < t.width() - depth && y >= depth && y < t.height() - depth) continue;
        Color32 c = t.pixel(x, y);
        out.push_back({c.r, c.g, c.b, 255});
      }
    return out;
  }
  // The single quotes protect spaces in a path from the shell. A path that itself holds a single
  // quote would end the quoting early.
  static std::string quoted(const fs::path& p) { return "'" + p.string() + "'"; }

  // A window's script: first (on the first page), the styling page with the drop-down under
  // header open, steps there, and SAVE on the finish page.
  static nlohmann::json styled_and_saved(const std::string& header,
                                         const std::vector<nlohmann::json>& steps,
                                         const std::vector<nlohmann::json>& first = {}) {
    // The first Next leads from the first page to the styling page, the second to the finish page.
    // The waits in seconds give a page or drop-down time before the next tap, and the last one
    // gives the save time before the script ends.
    nlohmann::json script = nlohmann::json::array();
    script.push_back({{"frames", 2}});
    for (const nlohmann::json& step : first) script.push_back(step);
    script.push_back({{"tap", "Editor/TopBar/Next"}});
    script.push_back({{"seconds", 0.6}});
    script.push_back({{"tap", "Editor/Styling/" + header}});
    script.push_back({{"seconds", 0.3}});
    for (const nlohmann::json& step : steps) script.push_back(step);
    script.push_back({{"tap", "Editor/TopBar/Next"}});
    script.push_back({{"seconds", 1}});
    script.push_back({{"tap", "Editor/Finish/Save"}});
    script.push_back({{"seconds", 2}});
    return script;
  }

  // Saves in the window through script (which ends on SAVE), makes "Legend" with options at
  // the same size, and expects make's picture to be the window's and not the plain logo's.
  void expect_made_as_in_window(const nlohmann::json& script, const std::string& options,
                                const std::string& what) {
    // Three pictures are involved: the window's save, make's logo with the options, and make's
    // logo without them. Without the third, options that did nothing on either side would still
    // compare equal.
    Outcome window = drive(script, kSide);
    ASSERT_EQ(window.code, 0) << window.err;
    const fs::path saved = dir_ / "pictures" / "A Brenvale" / "Logo.jpg";
    ASSERT_TRUE(fs::exists(saved)) << window.out << window.err;
    const std::string size = " --size " + std::to_string(kSide) + " -o ";
    Outcome made = make("Legend " + options + size + quoted(dir_ / "made.jpg"));
    ASSERT_EQ(made.code, 0) << made.err;
    Outcome plain = make("Legend" + size + quoted(dir_ / "plain.jpg"));
    ASSERT_EQ(plain.code, 0) << plain.err;
    TexturePtr album = decode(saved), with = decode(dir_ / "made.jpg");
    TexturePtr without = decode(dir_ / "plain.jpg");
    ASSERT_TRUE(album && with && without);
    EXPECT_TRUE(pixels(*with) == pixels(*album)) << what << " differs from the window's";
    EXPECT_FALSE(pixels(*with) == pixels(*without));
  }

  // GoogleTest builds a new fixture for each test, so each test starts with a folder of its own.
  // Runs within one test share it, and with it the data folder, unless they name another.
  TempDir dir_;
};

// The window is driven through text, emblem, font, layout, colour and warp, and make then gets the
// same choices as options. The taps name positions, such as Font3 and Asset3, while the options
// name what is found there: Lobster and Builtin:3.
TEST_F(MakeCommandTest, GivesThePixelsOfTheWindowsSaveAtTheSameSize) {
  // The window: every control worked as a finger works it, then SAVE.
  const std::string warp = "Editor/Styling/WarpDrop/Warp/";
  const std::string colours = "Editor/Styling/ColourDrop/Colours/";
  nlohmann::json script = nlohmann::json::array({
      {{"frames", 2}},
      {{"tap", "Editor/TextPanel/Entry"}},
  });
  for (int i = 0; i < 6; ++i) script.push_back({{"key", "backspace"}});  // "LEGEND" goes
  for (nlohmann::json step : nlohmann::json::array({
           {{"type", "Dragons"}},
           {{"tap", "Editor/TextPanel/Apply"}},
           {{"tap", "Editor/LogoPanel/Categories/Scroll/Content/Builtin"}},
           {{"seconds", 0.6}},
           {{"tap", "Editor/LogoPanel/Assets/Scroll/Content/Asset3"}},
           {{"seconds", 0.6}},
           {{"tap", "Editor/TopBar/Next"}},
           {{"seconds", 0.6}},
           {{"tap", "Editor/Styling/Fonts/Scroll/Content/Font3"}},
           {{"tap", "Editor/Styling/LayoutHeader"}},
           {{"seconds", 0.3}},
           {{"tap", "Editor/Styling/LayoutDrop/Presets/Scroll/Pack1/Blaze"}},
           {{"tap", "Editor/Styling/ColourHeader"}},
           {{"seconds", 0.3}},
           {{"tap", colours + "Switch/OneColour"}},
           {{"tap", colours + "Swatch1"}},
           {{"tap", "Editor/Styling/WarpHeader"}},
           {{"seconds", 0.3}},
           {{"slide", warp + "Bend/Slider"}, {"value", -12}},
           {{"slide", warp + "Width/Slider"}, {"value", 1.3}},
           {{"dump", warp + "Bend/Slider"}},
           {{"dump", warp + "Width/Slider"}},
           {{"tap", "Editor/TopBar/Next"}},
           {{"seconds", 1}},
           {{"tap", "Editor/Finish/Save"}},
           {{"seconds", 2}},
       }))
    script.push_back(step);
  Outcome window = drive(script, kSide);
  ASSERT_EQ(window.code, 0) << window.err;
  // The two dump steps are what the script prints, one JSON line each in script order: the bend
  // first, then the width.
  std::istringstream lines(window.out);
  std::string bend_line, width_line;
  std::getline(lines, bend_line);
  std::getline(lines, width_line);
  // The slider's own value is read back instead of repeating -12 and 1.3, so a value that the
  // slider rounds reaches make exactly as the window used it.
  auto value = [](const std::string& line) {
    // As the slider holds it: printed in full, read back to the same float.
    return nlohmann::json::parse(line)["dump"]["components"][0]["value"].dump();
  };
  const fs::path saved = dir_ / "pictures" / "A Brenvale" / "Logo.jpg";
  ASSERT_TRUE(fs::exists(saved)) << window.out << window.err;

  // The window fits the text after a layout, not after a slider: make does the same with
  // --no-fit (this design's stretch takes the S past the edge).
  const std::string design =
      "Dragons --no-fit --font 'Lobster' --preset Blaze --colour '#FFFFFF' "
      "--bend " +
      value(bend_line) + " --warp-width " + value(width_line) + " --emblem Builtin:3 --size " +
      std::to_string(kSide);
  Outcome jpg = make(design + " -o " + quoted(dir_ / "made.jpg"));
  ASSERT_EQ(jpg.code, 0) << jpg.err;
  Outcome png = make(design + " -o " + quoted(dir_ / "made.png"));
  ASSERT_EQ(png.code, 0) << png.err;

  TexturePtr album = decode(saved);
  TexturePtr made_jpg = decode(dir_ / "made.jpg");
  TexturePtr made_png = decode(dir_ / "made.png");
  ASSERT_TRUE(album && made_jpg && made_png);
  EXPECT_EQ(album->width(), kSide);
  EXPECT_EQ(album->height(), kSide);
  EXPECT_TRUE(pixels(*made_jpg) == pixels(*album)) << "the JPEG differs from the album's";
  // The PNG holds the captured pixels themselves: encoded as the album encodes, they are the
  // album's file byte for byte.
  EncodedImage again = ImageCodec::encode_jpeg(*made_png, LogoMaker::kJpegQuality);
  std::ifstream in(saved, std::ios::binary);
  std::vector<std::uint8_t> album_bytes((std::istreambuf_iterator<char>(in)), {});
  EXPECT_TRUE(*again == album_bytes) << "the PNG's pixels are not the album's";
}

// The circle and the wave, bent and spaced: make gives the pixels the window saves when the
// same shape, bend and spacing are chosen in the warp drop-down.
TEST_F(MakeCommandTest, TheShapeAndSpacingOptionsGiveTheWindowsCircleAndWave) {
  const std::string warp = "Editor/Styling/WarpDrop/Warp/";
  const std::pair<const char*, const char*> shapes[] = {{"circle", "Circle"}, {"wave", "Wave"}};
  for (const auto& [option, button] : shapes) {
    SCOPED_TRACE(option);
    const fs::path album = dir_ / "pictures" / "A Brenvale";
    // With the album gone, the Logo.jpg found below can only come from this round, not from the
    // shape before.
    fs::remove_all(album);
    fs::remove_all(dir_ / "data");  // each window starts from the first design
    Outcome window =
        drive(styled_and_saved("WarpHeader",
                               {
                                   {{"tap", warp + button}},
                                   {{"slide", warp + "Bend/Slider"}, {"value", -27.5}},
                                   {{"slide", warp + "Spacing/Slider"}, {"value", 0.375}},
                                   {{"dump", warp + "Bend/Slider"}},
                                   {{"dump", warp + "Spacing/Slider"}},
                               },
                               // "legend", as make sets it
                               {nlohmann::json{{"tap", "Editor/TextPanel/Apply"}}}),
              kSide);
    ASSERT_EQ(window.code, 0) << window.err;
    ASSERT_TRUE(fs::exists(album / "Logo.jpg")) << window.out << window.err;
    std::istringstream lines(window.out);
    std::string bend, spacing;
    std::getline(lines, bend);
    std::getline(lines, spacing);
    auto value = [](const std::string& line) {
      // As the slider holds it: printed in full, read back to the same float.
      return nlohmann::json::parse(line)["dump"]["components"][0]["value"].dump();
    };
    // Made as a PNG, which loses nothing, and encoded here at the album's quality. That allows a
    // comparison byte for byte, as in the test above.
    const fs::path made = dir_ / (std::string(option) + ".png");
    Outcome o = make("Legend --no-fit --warp " + std::string(option) + " --bend " + value(bend) +
                     " --spacing " + value(spacing) + " --size " + std::to_string(kSide) + " -o " +
                     quoted(made));
    ASSERT_EQ(o.code, 0) << o.err;
    TexturePtr picture = decode(made);
    ASSERT_TRUE(picture);
    EncodedImage again = ImageCodec::encode_jpeg(*picture, LogoMaker::kJpegQuality);
    std::ifstream in(album / "Logo.jpg", std::ios::binary);
    std::vector<std::uint8_t> saved((std::istreambuf_iterator<char>(in)), {});
    EXPECT_TRUE(*again == saved) << "the logo made is not the window's";
  }
}

TEST_F(MakeCommandTest, ShapesAndSpacingsItCannotTakeAreRefusedWithOneLine) {
  // The spacing cases lie beyond either end of the range, plus nan, which needs its own case
  // because every ordered comparison with it is false, so a plain test for too small or too large
  // lets it through.
  const std::pair<std::string, std::string> cases[] = {
      {"X -o a.png --spacing 1.5", "--spacing: 1.5 is not a spacing from -0.2 to 1 ems"},
      {"X -o a.png --spacing -0.3", "--spacing: -0.3 is not a spacing from -0.2 to 1 ems"},
      {"X -o a.png --spacing nan", "--spacing: nan is not a spacing from -0.2 to 1 ems"},
      {"X -o a.png --warp spiral", "--warp"},
  };
  for (const auto& [args, line] : cases) {
    Outcome o = make(args);
    EXPECT_EQ(o.code, 2) << args;
    EXPECT_THAT(o.err, ::testing::HasSubstr(line)) << args;
    // The name is relative, so this looks in the folder the tests run in, not in the temporary
    // one.
    EXPECT_FALSE(fs::exists("a.png"));
  }
  // -0.2 is the lower end of the range itself and has to be accepted.
  Outcome squeezed = make("X --warp squeeze --spacing -0.2 -o " + quoted(dir_ / "s.png"));
  EXPECT_EQ(squeezed.code, 0) << squeezed.err;
  EXPECT_THAT(make("--help").out, ::testing::HasSubstr("arc, squeeze, circle or wave"));
}

// A design saved with one logo makes the same logo again, from its file or from the PNG that
// carries it, at another size too; the options given beside it change it from there.
TEST_F(MakeCommandTest, SaveDesignAndDesignMakeTheSameLogoAgain) {
  const std::string size = " --size " + std::to_string(kSide);
  // One run writes both the logo and the design. The design goes into design.json because of
  // --save-design, and first.png is itself used as a design further down, so the PNG has to carry
  // it too.
  Outcome first = make(
      "'Night Wolves' --font Lobster --preset Blaze --gradient '#FFD700,#FF3000' "
      "--bend -12 --warp-width 1.2 --emblem Builtin:3 -o " +
      quoted(dir_ / "first.png") + " --save-design " + quoted(dir_ / "design.json") + size);
  ASSERT_EQ(first.code, 0) << first.err;
  // The saved text is upper case although it was given in mixed case, and the emblem is stored as
  // a string. The 1 in brenvale_design is also what the hand-written bad.json below uses, so that
  // only its text is wrong.
  const auto kept = nlohmann::json::parse(TempDir::read_text(dir_ / "design.json"));
  EXPECT_EQ(kept["brenvale_design"], 1);
  EXPECT_EQ(kept["design"]["text"], "NIGHT WOLVES");
  EXPECT_TRUE(kept["emblem"].is_string());

  Outcome from_file =
      make("--design " + quoted(dir_ / "design.json") + " -o " + quoted(dir_ / "again.png") + size);
  ASSERT_EQ(from_file.code, 0) << from_file.err;
  Outcome from_png =
      make("--design " + quoted(dir_ / "first.png") + " -o " + quoted(dir_ / "png.png") + size);
  ASSERT_EQ(from_png.code, 0) << from_png.err;
  TexturePtr a = decode(dir_ / "first.png");
  TexturePtr b = decode(dir_ / "again.png");
  TexturePtr c = decode(dir_ / "png.png");
  ASSERT_TRUE(a && b && c);
  EXPECT_TRUE(pixels(*a) == pixels(*b)) << "--design FILE.json";
  EXPECT_TRUE(pixels(*a) == pixels(*c)) << "--design FILE.png";

  // The text given beside --design replaces the one in the file, while the bend, for which no
  // option is given, has to survive into the newly saved design.
  Outcome changed =
      make("--design " + quoted(dir_ / "design.json") + " 'Frost Giants' -o " +
           quoted(dir_ / "changed.png") + " --save-design " + quoted(dir_ / "changed.json") + size);
  ASSERT_EQ(changed.code, 0) << changed.err;
  const auto second = nlohmann::json::parse(TempDir::read_text(dir_ / "changed.json"));
  EXPECT_EQ(second["design"]["text"], "FROST GIANTS");
  EXPECT_EQ(second["design"]["bend"], kept["design"]["bend"]);

  // Here text is a number where a string belongs. This is a failure of the file's content, so the
  // exit code is 1 and not the 2 of a bad option, and no picture is left behind.
  dir_.write("bad.json", R"({"brenvale_design": 1, "design": {"text": 7}})");
  Outcome bad = make("--design " + quoted(dir_ / "bad.json") + " -o " + quoted(dir_ / "bad.png"));
  EXPECT_EQ(bad.code, 1);
  EXPECT_THAT(bad.err, ::testing::HasSubstr("cannot read the design"));
  EXPECT_FALSE(fs::exists(dir_ / "bad.png"));
}

// The same design as a PNG, an SVG and a PDF: the SVG, drawn by librsvg, is the PNG within the
// tolerance of the export's own test (mean difference at most 4 of 255, at most 3% of pixels
// more than 64 apart), at a size where the thin strokes of the script font span several pixels;
// the PDF is one page with no text in it. The emblem is tinted, as the documents draw it too.
// The second design has a tag line and every effect: its glow is the PDF's second picture.
TEST_F(MakeCommandTest, MakesTheLogoAsAnSvgAndAPdfOfOutlines) {
  constexpr int kVectorSide = 600;
  // The outside tools are looked for first: rsvg-convert draws the SVG, and the others inspect the
  // PDF. Without them the test is skipped, not failed.
  if (!VectorReaders::have({"rsvg-convert", "pdfinfo", "pdftotext", "pdfimages"}))
    GTEST_SKIP() << "rsvg-convert or poppler-utils is not installed";
  const std::string size = " --size " + std::to_string(kVectorSide);
  // The number beside each design is how many pictures its PDF must hold: 1 for the emblem alone,
  // 2 when the glow is added as a picture. The text has to be outlines in both.
  const std::pair<std::string, int> designs[] = {
      {"'Night Wolves' --font Lobster --gradient '#FFD700,#FF3000' --outline '#FFFFFF' "
       "--outline-width 0.4 --bend -14 --emblem Builtin:2 --emblem-tint '#30FF60'" +
           size,
       1},
      {"Wolf --font 'Black Ops One' --colour '#FFD700' --outline '#000000' --outline-width 0.3 "
       "--tagline 'Since 1999' --shadow '#000000,315,0.12,0' --glow '#00FFEE,1,1' "
       "--outline2 '#FFFFFF,0.3' --extrude '#2060FF,0.2' --emblem Builtin:1" +
           size,
       2}};
  for (const auto& [design, pictures] : designs) {
    for (const char* file : {"made.png", "made.svg", "made.pdf"}) {
      Outcome o = make(design + " -o " + quoted(dir_ / file));
      ASSERT_EQ(o.code, 0) << file << ": " << o.err;
      EXPECT_EQ(o.out, "made " + (dir_ / file).string() + "\n");
    }
    TexturePtr png = decode(dir_ / "made.png");
    TexturePtr svg = VectorReaders::render_svg(dir_ / "made.svg");
    ASSERT_TRUE(png && svg);
    EXPECT_EQ(svg->width(), kVectorSide);
    // Two renderers can't be expected to agree on every edge pixel, so the comparison is by
    // tolerance: the mean limits an overall shift in colour, and the far share limits pixels that
    // are plainly different, which a mean over 600 * 600 = 360000 pixels could hide.
    PictureDifference d = VectorReaders::difference(*svg, *png);
    EXPECT_LE(d.mean, 4.0) << design;
    EXPECT_LE(d.far_share, 0.03) << design;
    std::cout << "svg against png: mean " << d.mean << ", far " << d.far_share << "\n";
    EXPECT_EQ(VectorReaders::pdf_pages(dir_ / "made.pdf"), 1);
    std::string text = VectorReaders::output_of("pdftotext " + quoted(dir_ / "made.pdf") + " -");
    // pdftotext puts a form feed after a page even if it has no text, so white space is removed
    // first. The cast matters because isspace() is undefined for negative char values.
    std::erase_if(text, [](char c) { return std::isspace(static_cast<unsigned char>(c)); });
    EXPECT_EQ(text, "") << design;
    const auto images = VectorReaders::pdf_images(dir_ / "made.pdf");
    // pdfimages lists soft masks as rows of their own; only rows whose type is "image" are
    // counted, so a picture with transparency counts once. The size check comes first so that
    // row[2] isn't read in a short row.
    EXPECT_EQ(std::count_if(images.begin(), images.end(),
                            [](const auto& row) { return row.size() > 4 && row[2] == "image"; }),
              pictures)
        << design;
  }
}

TEST_F(MakeCommandTest, TheEmblemOptionsPlaceTintAndLayerTheEmblem) {
  const std::string base = "Wolves --emblem Builtin:1 --size 200 --preset Blaze -o ";
  // Each call writes its own file, and the variants differ from the base only by their options. A
  // failed run is reported here, and a null pointer is caught by the assertion after the last
  // call.
  const auto made = [&](const std::string& name, const std::string& options) {
    Outcome o = make(base + quoted(dir_ / name) + " " + options);
    EXPECT_EQ(o.code, 0) << options << ": " << o.err;
    return decode(dir_ / name);
  };
  const TexturePtr plain = made("plain.png", "");
  // Given at their defaults, the options draw the emblem as it was drawn before.
  const TexturePtr defaults = made("defaults.png", "--emblem-scale 1 --emblem-offset 0,0");
  const TexturePtr green = made("green.png", "--emblem-tint '#00FF00'");
  const TexturePtr small = made("small.png", "--emblem-scale 0.4 --emblem-offset 0.3,0.3");
  const TexturePtr turned = made("turned.png", "--emblem-turn 45");
  // front and under differ only in --text-behind, so a difference between them can only come from
  // the order of the layers, and only an emblem that overlaps the text can show it.
  const TexturePtr front =
      made("front.png", "--emblem-scale 2 --emblem-offset 0,-0.3 --text-behind");
  const TexturePtr under = made("under.png", "--emblem-scale 2 --emblem-offset 0,-0.3");
  ASSERT_TRUE(plain && defaults && green && small && turned && front && under);
  EXPECT_TRUE(pixels(*defaults) == pixels(*plain));
  for (const TexturePtr& other : {green, small, turned})
    EXPECT_FALSE(pixels(*other) == pixels(*plain));
  EXPECT_FALSE(pixels(*front) == pixels(*under));
  // The tint keeps the emblem's shading in green: its middle has no red or blue over green.
  const Color32 middle = green->pixel(100, 85);
  EXPECT_GT(middle.g, 0);
  EXPECT_LE(middle.r, middle.g);
  EXPECT_LE(middle.b, middle.g);
  // Made small and moved up and right, the emblem leaves the picture's middle to the face.
  EXPECT_FALSE(small->pixel(100, 85) == plain->pixel(100, 85));
  EXPECT_TRUE(small->pixel(2, 2) == plain->pixel(2, 2));
}

TEST_F(MakeCommandTest, EmblemOptionsOutOfRangeAreRefusedWithExitCodeTwo) {
  // The expected line is joined to the prefix "brenvale make: ", so each message has to open with
  // the name of the option concerned. For the offset, one number out of range is enough: 0,-0.51
  // fails on Y alone.
  const struct {
    std::string args;
    std::string line;
  } cases[] = {
      {"--emblem-scale 3.5", "--emblem-scale: 3.5 is not a size from 0.2 to 3"},
      {"--emblem-scale 0.1", "--emblem-scale: 0.1 is not a size from 0.2 to 3"},
      {"--emblem-scale nan", "--emblem-scale: nan is not a size from 0.2 to 3"},
      {"--emblem-offset 0.6,0", "--emblem-offset: each of X,Y must be from -0.5 to 0.5"},
      {"--emblem-offset 0,-0.51", "--emblem-offset: each of X,Y must be from -0.5 to 0.5"},
      {"--emblem-turn 190", "--emblem-turn: 190 is not a turn from -180 to 180 degrees"},
      {"--emblem-tint red",
       "--emblem-tint: \"red\" is not a hex colour (#RRGGBB or #RGB, for example #FFD700)"},
  };
  for (const auto& c : cases) {
    Outcome o = make("X -o " + quoted(dir_ / "a.png") + " " + c.args);
    EXPECT_EQ(o.code, 2) << c.args;
    EXPECT_THAT(o.err, ::testing::HasSubstr("brenvale make: " + c.line)) << c.args;
    EXPECT_FALSE(fs::exists(dir_ / "a.png")) << c.args;
  }
  Outcome o = make("X -o " + quoted(dir_ / "a.png") + " --emblem-offset 0.1");
  EXPECT_EQ(o.code, 2);
}

TEST_F(MakeCommandTest, TheOutlineOptionsGiveTheOutlineOfTheColourCard) {
  // The window gets #0f0 and the option #0F0, so the test also covers that letter case doesn't
  // matter and that the short form reads the same in both places.
  const std::string custom = "Editor/Styling/ColourDrop/Colours/Custom/";
  expect_made_as_in_window(
      styled_and_saved("ColourHeader",
                       {
                           {{"tap", "Editor/Styling/ColourDrop/Colours/CustomButton"}},
                           {{"frames", 1}},
                           {{"tap", custom + "Outline"}},
                           {{"tap", custom + "Hex"}},
                           {{"type", "#0f0"}},
                           {{"key", "enter"}},
                           {{"slide", custom + "Width"}, {"value", 0.5}},
                           {{"frames", 2}},
                       }),
      "--outline '#0F0' --outline-width 0.5", "the outline");
}

// The effect options work the EFFECTS drop-down as a finger would: the same picture as the
// window's, and none like the logo without them.
TEST_F(MakeCommandTest, TheEffectOptionsGiveTheEffectsOfTheEffectsDropDown) {
  // One Hex field serves whichever effect tab is selected, which makes the order matter: choose
  // the tab, switch the effect on, then type the colour. The colour is confirmed with enter for
  // the glow and with Set for the second outline and the extrusion, so both ways are covered.
  const std::string fx = "Editor/Styling/EffectsDrop/Effects/";
  nlohmann::json script = styled_and_saved(
      "EffectsHeader", {
                           {{"tap", fx + "Shadow/On"}},
                           {{"slide", fx + "Shadow/Angle/Slider"}, {"value", 200}},
                           {{"tap", fx + "Tabs/Glow"}},
                           {{"tap", fx + "Glow/On"}},
                           {{"tap", fx + "Hex"}},
                           {{"type", "#33E6FF"}},
                           {{"key", "enter"}},
                           {{"tap", fx + "Tabs/Outline2"}},
                           {{"tap", fx + "Outline2/On"}},
                           {{"tap", fx + "Hex"}},
                           {{"type", "#101010"}},
                           {{"tap", fx + "Set"}},
                           {{"tap", fx + "Tabs/Extrusion"}},
                           {{"tap", fx + "Extrusion/On"}},
                           {{"tap", fx + "Hex"}},
                           {{"key", "select_all"}},
                           {{"type", "#8C141A"}},
                           {{"tap", fx + "Set"}},
                           {{"slide", fx + "Extrusion/Depth/Slider"}, {"value", 0.2}},
                           {{"frames", 2}},
                       });
  // Values the script doesn't touch, such as the shadow's distance or the glow's size, are left
  // out of the options too. Equal pixels therefore also show that make and the window share the
  // same defaults.
  expect_made_as_in_window(script,
                           "--shadow '#000000,200' --glow '#33E6FF' --outline2 '#101010' "
                           "--extrude '#8C141A,0.2'",
                           "the effects");
}

// Without the capture area's background: the soft shadow keeps its partial alpha in the file.
TEST_F(MakeCommandTest, ATransparentLogoKeepsTheShadowsSoftAlpha) {
  const fs::path out = dir_ / "clear.png";
  Outcome made =
      make("Legend --size 300 --shadow '#000,315,0.1,1' --transparent -o " + quoted(out));
  ASSERT_EQ(made.code, 0) << made.err;
  TexturePtr p = decode(out);
  ASSERT_TRUE(p);
  ASSERT_EQ(p->width(), 300);
  ASSERT_EQ(p->height(), 300);
  // Each comparison adds 1 or 0. partial counts all pixels between clear and opaque; dark_partial
  // narrows that to nearly black ones with alpha below 200, so almost opaque pixels can't make up
  // the count.
  int clear = 0, partial = 0, dark_partial = 0;
  for (int y = 0; y < p->height(); ++y)
    for (int x = 0; x < p->width(); ++x) {
      const Color32 c = p->pixel(x, y);
      clear += c.a == 0;
      partial += c.a > 0 && c.a < 255;
      dark_partial += c.a > 0 && c.a < 200 && c.r < 20 && c.g < 20 && c.b < 20;
    }
  EXPECT_EQ(p->pixel(0, 0).a, 0) << "the background is left out";
  EXPECT_GT(clear, 300 * 300 / 4);
  EXPECT_GT(partial, 0);
  EXPECT_GT(dark_partial, 500) << "the shadow's soft edge";
  // JPEG has no alpha channel, so the combination is refused as a wrong option and not drawn on
  // some background.
  Outcome jpg = make("Legend --transparent -o " + quoted(dir_ / "clear.jpg"));
  EXPECT_EQ(jpg.code, 2);
  EXPECT_THAT(jpg.err, ::testing::HasSubstr("--transparent: the logo file"));
}

TEST_F(MakeCommandTest, AnEffectValueOutsideItsRangeIsRefusedNamingTheOptionAndTheRange) {
  // An effect option is a colour followed by numbers that may be left out from the end. A part
  // that is present must be a number: "#FFF," has an empty second part and is refused, not read as
  // the default. Five parts are one too many for the shadow, which takes a colour and three
  // numbers.
  struct Case {
    std::string args, line;
  } cases[] = {
      {"--shadow '#000,400'", "--shadow: angle 400 is outside 0 to 360"},
      {"--shadow '#000,10,0.9'", "--shadow: distance 0.9 is outside 0 to 0.5"},
      {"--shadow '#000,10,0.1,-1'", "--shadow: softness -1 is outside 0 to 1"},
      {"--shadow '#000,10,0.1,1,5'",
       "--shadow: \"#000,10,0.1,1,5\" has 5 parts; it takes COLOUR and at most 3 numbers"},
      {"--shadow black", "--shadow: \"black\" is not a hex colour"},
      {"--glow '#FFF,0'", "--glow: size 0 is outside 0.1 to 1"},
      {"--glow '#FFF,0.5,2'", "--glow: strength 2 is outside 0 to 1"},
      {"--glow '#FFF,big'", "--glow: the size \"big\" is not a number"},
      {"--glow '#FFF,nan'", "--glow: size nan is outside 0.1 to 1"},
      {"--outline2 '#FFF,1'", "--outline2: width 1 is outside 0.02 to 0.4"},
      {"--outline2 '#FFF,'", "--outline2: the width \"\" is not a number"},
      {"--extrude '#F00,0.6'", "--extrude: depth 0.6 is outside 0.01 to 0.5"},
      {"--extrude '#F00,0.2,-5'", "--extrude: angle -5 is outside 0 to 360"},
  };
  for (const Case& c : cases) {
    Outcome o = make("X -o a.png " + c.args);
    EXPECT_EQ(o.code, 2) << c.args;
    EXPECT_THAT(o.err, ::testing::HasSubstr("brenvale make: " + c.line)) << c.args;
  }
  Outcome help = make("--help");
  for (const char* listed :
       {"--shadow", "COLOUR[,ANGLE,DISTANCE,SOFTNESS]", "ANGLE 0 to 360 (315)",
        "DISTANCE 0 to 0.5 (0.08)", "--glow", "SIZE 0.1 to 1 (0.8)", "--outline2",
        "WIDTH 0.02 to 0.4 (0.25)", "--extrude", "DEPTH 0.01 to 0.5 (0.12)", "--transparent"})
    EXPECT_THAT(help.out, ::testing::HasSubstr(listed));
}

TEST_F(MakeCommandTest, TheTaglineOptionsGiveTheWindowsTagline) {
  // The Font button is tapped twice, and the option names the face this leads to, so the test
  // depends on the order in which the button steps through the tag line's fonts.
  const std::string row = "Editor/Styling/LayoutDrop/Tagline/";
  expect_made_as_in_window(styled_and_saved("LayoutHeader",
                                            {
                                                {{"tap", row + "Entry"}},
                                                {{"type", "esports"}},
                                                {{"key", "enter"}},
                                                {{"tap", row + "Font"}},
                                                {{"tap", row + "Font"}},
                                                {{"tap", "Editor/Styling/LayoutHeader"}},
                                                {{"seconds", 0.3}},
                                            }),
                           "--tagline esports --tagline-font 'league spartan'", "the tag line");
  Outcome gold = make("Legend --tagline esports --tagline-colour '#FFD700' --size 600 -o " +
                      quoted(dir_ / "gold.png"));
  ASSERT_EQ(gold.code, 0) << gold.err;
  TexturePtr golden = decode(dir_ / "gold.png");
  ASSERT_TRUE(golden);
  // The tag line stands under the name, in its colour.
  int gold_pixels = 0;
  // Only the bottom quarter is searched, rows 450 to 599 of 600, since the name itself stands
  // higher. #FFD700 is 255, 215, 0; the limits allow about 20 in red and green and 30 in blue for
  // blended edges.
  for (int y = golden->height() * 3 / 4; y < golden->height(); ++y)
    for (int x = 0; x < golden->width(); ++x) {
      const Color32 c = golden->pixel(x, y);
      gold_pixels += c.r > 235 && c.g > 195 && c.g < 235 && c.b < 30;
    }
  EXPECT_GT(gold_pixels, 20);
}

// A logo depends on its own options only: not on a run before it in the same data folder, nor
// on the design in progress in the window, which it leaves as it was (file and steps).
TEST_F(MakeCommandTest, EveryLogoStartsFromTheFirstDesignAndLeavesTheWindowsDesignAlone) {
  const fs::path design = dir_ / "data" / "design.json";
  const std::string plain = "Wolves --size 96 -o ";
  // The first logo uses options that change much of what a run could leave behind. The second uses
  // the same data folder with none of them and must equal a logo made in the untouched folder
  // "fresh".
  ASSERT_EQ(make("Ravens --size 96 --font Lobster --preset Venom --colour '#FF0000' "
                 "--warp-width 1.6 --outline '#00F' -o " +
                 quoted(dir_ / "first.png"))
                .code,
            0);
  EXPECT_FALSE(fs::exists(design)) << "an absent design file stays absent";
  ASSERT_EQ(make(plain + quoted(dir_ / "second.png")).code, 0);
  ASSERT_EQ(make(plain + quoted(dir_ / "fresh.png"), "fresh").code, 0);
  TexturePtr second = decode(dir_ / "second.png"), fresh = decode(dir_ / "fresh.png");
  ASSERT_TRUE(second && fresh);
  EXPECT_TRUE(pixels(*second) == pixels(*fresh)) << "the second logo took the first's design";

  // The window's design in progress: another font, kept in the data folder.
  ASSERT_EQ(drive(nlohmann::json::array({{{"frames", 2}},
                                         {{"tap", "Editor/TopBar/Next"}},
                                         {{"seconds", 0.6}},
                                         {{"tap", "Editor/Styling/Fonts/Scroll/Content/Font3"}},
                                         {{"frames", 2}}}),
                  96)
                .code,
            0);
  // The check for lobster proves that the window really stored the font chosen above; otherwise
  // the comparisons below could pass without testing anything.
  const std::string kept = TempDir::read_text(design);
  ASSERT_THAT(kept, ::testing::HasSubstr("lobster"));
  ASSERT_EQ(make(plain + quoted(dir_ / "after.png")).code, 0);
  const auto csv = dir_.write("rows.csv", "Ravens\nWolves\n");
  ASSERT_EQ(make("--batch " + quoted(csv) + " -o " + quoted(dir_ / "rows") + " --size 96").code, 0);
  EXPECT_EQ(TempDir::read_text(design), kept) << "make changed the window's design";
  for (const fs::path& made : {dir_ / "after.png", dir_ / "rows" / "Wolves.png"}) {
    TexturePtr t = decode(made);
    ASSERT_TRUE(t);
    EXPECT_TRUE(pixels(*t) == pixels(*fresh)) << made << " took the window's design";
  }
}

// The README's example bends and stretches a long name after its layout placed it.
TEST_F(MakeCommandTest, TheWholeNameIsFittedInsideThePictureUnlessNoFitIsGiven) {
  const std::string design =
      " --size 360 --font Lobster --preset Blaze --gradient '#FFD700,#FF3000' --warp arc "
      "--bend -12 --warp-width 1.2 --emblem Builtin:3 -o ";
  // The first two commands differ only in --no-fit; the third adds a wide outline, which the fit
  // has to leave room for as well. The text comes first because design opens with a space and ends
  // on -o.
  ASSERT_EQ(make("'Night Wolves'" + design + quoted(dir_ / "fitted.png")).code, 0);
  ASSERT_EQ(make("'Night Wolves' --no-fit" + design + quoted(dir_ / "cut.png")).code, 0);
  ASSERT_EQ(make("'Night Wolves' --outline-width 0.6" + design + quoted(dir_ / "wide.png")).code,
            0);
  // A short name lies well inside: around it, the picture's edges are the background's.
  ASSERT_EQ(make("I" + design + quoted(dir_ / "short.png")).code, 0);
  TexturePtr fitted = decode(dir_ / "fitted.png"), cut = decode(dir_ / "cut.png");
  TexturePtr wide = decode(dir_ / "wide.png"), background = decode(dir_ / "short.png");
  ASSERT_TRUE(fitted && cut && wide && background);
  // The fit keeps 6 of the area's 294 units free: 7 pixels at this size.
  constexpr int kEdge = 5;
  // The 5 pixel frame lies inside the 7 that the fit keeps free (6 / 294 * 360 = 7.3), so a fitted
  // name can't touch it. The frame of --no-fit must differ, or the design would be too small to
  // test the fit at all.
  EXPECT_TRUE(edges(*fitted, kEdge) == edges(*background, kEdge)) << "the name crosses the edge";
  EXPECT_TRUE(edges(*wide, kEdge) == edges(*background, kEdge)) << "the outline crosses the edge";
  EXPECT_FALSE(edges(*cut, kEdge) == edges(*background, kEdge)) << "--no-fit fitted the name";
}

TEST_F(MakeCommandTest, ABatchMakesOneLogoPerRowAndReportsTheBadRowByItsLine) {
  const auto csv = dir_.write("teams.csv",
                              "text,file\n"
                              "\"Wolves, North\",wolves.png\n"
                              "Ночные Волки\n"
                              "\n"
                              "龍の牙\n"
                              "\"The Very Long Team Name That Goes On\"\n"
                              "Rams,../escape.png\n"
                              "Owls\n");
  const fs::path out = dir_ / "logos";
  Outcome o = make("--batch " + quoted(csv) + " -o " + quoted(out) + " --size 64");
  EXPECT_EQ(o.code, 1) << o.out << o.err;
  EXPECT_THAT(o.err, ::testing::HasSubstr("line 6: the text has 36 characters; the logo takes "
                                          "30 at most"));
  EXPECT_THAT(o.err, ::testing::HasSubstr("line 7: the file name \"../escape.png\" is not a "
                                          "plain name in the output folder"));
  // The listing has to match in full, so neither the header nor a failed row may leave a file.
  // wolves.png takes its name from the second column; rows without one get a name from their text.
  EXPECT_THAT(
      TempDir::entries(out),
      ::testing::UnorderedElementsAre("wolves.png", "Ночные Волки.png", "龍の牙.png", "Owls.png"));
  EXPECT_FALSE(fs::exists(dir_ / "escape.png"));
  for (const std::string& name : TempDir::entries(out)) {
    TexturePtr t = decode(out / name);
    ASSERT_TRUE(t);
    EXPECT_EQ(t->width(), 64) << name;
  }
  // Not a terminal: one plain line per logo, then the count.
  EXPECT_THAT(o.out, ::testing::HasSubstr("made " + (out / "Owls.png").string() + "\n"));
  EXPECT_THAT(o.out, ::testing::HasSubstr("4 of 6 logos made, 2 row(s) failed\n"));
}

// Workers share the rows out but reuse one editor each: every logo must still be what a fresh
// run makes of it, and what is printed keeps the rows' order.
TEST_F(MakeCommandTest, ABatchOnSeveralWorkersWritesTheSameBytesInTheSameOrderAsOne) {
  // Eight rows, of which the fifth is too long, so each run exits with 1 and leaves seven files.
  // Short and long names follow one another, so a layout left over from the row before would show.
  const auto csv = dir_.write("teams.csv",
                              "Night Wolves\nQ\nZażółć\n龍の牙\n"
                              "\"The Very Long Team Name That Goes On\"\n"
                              "Ravens\nOwls\nIron Knights\n");
  const std::string design =
      " --size 96 --font Lobster --preset Venom --gradient '#FFD700,#FF3000' --bend -12 "
      "--emblem Builtin:3 -o ";
  Outcome one = make("--batch " + quoted(csv) + design + quoted(dir_ / "one") + " --jobs 1");
  Outcome four = make("--batch " + quoted(csv) + design + quoted(dir_ / "four") + " --jobs 4");
  EXPECT_EQ(one.code, 1) << one.err;
  EXPECT_EQ(four.code, 1) << four.err;
  // The two runs write to different folders, so the folder's path is cut out of the output before
  // comparing. Each pass removes one occurrence, which is why the loop ends.
  auto without_folder = [](std::string text, const fs::path& folder) {
    for (auto at = text.find(folder.string()); at != std::string::npos;
         at = text.find(folder.string()))
      text.erase(at, folder.string().size());
    return text;
  };
  // Equality of the whole output, not of sorted lines, is what checks the order: with four workers
  // a later row can be finished first and still has to be reported in its turn.
  EXPECT_EQ(without_folder(four.out, dir_ / "four"), without_folder(one.out, dir_ / "one"));
  EXPECT_EQ(four.err, one.err);
  ASSERT_EQ(TempDir::entries(dir_ / "one").size(), 7u);
  EXPECT_EQ(TempDir::entries(dir_ / "four"), TempDir::entries(dir_ / "one"));
  for (const std::string& name : TempDir::entries(dir_ / "one"))
    EXPECT_EQ(TempDir::read_text(dir_ / "four" / name), TempDir::read_text(dir_ / "one" / name))
        << name;
  // A batch could differ from single runs in the same way with one worker and with four, and the
  // comparison above wouldn't show it. Making some of the rows again on their own covers that.
  for (const char* text : {"Q", "Owls", "Iron Knights"}) {
    ASSERT_EQ(make(std::string("'") + text + "'" + design + quoted(dir_ / "alone.png")).code, 0);
    EXPECT_EQ(TempDir::read_text(dir_ / "alone.png"),
              TempDir::read_text(dir_ / "four" / (std::string(text) + ".png")))
        << text << " differs from a logo made alone";
  }
}

TEST_F(MakeCommandTest, ABatchPrintsNoRowRawAndRefusesControlsInNamesAndOverlongRows) {
  const auto csv = dir_.write("hostile.csv",
                              "Wolves,\"a\nb.png\"\n"
                              "Owls,\"x\x1b[2J.png\"\n" +
                                  std::string(5000, 'Z') + "\n");
  Outcome o = make("--batch " + quoted(csv) + " -o " + quoted(dir_ / "logos"));
  EXPECT_EQ(o.code, 1);
  // The whole text is compared: the line break and the escape byte appear as \n and \x1b, and the
  // 5000 characters of the long row aren't repeated.
  EXPECT_EQ(o.err,
            "line 1: the file name \"a\\nb.png\" holds a control character (a line break, a "
            "tab, an escape ...)\n"
            "line 3: the file name \"x\\x1b[2J.png\" holds a control character (a line break, "
            "a tab, an escape ...)\n"
            "line 4: the row is longer than 4096 bytes (a logo's text is 30 characters)\n");
  EXPECT_EQ(o.out, "0 of 3 logos made, 3 row(s) failed\n");
  EXPECT_TRUE(TempDir::entries(dir_ / "logos").empty());
}

TEST_F(MakeCommandTest, ABatchOfGoodRowsExitsZero) {
  const auto csv = dir_.write("ok.csv", "Alpha\nBeta\n");
  Outcome o = make("--batch " + quoted(csv) + " -o " + quoted(dir_ / "ok") + " --size 32");
  EXPECT_EQ(o.code, 0) << o.err;
  EXPECT_THAT(TempDir::entries(dir_ / "ok"),
              ::testing::UnorderedElementsAre("Alpha.png", "Beta.png"));
}

// A logo is a file for other programs: its mode is what the umask leaves, as theirs is.
TEST_F(MakeCommandTest, ALogoFileFollowsTheUmask) {
  for (const char* umask : {"022", "077"}) {
    const fs::path logo = dir_ / ("logo-" + std::string(umask) + ".png");
    // run() isn't used because the umask has to be set in the same shell that starts the program.
    const std::string command = "umask " + std::string(umask) + " && HOME=" + dir_.file("home") +
                                " " + BRENVALE_BINARY + " make X -o " + quoted(logo) +
                                " --size 32 --data-dir " + dir_.file("data") + " >/dev/null";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    // A new file usually asks for 0666, and the umask takes bits away: 0666 without 022 leaves
    // 0644, without 077 it leaves 0600. A temporary file created as 0600 and then renamed would
    // keep that mode and fail the first round.
    const auto expected = std::string(umask) == "022" ? 0644 : 0600;
    EXPECT_EQ(static_cast<int>(fs::status(logo).permissions()), expected) << umask;
  }
}

TEST_F(MakeCommandTest, RefusesWhatItCannotMakeWithOneClearLine) {
  const std::string garbage = dir_.write("notafont.ttf", "this is not a font\n").string();
  // A real font with its glyph data scrambled: it opens, but no glyph loads.
  std::string font = TempDir::read_text("/usr/share/fonts/truetype/comfortaa/Comfortaa-Bold.ttf");
  // Every seventh byte from 20000 on is changed, so the start of the file with its table directory
  // stays readable. That is what separates this case from the garbage file, which isn't recognised
  // as a font at all.
  for (std::size_t i = 20000; i < font.size(); i += 7) font[i] = static_cast<char>(font[i] ^ 0x5a);
  const std::string damaged = dir_.write("damaged.ttf", font).string();
  struct Case {
    std::string args;
    // 2 is expected where an option's value is refused, such as a colour, size, width, layout name
    // or file ending, and 1 where the value reads well but the font, emblem, bend or tag line
    // can't be used.
    int code;
    std::string line;
  } cases[] = {
      {"X -o a.png --colour '#GG0000'", 2,
       "--colour: \"#GG0000\" is not a hex colour (#RRGGBB or #RGB, for example #FFD700)"},
      {"X -o a.png --gradient '#FFF,red'", 2, "--gradient: \"red\" is not a hex colour"},
      {"X -o a.png --preset Nope", 2,
       "--preset: no layout named \"Nope\"; the layouts are Blaze, Frost, Venom, Titan, Crown, "
       "Neon, Rogue, Storm, Ember, Shade, Viper, Royal"},
      {"X -o a.gif", 2, "the logo file \"a.gif\" must end in .png, .jpg, .jpeg, .svg or .pdf"},
      {"X -o a.png --size 5000", 2, "the size must be 16 to 4096 pixels, not 5000"},
      {"X -o a.png --outline '#12'", 2,
       "--outline: \"#12\" is not a hex colour (#RRGGBB or #RGB, for example #FFD700)"},
      {"X -o a.png --outline-width 0.75", 2,
       "--outline-width: 0.75 is not a width from 0 (no outline) to 0.6"},
      {"X -o a.png --outline-width -1", 2,
       "--outline-width: -1 is not a width from 0 (no outline) to 0.6"},
      {"X -o a.png --outline-width nan", 2,
       "--outline-width: nan is not a width from 0 (no outline) to 0.6"},
      {"X -o a.png --font " + garbage, 1,
       "cannot open font \"" + garbage + "\": it is not a font file (FreeType error 2)"},
      {"X -o a.png --font " + damaged, 1, "font \"" + damaged + "\" maps no character"},
      {"X -o a.png --bend 40", 1, "the bend goes from -30 to 30, not 40"},
      {"X -o a.png --warp squeeze --bend 3", 1, "the bend slider works in arc mode only"},
      {"X -o a.png --emblem Builtin:99", 1, "the category has no emblem 99 (it lists 8)"},
      {"X -o a.png --emblem nothing.png", 1, "cannot read the emblem picture nothing.png"},
      {"X -o a.png --tagline-colour '#12'", 2,
       "--tagline-colour: \"#12\" is not a hex colour (#RRGGBB or #RGB, for example #FFD700)"},
      {"X -o a.png --tagline Clan --tagline-font Nope", 1,
       "no font named \"Nope\" for the tag line; its fonts are LOGO'S FONT, Bebas Neue Bold"},
      {"X -o a.png --tagline 0123456789012345678901234567890", 1,
       "the tag line has 31 characters; it takes 30 at most"},
  };
  for (const Case& c : cases) {
    Outcome o = make(c.args);
    EXPECT_EQ(o.code, c.code) << c.args;
    EXPECT_THAT(o.err, ::testing::HasSubstr("brenvale make: " + c.line)) << c.args;
    EXPECT_FALSE(fs::exists("a.png"));
  }
}

// A PNG of a few bytes whose header declares width x height pixels (and holds none).
std::string png_declaring(std::uint32_t width, std::uint32_t height) {
  // PNG stores its numbers with the highest byte first, whatever the machine's own order.
  auto be32 = [](std::uint32_t v) {
    return std::string{static_cast<char>(v >> 24), static_cast<char>(v >> 16),
                       static_cast<char>(v >> 8), static_cast<char>(v)};
  };
  // A chunk is length, type, data and checksum. The length counts the data only, while the
  // checksum covers type and data. Both must be right, or a reader could refuse the file for that
  // and not for the declared size.
  auto chunk = [&](const std::string& type, const std::string& data) {
    const std::string body = type + data;
    const auto crc = static_cast<std::uint32_t>(
        crc32(0, reinterpret_cast<const Bytef*>(body.data()), static_cast<uInt>(body.size())));
    return be32(static_cast<std::uint32_t>(data.size())) + body + be32(crc);
  };
  // Width and height take 4 bytes each, and the last five say 8 bits a channel, RGBA, standard
  // compression and filter, and no interlacing, 13 bytes in all. The explicit length 5 is needed
  // because the string holds zero bytes, at which it would otherwise end.
  const std::string header = be32(width) + be32(height) + std::string("\x08\x06\0\0\0", 5);
  return std::string("\x89PNG\r\n\x1a\n", 8) + chunk("IHDR", header) + chunk("IDAT", "") +
         chunk("IEND", "");
}

TEST_F(MakeCommandTest, AnEmblemFileThatIsNoPictureFileIsRefusedAtOnceWithOneLine) {
  const HostileFiles hostile(dir_.path(), ".png", 2ull << 30);
  // The file is tiny, so the limit on file size doesn't catch it. The header declares 5000 * 5000
  // = 25000000 pixels, more than the 16777216 allowed, and the refusal has to come from that.
  const auto bomb = dir_.write("bomb.png", png_declaring(5000, 5000));
  const std::pair<fs::path, std::string> cases[] = {
      {hostile.zero, "is not a regular file (a pipe or a device)"},
      {hostile.fifo, "is not a regular file (a pipe or a device)"},
      {hostile.sparse, "is larger than 67108864 bytes"},
      {bomb, "picture too large: 5000 x 5000 exceeds 16777216 pixels"},
  };
  for (const auto& [file, why] : cases) {
    Outcome o = make("X -o " + quoted(dir_ / "a.png") + " --emblem " + quoted(file));
    EXPECT_EQ(o.code, 1) << file;
    EXPECT_EQ(o.err,
              "brenvale make: cannot read the emblem picture " + file.string() + ": " + why + "\n");
    EXPECT_FALSE(fs::exists(dir_ / "a.png"));
  }
  // A batch reads its emblem once, before its first row.
  const auto csv = dir_.write("teams.csv", "Alpha\nBeta\n");
  // The batch has two rows, yet the message must come once and without a line number.
  Outcome batch = make("--batch " + quoted(csv) + " -o " + quoted(dir_ / "logos") + " --emblem " +
                       quoted(hostile.fifo));
  EXPECT_EQ(batch.code, 1);
  EXPECT_EQ(batch.err, "brenvale make: cannot read the emblem picture " + hostile.fifo.string() +
                           ": is not a regular file (a pipe or a device)\n");
}

TEST_F(MakeCommandTest, FetchesACatalogEmblemFromTheAssetServer) {
  // Port 0 lets the system pick a free port, so the test doesn't clash with other servers. The
  // address given to make is read after start() because the port is known only then.
  AssetServer server(fs::path(BRENVALE_SOURCE_DIR) / "assets" / "server", "127.0.0.1", 0,
                     [](const std::string&) {});
  ASSERT_EQ(server.start().error(), "");
  // The picture on disk that wolves:2 should lead to. The option writes the category in lower
  // case, so its name has to be matched without regard to case.
  const fs::path picture =
      fs::path(BRENVALE_SOURCE_DIR) / "assets/server/quenmar/Wolves/Wolves2.png";
  Outcome fetched = make("Blaze -o " + quoted(dir_ / "fetched.png") +
                         " --size 128 --emblem "
                         "wolves:2 --asset-host " +
                         server.address());
  ASSERT_EQ(fetched.code, 0) << fetched.err;
  Outcome from_file =
      make("Blaze -o " + quoted(dir_ / "file.png") + " --size 128 --emblem " + quoted(picture));
  ASSERT_EQ(from_file.code, 0) << from_file.err;
  // No emblem is named here, so this is the logo a run would give if it quietly ignored --emblem.
  // The fetched logo must differ from it.
  Outcome builtin = make("Blaze -o " + quoted(dir_ / "builtin.png") + " --size 128");
  TexturePtr a = decode(dir_ / "fetched.png"), b = decode(dir_ / "file.png");
  TexturePtr c = decode(dir_ / "builtin.png");
  ASSERT_TRUE(a && b && c);
  EXPECT_TRUE(pixels(*a) == pixels(*b));
  EXPECT_FALSE(pixels(*a) == pixels(*c));

  Outcome missing = make("Blaze -o " + quoted(dir_ / "none.png") +
                         " --emblem Moon:1 "
                         "--asset-host " +
                         server.address());
  EXPECT_EQ(missing.code, 1);
  EXPECT_THAT(missing.err, ::testing::HasSubstr("no emblem category \"Moon\"; the categories "
                                                "are Builtin, "));
}

// Only a logo with a catalog emblem needs the asset server: others fetch nothing (no catalog,
// promotion or notification document) and start no embedded server.
TEST_F(MakeCommandTest, ALogoWithoutACatalogEmblemFetchesNothing) {
  // The server calls the log function while the test waits for make, possibly from another thread,
  // so the list is guarded. Both are declared before the server and are therefore destroyed after
  // it, so the function can't write to a list that is gone.
  std::mutex mutex;
  std::vector<std::string> requests;
  AssetServer server(fs::path(BRENVALE_SOURCE_DIR) / "assets" / "server", "127.0.0.1", 0,
                     [&](const std::string& line) {
                       std::lock_guard lock(mutex);
                       requests.push_back(line);
                     });
  ASSERT_EQ(server.start().error(), "");
  const std::string host = " --size 64 --asset-host " + server.address();
  const fs::path csv = dir_.write("rows.csv", "One\nTwo\n");
  fs::create_directory(dir_ / "rows");
  // Three kinds of run that need no catalog: an emblem from Builtin, no emblem option at all, and
  // a batch on two workers. Each is given the server's address, so a needless request would be
  // recorded.
  for (const std::string& args :
       {"Blaze -o " + quoted(dir_ / "builtin.png") + " --emblem Builtin:2" + host,
        "Blaze -o " + quoted(dir_ / "plain.jpg") + host,
        "--batch " + quoted(csv) + " -o " + quoted(dir_ / "rows") + " --jobs 2" + host}) {
    Outcome made = make(args);
    ASSERT_EQ(made.code, 0) << args << ": " << made.err;
  }
  {
    // The block releases the lock before the next run. If it were still held, the log function
    // would wait for it while the test waits for make.
    std::lock_guard lock(mutex);
    // front() is evaluated only if the check fails, when the list isn't empty.
    EXPECT_TRUE(requests.empty()) << requests.front();
  }
  EXPECT_FALSE(fs::exists(dir_ / "data" / "asset-server.log"));  // nor the embedded one
  // The counter-check: a catalog emblem does produce requests, so the empty list above means no
  // requests and not a log that records nothing.
  Outcome fetched = make("Blaze -o " + quoted(dir_ / "wolf.png") + " --emblem Wolves:1" + host);
  ASSERT_EQ(fetched.code, 0) << fetched.err;
  std::lock_guard lock(mutex);
  EXPECT_FALSE(requests.empty());
}

TEST_F(MakeCommandTest, AFontFileOpenedByPathDrawsTheText) {
  Outcome own = make("Wolves -o " + quoted(dir_ / "own.png") +
                     " --size 96 --font /usr/share/fonts/truetype/dejavu/DejaVuSerif.ttf");
  ASSERT_EQ(own.code, 0) << own.err;
  // A successful exit alone wouldn't show that the font file was used, so its picture is compared
  // with one in a named face.
  Outcome named =
      make("Wolves -o " + quoted(dir_ / "named.png") + " --size 96 --font 'bebas neue'");
  ASSERT_EQ(named.code, 0) << named.err;
  TexturePtr a = decode(dir_ / "own.png"), b = decode(dir_ / "named.png");
  ASSERT_TRUE(a && b);
  EXPECT_FALSE(pixels(*a) == pixels(*b));
}

TEST_F(MakeCommandTest, HelpListsEveryFaceOfTheRowAndEachDrawsTheTextByName) {
  Outcome help = make("--help");
  ASSERT_EQ(help.code, 0);
  // The names come from the program's own list, so a face added there without a mention in the
  // help fails here.
  for (const std::string& name : DisplayFonts::names())
    EXPECT_THAT(help.out, ::testing::HasSubstr(name));
  std::vector<std::vector<Color32>> drawn;
  for (const char* name : {"'bebas neue'", "'Black Ops One'", "'press start 2p'", "Orbitron"}) {
    const fs::path file = dir_ / (std::to_string(drawn.size()) + ".png");
    Outcome made = make("'Night Wolves' -o " + quoted(file) + " --size 128 --font " + name);
    ASSERT_EQ(made.code, 0) << name << ": " << made.err;
    TexturePtr t = decode(file);
    ASSERT_TRUE(t);
    // Each picture is compared with all earlier ones, 0 + 1 + 2 + 3 = 6 pairs, so a name that
    // falls back to another face of the four is noticed.
    for (const auto& other : drawn) EXPECT_FALSE(pixels(*t) == other) << name;
    drawn.push_back(pixels(*t));
  }
}

TEST_F(MakeCommandTest, ExistingCommandsAndHelpStillDispatch) {
  Outcome help = run("--help");
  EXPECT_EQ(help.code, 0);
  EXPECT_THAT(help.out, ::testing::HasSubstr("brenvale make TEXT -o FILE"));
  Outcome make_help = make("--help");
  EXPECT_EQ(make_help.code, 0);
  EXPECT_THAT(make_help.out, ::testing::HasSubstr("--gradient"));
  EXPECT_THAT(make_help.out, ::testing::HasSubstr("--outline-width"));
  EXPECT_THAT(make_help.out, ::testing::HasSubstr("0 (no outline) to 0.6"));
  EXPECT_THAT(make_help.out, ::testing::HasSubstr("--no-fit"));
  EXPECT_THAT(make_help.out, ::testing::HasSubstr("--asset-host"));
  // An unknown option has to exit with 2 and point to the help.
  Outcome wrong = make("X -o a.png --frobnicate");
  EXPECT_EQ(wrong.code, 2);
  EXPECT_THAT(wrong.err, ::testing::HasSubstr("(brenvale make --help lists the options)"));
}

}  // namespace
}  // namespace brenvale
