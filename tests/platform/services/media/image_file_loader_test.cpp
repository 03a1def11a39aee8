/*
 * Writes real files into a temporary folder and checks the two ways ImageFileLoader hands them
 * out. read returns the picture or an error and leaves the log alone, while load returns a texture
 * in each case tested, falling back to a placeholder and one log line when the file is no use. The
 * log is shared with the loader, so the tests compare its size or its new lines around the calls.
 */
#include "platform/services/media/ImageFileLoader.hpp"

#include <gtest/gtest.h>

#include <fstream>

#include "platform/core/DebugLog.hpp"
#include "support/TempDir.hpp"

namespace brenvale {
namespace {

// The stream is a temporary, closed at the end of the statement, so the file is complete on
// return. Binary mode keeps newline bytes in the picture from being translated.
void write_bytes(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes) {
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()),
             static_cast<std::streamsize>(bytes.size()));
}

// Tells a placeholder by its size and two pixels of its top row, magenta at 0 and black at 7.
bool is_placeholder(const Texture& t) {
  return t.width() == ImageFileLoader::kPlaceholderSize &&
         t.height() == ImageFileLoader::kPlaceholderSize &&
         t.pixel(0, 0) == Color32{255, 0, 255, 255} && t.pixel(7, 0) == Color32{0, 0, 0, 255};
}

TEST(ImageFileLoader, LoadsPngAndJpegFiles) {
  TempDir dir;
  Texture picture(5, 3, PixelFormat::RGB24);
  picture.fill({200, 30, 40, 255});
  write_bytes(dir / "a.png", ImageCodec::encode_png(picture).value());
  write_bytes(dir / "b.jpg", ImageCodec::encode_jpeg(picture, 100).value());
  DebugLog log;
  ImageFileLoader loader(log);
  for (const char* name : {"a.png", "b.jpg"}) {
    EXPECT_TRUE(loader.read(dir / name).ok()) << name;
    TexturePtr t = loader.load(dir / name);
    ASSERT_TRUE(t);
    EXPECT_EQ(t->width(), 5) << name;
    EXPECT_EQ(t->height(), 3) << name;
    // The slack below 200 is for JPEG loss.
    EXPECT_GT(t->pixel(2, 1).r, 190) << name;
  }
  EXPECT_EQ(log.size(), 0u);
}

enum class Make { File, Nothing, Folder };

// bytes matters for Make::File alone; the other two put no file at the path.
struct BadFile {
  const char* name;
  Make make;
  std::vector<std::uint8_t> bytes;
};

TEST(ImageFileLoader, WhatCannotBeLoadedGivesPlaceholderAndErrorNamingTheFile) {
  TempDir dir;
  Texture picture(40, 40, PixelFormat::RGBA32);
  picture.fill({1, 2, 3, 255});
  auto png = ImageCodec::encode_png(picture).value();
  const std::vector<BadFile> cases = {
      {"text.png", Make::File, {'h', 'e', 'l', 'l', 'o'}},
      {"empty.jpg", Make::File, {}},
      {"truncated.png",
       Make::File,
       {png.begin(), png.begin() + static_cast<std::ptrdiff_t>(png.size() / 2)}},
      {"too-large.png", Make::File, png},  // one byte over the loader's cap below
      {"missing.png", Make::Nothing, {}},
      {"folder.png", Make::Folder, {}},
  };
  DebugLog log;
  // The cap refuses the whole PNG on size, though it would decode. The truncated one is half as
  // long, passes the cap and has to fail in decoding.
  ImageFileLoader loader(log, png.size() - 1);
  for (const auto& c : cases) {
    auto path = dir / c.name;
    if (c.make == Make::File) write_bytes(path, c.bytes);
    if (c.make == Make::Folder) std::filesystem::create_directory(path);
    // Taken before read, so that a line logged by read would make the count below two instead of
    // one.
    std::size_t before = log.size();
    // read says why and logs nothing; load logs once and gives the placeholder.
    DecodedImage read = loader.read(path);
    EXPECT_FALSE(read) << c.name;
    EXPECT_FALSE(read.error().empty()) << c.name;
    TexturePtr t = loader.load(path);
    ASSERT_TRUE(t) << c.name;
    EXPECT_TRUE(is_placeholder(*t)) << c.name;
    auto lines = log.lines_since(before);
    ASSERT_EQ(lines.size(), 1u) << c.name;
    EXPECT_TRUE(lines[0].error) << c.name;
    EXPECT_NE(lines[0].text.find(path.string()), std::string::npos) << lines[0].text;
  }
}

TEST(ImageFileLoader, EachPlaceholderIsANewTexture) {
  DebugLog log;
  ImageFileLoader loader(log);
  TexturePtr a = loader.load("/nonexistent/one.png");
  TexturePtr b = loader.load("/nonexistent/two.png");
  EXPECT_NE(a, b);
  // Painting over one placeholder must leave the other untouched, which a shared texture would not
  // allow.
  a->fill({9, 9, 9, 255});
  EXPECT_TRUE(is_placeholder(*b));
}

}  // namespace
}  // namespace brenvale
