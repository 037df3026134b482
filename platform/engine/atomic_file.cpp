/*
 * Replaces a file through a temporary sibling, reads one back whole, and moves an unreadable one
 * out of the way. Failures come back as values: an error text from the writer, an empty optional
 * from the reader and from the move. The move relies on the existence check to pick its new name,
 * because a rename would silently replace a file already there.
 */
#include "platform/engine/atomic_file.h"

#include "platform/log/log.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <fstream>
#include <sstream>
#include <unistd.h>

namespace engine {

std::optional<std::string> WriteFileAtomically(const std::filesystem::path& path, std::string_view bytes,
                                               mode_t mode) {
  std::error_code ec;
  if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), ec);
  if (ec) return "cannot create folder " + path.parent_path().string() + ": " + ec.message();
  // The temporary sits in the target's own folder since a rename cannot cross file systems. The
  // process id keeps two processes that write the same target off each other's bytes.
  const std::string temp = path.string() + ".tmp." + std::to_string(::getpid());
  const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, mode);
  if (fd < 0) return "cannot create " + temp + ": " + std::strerror(errno);
  auto fail = [&](const char* what) {
    // The text is built first: close and unlink may change errno.
    const std::string message = std::string(what) + " " + temp + ": " + std::strerror(errno);
    ::close(fd);
    ::unlink(temp.c_str());
    return message;
  };
  // The mode given to open() is reduced by the umask; secrets must not stay wider.
  if (::fchmod(fd, mode) != 0) return fail("cannot set the mode of");
  size_t written = 0;
  // A write may take fewer bytes than offered: if 4 of 10 are taken, the next call offers the 6
  // from offset 4. Empty input skips the loop and yields an empty file.
  while (written < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + written, bytes.size() - written);
    if (n < 0) {
      // A signal came before any byte was taken, so the same range is tried again.
      if (errno == EINTR) continue;
      return fail("cannot write");
    }
    written += static_cast<size_t>(n);
  }
  // The bytes must reach the disk before the rename, or a crash could leave the target's name on
  // incomplete contents.
  if (::fsync(fd) != 0) return fail("cannot flush");
  if (::close(fd) != 0) {
    ::unlink(temp.c_str());
    return "cannot close " + temp + ": " + std::strerror(errno);
  }
  if (::rename(temp.c_str(), path.c_str()) != 0) {
    const std::string message = "cannot replace " + path.string() + ": " + std::strerror(errno);
    ::unlink(temp.c_str());
    return message;
  }
  return std::nullopt;
}

std::optional<std::string> ReadWholeFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream out;
  out << in.rdbuf();
  // Checks the input stream, not the output one: an empty file sets the fail bit on `out` but is
  // still a successful read of an empty string.
  if (in.bad()) return std::nullopt;
  return out.str();
}

std::optional<std::filesystem::path> SetAside(const std::filesystem::path& file, std::string_view suffix) {
  std::error_code ec;
  for (int n = 0; n < 1000; ++n) {
    auto aside = file;
    aside += std::string(suffix) + (n == 0 ? std::string() : "." + std::to_string(n));
    if (SomethingAt(aside)) continue;
    std::filesystem::rename(file, aside, ec);
    // A failed move ends the search at once; further names are tried only while the earlier ones
    // are taken.
    if (ec) break;
    dflog::Warning(file.string() + " cannot be read; kept aside as " + aside.string());
    return aside;
  }
  dflog::Error(file.string() + " cannot be read nor kept aside; it is left untouched");
  return std::nullopt;
}

bool SomethingAt(const std::filesystem::path& path) {
  std::error_code ec;
  // The link itself is looked at, not its target, so a dangling link also counts as something
  // there.
  return std::filesystem::symlink_status(path, ec).type() != std::filesystem::file_type::not_found ||
         (ec && ec != std::errc::no_such_file_or_directory);
}

}  // namespace engine
