// How a batch shows its progress: on a terminal, one bar redrawn in place ("[#####     ] 5/10
// DRAGONS"); elsewhere (a pipe, a log, CI) one plain line per logo made. A bad row is one
// line either way, on the error stream, and the bar is drawn again below it. Whatever it
// prints of a row (a text, a file name, a fault quoting them) is escaped (TerminalText).
#pragma once

#include <iosfwd>
#include <string>

namespace brenvale {

class BatchProgress {
 public:
  static constexpr int kBarWidth = 30;

  // terminal: out is a terminal (isatty), so the bar may be redrawn in place.
  BatchProgress(std::ostream& out, std::ostream& err, bool terminal, int total);

  // Row line's logo is being made.
  void start(int line, const std::string& name);
  void made(const std::string& file);
  void failed(int line, const std::string& error);
  // The last word: how many were made, and how many rows failed.
  void finish();

 private:
  void draw_bar(const std::string& name);
  void clear_bar();

  std::ostream& out_;
  std::ostream& err_;
  bool terminal_;
  int total_;
  int done_ = 0;
  int failed_ = 0;
  bool bar_shown_ = false;
};

}  // namespace brenvale
