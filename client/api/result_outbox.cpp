#include "client/api/result_outbox.h"

#include <filesystem>
#include <system_error>

#include "client/api/data_saver.h"
#include "platform/log/log.h"

std::vector<MatchEndData> ResultOutbox::Pending() const {
  auto text = DataSaver::LoadText(kFileName);
  if (!text) return {};
  try {
    return ReadRecordText<File>(*text).results;
  } catch (const RecordError& e) {
    // Keep the unreadable file aside rather than overwrite results in it.
    const std::string path = DataSaver::PathOf(kFileName);
    std::error_code ec;
    std::filesystem::rename(path, path + ".unreadable", ec);
    dflog::Error("Kept match results are unreadable (moved aside): " + std::string(e.what()));
    return {};
  }
}

void ResultOutbox::Keep(const MatchEndData& result) {
  auto results = Pending();
  std::erase_if(results, [&](const MatchEndData& r) { return r.matchId == result.matchId; });
  results.push_back(result);
  Save(results);
}

void ResultOutbox::Remove(const std::string& matchId) {
  auto results = Pending();
  const auto before = results.size();
  std::erase_if(results, [&](const MatchEndData& r) { return r.matchId == matchId; });
  if (results.size() == before) return;
  if (results.empty()) {
    DataSaver::deleteData(kFileName);
  } else {
    Save(results);
  }
}

void ResultOutbox::Save(const std::vector<MatchEndData>& results) const {
  DataSaver::SaveText(WriteRecord(File{results}).ToString(4), kFileName);
}
