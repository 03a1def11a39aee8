// Serving a test's folder and reading back its access lines.
#include "support/ServedSite.hpp"

#include <gtest/gtest.h>

#include "platform/core/Texture.hpp"
#include "platform/services/media/ImageCodec.hpp"
#include "server/AssetServer.hpp"

namespace brenvale::test_support {

ServedSite::ServedSite() {
  server_ =
      std::make_unique<AssetServer>(dir_.path(), "127.0.0.1", 0, [this](const std::string& l) {
        std::lock_guard lock(mutex_);
        access_.push_back(l);
      });
  EXPECT_EQ(server_->start(), "");
}

ServedSite::~ServedSite() {
  server_->stop();
}

void ServedSite::write(const std::string& relative, const std::string& bytes) const {
  dir_.write(relative, bytes);
}

void ServedSite::write_png(const std::string& relative, const Texture& picture) const {
  EncodedImage png = ImageCodec::encode_png(picture);
  ASSERT_FALSE(png.bytes.empty()) << png.error;
  write(relative, std::string(png.bytes.begin(), png.bytes.end()));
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
  for (const auto& l : access_)
    if (l.starts_with("GET ")) out.push_back(l.substr(4, l.find(' ', 4) - 4));
  return out;
}

}  // namespace brenvale::test_support
