// Makes a batch's logos on worker processes, each drawing its share in one reused editor
// (MakerSession): processes rather than threads, as the editor's controller is one per
// process. The rows are handed out one at a time, so a slow row holds up no other worker, and
// the results are reported in row order whatever order they finish in.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "app/shell/LogoOrder.hpp"

namespace brenvale {

class LogoMaker;

class BatchWorkers {
 public:
  // index: into the orders; fault: empty when the logo was made.
  using Report = std::function<void(std::size_t index, const std::string& fault)>;

  // Every order must have passed LogoMaker::check_order and have the same size. jobs: at
  // most this many workers (one runs in this process); report is called once per order, in
  // their order, from this thread.
  static void run(const LogoMaker& maker, const std::vector<LogoOrder>& orders, int jobs,
                  const Report& report);
};

}  // namespace brenvale
