/*
 * Creates the data folder if needed and takes an exclusive, non-waiting flock on its server.lock,
 * kept until the destructor closes the descriptor.
 */
#include "servers/core/data_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <filesystem>

namespace server {

DataLock::DataLock(const std::string& dataDir) {
  std::error_code ignored;
  std::filesystem::create_directories(dataDir, ignored);
  fd_ = ::open((std::filesystem::path(dataDir) / "server.lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  // A failed open leaves held_ false, like a lock held elsewhere.
  held_ = fd_ >= 0 && ::flock(fd_, LOCK_EX | LOCK_NB) == 0;
}

DataLock::~DataLock() {
  if (fd_ >= 0) ::close(fd_);  // closing gives the lock back
}

}  // namespace server
