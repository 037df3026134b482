#pragma once
// The data folder belongs to one server at a time: a running server holds this
// lock on it, and a second server (or a restore) on the same folder is refused.

#include <string>

namespace server {

class DataLock {
 public:
  explicit DataLock(const std::string& dataDir);  // tries, never waits
  ~DataLock();
  DataLock(const DataLock&) = delete;
  DataLock& operator=(const DataLock&) = delete;
  bool Held() const { return held_; }

 private:
  int fd_ = -1;
  bool held_ = false;
};

}  // namespace server
