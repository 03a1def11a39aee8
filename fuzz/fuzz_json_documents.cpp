// The JSON reader over the remote documents' records (catalog, promotions, notifications):
// any bytes read as a record or fail with a text, never both and never neither.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "FuzzCheck.hpp"
#include "support/SampleDocuments.hpp"

namespace {

using namespace brenvale;

template <class Record>
void read_as(std::string_view text) {
  JsonParsed<Record> parsed = JsonReader::parse<Record>(text);
  fuzz::check(parsed.value.has_value() == parsed.error.empty(),
              "a parse gives a record or an error text, not both");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  read_as<test_support::CatalogDocument>(text);
  read_as<test_support::PromotionDocument>(text);
  read_as<test_support::NotificationDocument>(text);
  return 0;
}
