/*
 * Makes the three paths in member order and throws as soon as one cannot be made. The names must
 * be free, since neither the link nor the FIFO replaces an existing file.
 */
#include "support/HostileFiles.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <stdexcept>

namespace brenvale {

HostileFiles::HostileFiles(const std::filesystem::path& folder, const std::string& ending,
                           std::uintmax_t sparse_bytes)
    : zero(folder / ("zero" + ending)),
      fifo(folder / ("fifo" + ending)),
      sparse(folder / ("sparse" + ending)) {
  std::filesystem::create_symlink("/dev/zero", zero);
  if (::mkfifo(fifo.c_str(), 0600) != 0) throw std::runtime_error("mkfifo " + fifo.string());
  const int fd = ::open(sparse.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  // Growing the empty file by ftruncate writes no data, which keeps it sparse.
  const bool sized = fd >= 0 && ::ftruncate(fd, static_cast<off_t>(sparse_bytes)) == 0;
  if (fd >= 0) ::close(fd);
  if (!sized) throw std::runtime_error("ftruncate " + sparse.string());
}

}  // namespace brenvale
