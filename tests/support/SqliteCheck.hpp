// SQLite's own verdict on a database file, for tests that damage, kill or reopen stores.
#pragma once

#include <string>

namespace brenvale::test_support {

// "ok" for a sound file; otherwise SQLite's first complaint, or "no answer".
std::string integrity(const std::string& path);

}  // namespace brenvale::test_support
