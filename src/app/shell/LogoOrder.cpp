/*
 * Tells a path from a name: a slash anywhere, or one of the caller's endings, makes it a file.
 */
#include "app/shell/LogoOrder.hpp"

#include "platform/services/system/FileNames.hpp"

namespace brenvale {

bool LogoOrder::names_a_file(const std::string& value, std::initializer_list<const char*> endings) {
  if (value.find('/') != std::string::npos) return true;
  for (const char* ending : endings)
    if (has_extension(value, ending)) return true;
  return false;
}

}  // namespace brenvale
