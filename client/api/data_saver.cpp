#include "client/api/data_saver.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

#include "platform/log/log.h"

namespace fs = std::filesystem;

namespace {
std::string& Root() {
  static std::string root = ".";
  return root;
}
fs::path Folder() { return fs::path(Root()) / "data"; }

// Paths are shown the way the phone's console shows them.
std::string Shown(std::string path) {
  std::replace(path.begin(), path.end(), '/', '\\');
  return path;
}
}  // namespace

void DataSaver::SetPersistentDataPath(std::string path) { Root() = std::move(path); }

std::string DataSaver::PathOf(const std::string& dataFileName) { return (Folder() / (dataFileName + ".txt")).string(); }

bool DataSaver::SaveText(const std::string& text, const std::string& dataFileName) {
  const std::string path = PathOf(dataFileName);
  const std::string temp = path + ".tmp";
  std::error_code ec;
  fs::create_directories(Folder(), ec);
  std::string failure;
  if (ec) {
    failure = ec.message();
  } else {
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    out << text;
    out.close();
    if (!out) {
      failure = "cannot write " + temp;
    } else {
      fs::rename(temp, path, ec);
      if (ec) failure = ec.message();
    }
  }
  if (failure.empty()) return true;
  fs::remove(temp, ec);
  dflog::Warning("Failed To PlayerInfo Data to: " + Shown(path));
  dflog::Warning("Error: " + failure);
  return false;
}

std::optional<std::string> DataSaver::LoadText(const std::string& dataFileName) {
  const std::string path = PathOf(dataFileName);
  if (!fs::is_directory(Folder())) {
    dflog::Warning("Directory does not exist");
    return std::nullopt;
  }
  if (!fs::exists(path)) {
    dflog::Info("File does not exist");
    return std::nullopt;
  }
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  if (!in) {
    dflog::Warning("Failed To Load Data from: " + Shown(path));
    return std::nullopt;
  }
  dflog::Info("Loaded Data from: " + Shown(path));
  return text.str();
}

void DataSaver::ReportUnreadable(const std::string& dataFileName, const std::string& reason) {
  dflog::Warning("Failed To Load Data from: " + Shown(PathOf(dataFileName)));
  dflog::Warning("Error: " + reason);
}

bool DataSaver::deleteData(const std::string& dataFileName) {
  const std::string path = PathOf(dataFileName);
  if (!fs::is_directory(Folder())) {
    dflog::Warning("Directory does not exist");
    return false;
  }
  if (!fs::exists(path)) {
    dflog::Info("File does not exist");
    return false;
  }
  std::error_code ec;
  fs::remove(path, ec);
  if (ec) {
    dflog::Warning("Failed To Delete Data: " + ec.message());
    return false;
  }
  dflog::Info("Data deleted from: " + Shown(path));
  return true;
}
