// The clip is the renderer's: this only asks for it.
#include "app/design/editor/ClipArea.hpp"
