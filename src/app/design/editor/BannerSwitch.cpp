// Banner switching by step.
#include "app/design/editor/BannerSwitch.hpp"

#include "catalog/AssetManager.hpp"
#include "screens/Backevent.hpp"

namespace brenvale {

// The raised emblem grid fills the slot, and the later steps have only the bottom strip.
bool BannerSwitch::centre_fits(int status) {
  return status == Backevent::STARTPANEL;
}

void BannerSwitch::on_update() {
  bool wanted = centre_fits(Backevent::STATUS);
  if (wanted == centre_ || !catalog) return;
  centre_ = wanted;
  if (wanted)
    catalog->Requestbanner();
  else
    catalog->destroybanner();
}

}  // namespace brenvale
