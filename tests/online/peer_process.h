#pragma once
// The other copy of the game in the online tests, in a process of its own
// (online_peer), and the "key value" lines it writes of what it saw.

#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "tests/fakes/child_process.h"

namespace onlinetest {

class Peer : public fakes::ChildProcess {
 public:
  explicit Peer(const std::map<std::string, std::string>& args) : ChildProcess(Words(args), {}, false) {}
  int Wait() { return Exit(std::chrono::seconds(120)); }

 private:
  static std::vector<std::string> Words(const std::map<std::string, std::string>& args) {
    std::vector<std::string> words{DF_ONLINE_PEER};
    for (const auto& [k, v] : args) words.insert(words.end(), {k, v});
    return words;
  }
};

inline std::map<std::string, std::string> ReadLines(const std::filesystem::path& file) {
  std::map<std::string, std::string> out;
  std::ifstream in(file);
  for (std::string line; std::getline(in, line);) {
    const size_t space = line.find(' ');
    out[line.substr(0, space)] = space == std::string::npos ? "" : line.substr(space + 1);
  }
  return out;
}

}  // namespace onlinetest
