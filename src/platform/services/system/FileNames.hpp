// Checks on folder and file names that callers hand to the file services, so that no name
// reaches outside the folder it is meant for.
#pragma once

#include <string_view>

namespace brenvale {

// True when name is one plain folder entry: not empty, not "." or "..", no '/' and no NUL.
bool is_plain_name(std::string_view name);

// True when name ends in extension (".jpg"), ASCII letters compared regardless of case.
bool has_extension(std::string_view name, std::string_view extension);

}  // namespace brenvale
