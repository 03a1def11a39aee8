// Reading a batch with libcsv, fed a byte at a time so every row knows its line.
#include "app/shell/BatchFile.hpp"

#include <csv.h>

#include <memory>
#include <string>

#include "platform/core/RegularFile.hpp"

namespace brenvale {

namespace fs = std::filesystem;

namespace {

// The reading state that libcsv's callbacks fill.
class RowCollector {
 public:
  std::vector<BatchRow> rows;

  // Before each byte is parsed: a row starts at its first byte that is not blank.
  void before(char c) {
    if (!in_row_ && c != ' ' && c != '\t' && c != '\r' && c != '\n') {
      in_row_ = true;
      row_.line = line_;
    }
    if (in_row_) ++row_bytes_;
  }
  // The row has gone past the limit at c; the line break that ends a row is not its own.
  bool too_long(char c) const {
    return row_bytes_ > BatchFile::kLongestRow && c != '\n' && c != '\r';
  }
  void after(char c) {
    if (c == '\n') ++line_;
  }
  void add_field(const char* data, std::size_t size) { row_.fields.emplace_back(data, size); }
  void end_row() {
    if (in_row_) rows.push_back(std::move(row_));
    row_ = {};
    in_row_ = false;
    row_bytes_ = 0;
  }
  // The row under way is bad: what was read of it goes, the fault stays.
  void fail_row(const std::string& error) {
    if (!in_row_) row_.line = line_;
    row_.fields.clear();
    row_.error = error;
    in_row_ = true;
    end_row();
  }
  int line() const { return line_; }

  static void on_field(void* data, std::size_t size, void* self) {
    static_cast<RowCollector*>(self)->add_field(static_cast<const char*>(data), size);
  }
  static void on_row(int, void* self) { static_cast<RowCollector*>(self)->end_row(); }

 private:
  BatchRow row_;
  bool in_row_ = false;
  std::size_t row_bytes_ = 0;  // of the row under way, its quoted line breaks included
  int line_ = 1;
};

// A libcsv parser in strict mode, freed when it goes.
class Parser {
 public:
  Parser() { csv_init(&p_, CSV_STRICT | CSV_STRICT_FINI); }
  ~Parser() { csv_free(&p_); }
  Parser(const Parser&) = delete;
  Parser& operator=(const Parser&) = delete;
  bool feed(char c, RowCollector& rows) {
    return csv_parse(&p_, &c, 1, RowCollector::on_field, RowCollector::on_row, &rows) == 1;
  }
  bool finish(RowCollector& rows) {
    return csv_fini(&p_, RowCollector::on_field, RowCollector::on_row, &rows) == 0;
  }

 private:
  csv_parser p_{};
};

}  // namespace

std::vector<BatchRow> BatchFile::parse(std::string_view text) {
  if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
  RowCollector rows;
  auto parser = std::make_unique<Parser>();
  // The row under way is bad: on again at the next line, with a fresh parser.
  auto skip_row = [&](std::size_t& i, const std::string& fault) {
    rows.fail_row(fault);
    while (i < text.size() && text[i] != '\n') ++i;
    rows.after('\n');
    parser = std::make_unique<Parser>();
  };
  for (std::size_t i = 0; i < text.size(); ++i) {
    rows.before(text[i]);
    if (rows.too_long(text[i])) {
      skip_row(i, "the row is longer than " + std::to_string(kLongestRow) +
                      " bytes (a logo's text is 30 characters)");
    } else if (!parser->feed(text[i], rows)) {
      skip_row(i,
               "not valid CSV: a quote inside a field that is not quoted, or text after a "
               "closing quote (a field with quotes is written \"like \"\"this\"\"\")");
    } else {
      rows.after(text[i]);
    }
  }
  if (!parser->finish(rows))
    rows.fail_row("not valid CSV: a quoted field is not closed (it runs to the end of the file)");
  return std::move(rows.rows);
}

BatchRead BatchFile::read(const fs::path& file) {
  FileBytes read = RegularFile::read(file, kMaxBytes);
  if (read.fault == FileFault::Missing) return Failure{"no batch file " + file.string()};
  if (!read.ok()) return Failure{"the batch file " + file.string() + " " + read.error};
  return parse(read.bytes);
}

}  // namespace brenvale
