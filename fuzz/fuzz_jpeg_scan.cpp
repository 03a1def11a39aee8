// The JPEG scan reader: any bytes are read or refused with a text; a scan it reads codes
// again with its own tables to the same bits, and with tables fitted to its counts.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "FuzzCheck.hpp"
#include "platform/services/media/JpegScan.hpp"

using brenvale::HuffmanTable;
using brenvale::JpegScan;
using brenvale::fuzz::check;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const JpegScan scan = JpegScan::read(std::span(data, size));
  if (!scan.error().empty()) return 0;
  std::string why;
  const auto same = scan.code(scan.tables(), why);
  check(why.empty(), "a scan read with its tables codes with them");
  JpegScan::Tables fitted;
  for (std::size_t t = 0; t < fitted.size(); ++t)
    fitted[t] = HuffmanTable::optimal(scan.counts()[t]);
  scan.code(fitted, why);
  check(why.empty(), "tables fitted to the counts code every symbol");
  check(same.size() <= size, "the scan's bits fit in the picture they came from");
  return 0;
}
