// The JSON value the platform's public headers speak (the driver's dumps, parsed documents):
// nlohmann::json, reached through this header so that controllers name no library.
#pragma once

#include <nlohmann/json.hpp>
