// The saved-logo gallery's world on real folders below a test's folder: the preferences in
// "data", the album "A Brenvale" in "Pictures", the real loader, gallery saver (keeping designs in
// "data") and share sheet (whose desktop launcher only says yes), the desktop's trash in "Trash",
// and one-colour pictures written into the album.
#pragma once

#include <filesystem>
#include <string>

#include "platform/core/Math.hpp"

namespace brenvale {

class Engine;

namespace test_support {

// Gives engine the gallery's services on the folders below dir, making its data folder.
void provide_gallery_services(Engine& engine, const std::filesystem::path& dir);
// Waits until the pictures asked for in the background are decoded (none without the service),
// so that a test's frame counts do not hang on the worker's speed.
void finish_pictures(Engine& engine);
// The album the gallery saver writes below dir.
std::filesystem::path album_below(const std::filesystem::path& dir);
// Writes a picture of one colour as album/name (making the album), a PNG or, with jpeg, a
// JPEG at quality 100; returns its path.
std::filesystem::path write_picture(const std::filesystem::path& album, const std::string& name,
                                    Color32 colour, int width, int height, bool jpeg = false);

}  // namespace test_support
}  // namespace brenvale
