/*
 * Keeps named texts as files in one data folder and logs what went wrong. Saving, loading, setting
 * aside and deleting all get the path from PathOf, so they agree on the place. The root folder is
 * the shared state: changing it redirects later calls and moves no existing file.
 */
#include "client/api/data_saver.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "platform/engine/atomic_file.h"
#include "platform/log/log.h"

namespace fs = std::filesystem;

namespace {
// Built on first use, so a caller running during static initialisation still finds a constructed
// string.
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

// The name is appended as given: with the root ".", "savelog" becomes "./data/savelog.txt".
std::string DataSaver::PathOf(const std::string& dataFileName) { return (Folder() / (dataFileName + ".txt")).string(); }

bool DataSaver::SaveText(const std::string& text, const std::string& dataFileName) {
  const std::string path = PathOf(dataFileName);
  // The result holds the error text, so an empty one means the file was written.
  const auto failure = engine::WriteFileAtomically(path, text);
  if (!failure) return true;
  dflog::Warning("Failed To PlayerInfo Data to: " + Shown(path));
  dflog::Warning("Error: " + *failure);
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
  auto text = engine::ReadWholeFile(path);
  if (!text) {
    dflog::Warning("Failed To Load Data from: " + Shown(path));
    return std::nullopt;
  }
  dflog::Info("Loaded Data from: " + Shown(path));
  return text;
}

void DataSaver::SetAsideIfThere(const std::string& dataFileName, const std::string& reason) {
  const std::string path = PathOf(dataFileName);
  // loadData comes here after a missing file too; that ordinary case must end without a warning.
  if (!engine::SomethingAt(path)) return;
  dflog::Warning("Failed To Load Data from: " + Shown(path));
  dflog::Warning("Error: " + reason);
  engine::SetAside(path);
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
  // With an error code, remove reports a failure here instead of throwing.
  std::error_code ec;
  fs::remove(path, ec);
  if (ec) {
    dflog::Warning("Failed To Delete Data: " + ec.message());
    return false;
  }
  dflog::Info("Data deleted from: " + Shown(path));
  return true;
}
