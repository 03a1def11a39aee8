// Serving a test's folder and reading back its access lines.
#include "support/ServedSite.hpp"

#include <gtest/gtest.h>

#include <algorithm>

#include "platform/core/Texture.hpp"
#include "platform/services/media/ImageCodec.hpp"
#include "server/AssetServer.hpp"

namespace brenvale::test_support {

ServedSite::ServedSite(const std::filesystem::path& contents) {
  // The copy goes into the folder dir_ has already made, and the recursive option brings its
  // subfolders along.
  if (!contents.empty())
    std::filesystem::copy(contents, root(), std::filesystem::copy_options::recursive);
  // Port 0 lets the system choose a free port, so address() must ask the server for the real one.
  server_ =
      std::make_unique<AssetServer>(dir_.path(), "127.0.0.1", 0, [this](const std::string& l) {
        // Shares its lock with gets() and count(), so a test can read the lines while the server
        // adds more.
        std::lock_guard lock(mutex_);
        access_.push_back(l);
      });
  // Attached before start(), so the gate is in place before a first request can arrive.
  gate_ = std::make_unique<AnswerGate>(*server_);
  EXPECT_EQ(server_->start().error(), "");
}

ServedSite::~ServedSite() {
  // Stopped while the members still stand, because the access callback writes to access_ through
  // this object.
  server_->stop();
}

void ServedSite::write(const std::string& relative, const std::string& bytes) const {
  dir_.write(relative, bytes);
}

void ServedSite::write_png(const std::string& relative, const Texture& picture) const {
  EncodedImage png = ImageCodec::encode_png(picture);
  ASSERT_TRUE(png) << png.error();
  write(relative, std::string(png->begin(), png->end()));
}

std::string ServedSite::address() const {
  return server_->address();
}

std::string ServedSite::url(const std::string& path) const {
  return "http://" + address() + path;
}

std::vector<std::string> ServedSite::gets() {
  std::lock_guard lock(mutex_);
  std::vector<std::string> out;
  // In "GET /a.png 200" the second space is at 10, so 6 characters from 4 give "/a.png".
  for (const auto& l : access_)
    if (l.starts_with("GET ")) out.push_back(l.substr(4, l.find(' ', 4) - 4));
  return out;
}

std::size_t ServedSite::count() {
  std::lock_guard lock(mutex_);
  return access_.size();
}

bool ServedSite::shows(const TexturePtr& texture, const std::string& path) const {
  // The leading slash must go: joined as an absolute path, it would replace root().
  std::string bytes = TempDir::read_text(root() / path.substr(1));
  DecodedImage file =
      ImageCodec::decode({reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()});
  return texture && file && texture->width() == (*file)->width() &&
         texture->height() == (*file)->height() &&
         std::equal(texture->data(), texture->data() + texture->size_bytes(), (*file)->data(),
                    (*file)->data() + (*file)->size_bytes());
}

}  // namespace brenvale::test_support
