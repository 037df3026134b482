#pragma once
// A small JSON file store: one file per name, "<data folder>/data/<name>.txt",
// written as indented UTF-8 JSON. A file that cannot be read is set aside, never
// written over.

#include <optional>
#include <string>

#include "client/api/record_io.h"

class DataSaver {
 public:
  // The application's private data folder; "." until set.
  static void SetPersistentDataPath(std::string path);
  static std::string PathOf(const std::string& dataFileName);

  template <typename T>
  static void saveData(const T& dataToSave, const std::string& dataFileName) {
    SaveText(WriteRecord(dataToSave).ToString(4), dataFileName);
  }

  template <typename T>
  static std::optional<T> loadData(const std::string& dataFileName) {
    auto text = LoadText(dataFileName);
    if (!text) {
      SetAsideIfThere(dataFileName, "it cannot be read");
      return std::nullopt;
    }
    try {
      return ReadRecordText<T>(*text);
    } catch (const RecordError& e) {
      SetAsideIfThere(dataFileName, e.what());
      return std::nullopt;
    }
  }

  static bool deleteData(const std::string& dataFileName);

  // The file's text, written whole or not at all (a temporary file replaces it).
  static bool SaveText(const std::string& text, const std::string& dataFileName);
  static std::optional<std::string> LoadText(const std::string& dataFileName);

 private:
  // A file that is there but cannot be used is moved to a free name beside it
  // (name + ".unreadable", ...), so that the next save does not write over it.
  static void SetAsideIfThere(const std::string& dataFileName, const std::string& reason);
};
