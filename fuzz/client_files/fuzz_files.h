#pragma once
// For targets whose decoder reads a file: each input is written to a file in a
// folder of this process, removed again when the input is done.
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include <unistd.h>

namespace fuzzfiles {

inline const std::filesystem::path& Folder() {
  static const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("df_fuzz_" + std::to_string(::getpid()));
  return folder;
}

// Removes the folder when an input is done: libFuzzer may end the process
// without running exit handlers, so nothing is left for the end.
struct Cleanup {
  Cleanup() = default;
  Cleanup(const Cleanup&) = delete;
  Cleanup& operator=(const Cleanup&) = delete;
  ~Cleanup() {
    std::error_code ec;
    std::filesystem::remove_all(Folder(), ec);
  }
};

// Writes `bytes` to `name` in the folder (replacing it) and gives its path.
inline std::filesystem::path Write(const std::string& name, std::string_view bytes) {
  const auto path = Folder() / name;
  std::filesystem::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary | std::ios::trunc).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  return path;
}

inline std::string_view Text(const uint8_t* data, size_t size) { return {reinterpret_cast<const char*>(data), size}; }

}  // namespace fuzzfiles
