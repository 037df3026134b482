#include "client/api/result_outbox.h"

#include <filesystem>
#include <system_error>

#include "client/api/data_saver.h"
#include "platform/log/log.h"

std::vector<ResultOutbox::Kept> ResultOutbox::All() const {
  auto text = DataSaver::LoadText(kFileName);
  if (!text) return {};
  try {
    return ReadRecordText<File>(*text).kept;
  } catch (const RecordError& e) {
    // Keep the unreadable file aside rather than overwrite results in it.
    const std::string path = DataSaver::PathOf(kFileName);
    std::error_code ec;
    std::filesystem::rename(path, path + ".unreadable", ec);
    dflog::Error("Kept match results are unreadable (moved aside): " + std::string(e.what()));
    return {};
  }
}

std::vector<MatchEndData> ResultOutbox::Pending(const std::string& player) const {
  std::vector<MatchEndData> results;
  for (const Kept& k : All())
    if (k.player == player) results.push_back(k.result);
  return results;
}

void ResultOutbox::Keep(const std::string& player, const MatchEndData& result) {
  auto kept = All();
  std::erase_if(kept, [&](const Kept& k) { return k.player == player && k.result.matchId == result.matchId; });
  kept.push_back({player, result});
  Save(kept);
}

void ResultOutbox::Remove(const std::string& player, const std::string& matchId) {
  auto kept = All();
  const auto before = kept.size();
  std::erase_if(kept, [&](const Kept& k) { return k.player == player && k.result.matchId == matchId; });
  if (kept.size() == before) return;
  if (kept.empty()) {
    DataSaver::deleteData(kFileName);
  } else {
    Save(kept);
  }
}

void ResultOutbox::Save(const std::vector<Kept>& kept) const {
  DataSaver::SaveText(WriteRecord(File{kept}).ToString(4), kFileName);
}
