// The tile chooser.
#include "gallery/setcreation.hpp"

#include "gallery/MyCreationManager.hpp"
#include "platform/core/Json.hpp"
#include "platform/engine/scene/Node.hpp"
#include "platform/engine/ui/ImageView.hpp"
#include "workspace/DumpFields.hpp"

namespace brenvale {

void setcreation::settexture() {
  // The picture is passed on only when both views exist, but PATH is stored either way, in the
  // static that MyCreationManager::share() and edit() read.
  auto* image = node().get_component<ImageView>();
  if (showimg && image) showimg->set_sprite(image->sprite());
  MyCreationManager::lastfilepath = PATH;
}

void setcreation::dump(nlohmann::json& out) const {
  DumpFields(out).field("showimg", showimg).field("PATH", PATH);
}

}  // namespace brenvale
