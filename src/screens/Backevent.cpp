// The panel state.
#include "screens/Backevent.hpp"

#include "platform/core/Json.hpp"

namespace brenvale {

void Backevent::reset_statics() {
  STATUS = STARTPANEL;
}

Backevent::~Backevent() {
  reset_statics();
}

void Backevent::dump(nlohmann::json& out) const {
  out["STATUS"] = STATUS;
}

}  // namespace brenvale
