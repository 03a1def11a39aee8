// The rows of a batch of logos, read from a CSV file by libcsv (RFC 4180: fields in double
// quotes may hold commas, line breaks and "" for a quote). Each row keeps the line it starts
// on, so a fault is reported where a person finds it; a row that is not valid CSV, or is
// longer than kLongestRow bytes, is one bad row, and reading goes on at the next line. The
// file itself must be a regular file (RegularFile) of at most kMaxBytes.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Result.hpp"

namespace brenvale {

struct BatchRow {
  int line = 0;                     // from 1, where the row starts
  std::vector<std::string> fields;  // as written, the quotes taken off
  std::string error;                // why the row is not valid CSV; empty when it is
};

// The rows of a batch file, or why the file cannot be read at all.
using BatchRead = Result<std::vector<BatchRow>>;

class BatchFile {
 public:
  // A batch file is a list of names; a larger one is refused rather than read.
  static constexpr std::uintmax_t kMaxBytes = 16u << 20;
  // A row holds a logo's text (30 characters) and a file name: a longer row is refused by
  // its line, and reading goes on at the next line without parsing the rest of it.
  static constexpr std::size_t kLongestRow = 4096;

  static BatchRead read(const std::filesystem::path& file);
  // The rows of CSV text; blank lines hold no row, and a leading UTF-8 byte order mark is
  // skipped.
  static std::vector<BatchRow> parse(std::string_view text);
};

}  // namespace brenvale
