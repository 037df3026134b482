/*
 * Keeps match results per player in one JSON file. Each operation loads the whole list, and those
 * that change it write it back through Save; nothing is cached between calls. Load gives an empty
 * list when there is no file or an unreadable one was moved aside, and nullopt when it could not
 * be moved, which stops Keep and Remove before they write.
 */
#include "client/api/result_outbox.h"

#include "client/api/data_saver.h"
#include "platform/engine/atomic_file.h"
#include "platform/log/log.h"

std::optional<std::vector<ResultOutbox::Kept>> ResultOutbox::Load() const {
  const std::string path = DataSaver::PathOf(kFileName);
  if (!engine::SomethingAt(path)) return std::vector<Kept>{};
  std::string why = "it cannot be read";
  if (auto text = engine::ReadWholeFile(path)) {
    try {
      return ReadRecordText<File>(*text).kept;
    } catch (const RecordError& e) {
      why = e.what();
    }
  }
  // The results in it are not lost: the file goes aside under a free name and a
  // new one starts. When it cannot be moved, it is never written over.
  dflog::Error("Kept match results are unreadable: " + why);
  if (!engine::SetAside(path)) return std::nullopt;
  return std::vector<Kept>{};
}

// For readers, a file that could not be moved aside counts as empty.
std::vector<ResultOutbox::Kept> ResultOutbox::All() const { return Load().value_or(std::vector<Kept>{}); }

std::vector<MatchEndData> ResultOutbox::Pending(const std::string& player) const {
  std::vector<MatchEndData> results;
  for (const Kept& k : All())
    if (k.player == player) results.push_back(k.result);
  return results;
}

bool ResultOutbox::Keep(const std::string& player, const MatchEndData& result) {
  auto loaded = Load();
  if (!loaded) return false;
  auto& kept = *loaded;
  // An earlier result of the same player and match gives way, so keeping a match twice leaves one
  // entry, the newer, at the end.
  std::erase_if(kept, [&](const Kept& k) { return k.player == player && k.result.matchId == result.matchId; });
  kept.push_back({player, result});
  return Save(kept);
}

void ResultOutbox::Remove(const std::string& player, const std::string& matchId) {
  auto loaded = Load();
  if (!loaded) return;
  auto& kept = *loaded;
  const auto before = kept.size();
  std::erase_if(kept, [&](const Kept& k) { return k.player == player && k.result.matchId == matchId; });
  // Nothing matched, so the file is left as it is.
  if (kept.size() == before) return;
  if (kept.empty()) {
    DataSaver::deleteData(kFileName);
  } else {
    Save(kept);
  }
}

bool ResultOutbox::Save(const std::vector<Kept>& kept) const {
  return DataSaver::SaveText(WriteRecord(File{kept}).ToString(4), kFileName);
}
