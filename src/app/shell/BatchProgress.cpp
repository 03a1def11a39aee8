/*
 * Counts made and failed rows and prints them as a redrawn bar or as plain lines. The bar is
 * always cleared before other text is written, so a fault or the closing summary never lands on
 * its line.
 */
#include "app/shell/BatchProgress.hpp"

#include <ostream>

#include "app/shell/TerminalText.hpp"

namespace brenvale {

BatchProgress::BatchProgress(std::ostream& out, std::ostream& err, bool terminal, int total)
    : out_(out), err_(err), terminal_(terminal), total_(total) {}

void BatchProgress::start(int, const std::string& name) {
  if (terminal_) draw_bar(name);
}

void BatchProgress::draw_bar(const std::string& name) {
  // With 5 of 10 rows done, 5 * 30 / 10 fills 15 cells; a total of 0 gives a full bar. The rows
  // done must not exceed the total, or the count of blanks below goes negative.
  const int filled = total_ > 0 ? (done_ + failed_) * kBarWidth / total_ : kBarWidth;
  out_ << "\r\x1b[2K[" << std::string(static_cast<std::size_t>(filled), '#')
       << std::string(static_cast<std::size_t>(kBarWidth - filled), ' ') << "] " << done_ + failed_
       << "/" << total_ << " " << TerminalText::escaped(name) << std::flush;
  bar_shown_ = true;
}

void BatchProgress::clear_bar() {
  if (!bar_shown_) return;
  out_ << "\r\x1b[2K" << std::flush;
  bar_shown_ = false;
}

void BatchProgress::made(const std::string& file) {
  ++done_;
  if (terminal_) return draw_bar(file);
  out_ << done_ + failed_ << "/" << total_ << " made " << TerminalText::escaped(file) << "\n"
       << std::flush;
}

void BatchProgress::failed(int line, const std::string& error) {
  ++failed_;
  clear_bar();
  err_ << "line " << line << ": " << TerminalText::escaped(error) << "\n" << std::flush;
}

void BatchProgress::finish() {
  clear_bar();
  out_ << done_ << " of " << total_ << " logos made";
  if (failed_ > 0) out_ << ", " << failed_ << " row(s) failed";
  out_ << "\n" << std::flush;
}

}  // namespace brenvale
