#include "simulation/replay/input_log.h"

#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/bytes/little_endian.h"

namespace replay {
namespace {

constexpr char kMagic[4] = {'D', 'F', 'I', 'L'};
constexpr uint16_t kVersion = 4;  // 4: the checksums hash in-order pools as one block; 3: as plain blocks

void Blob32(bytes::Writer& w, const std::vector<uint8_t>& b) {
  w.U32(static_cast<uint32_t>(b.size()));
  w.Raw(b);
}

class Reader : public bytes::Reader {
 public:
  using bytes::Reader::Reader;

  std::vector<uint8_t> Blob(size_t n, const char* what) {
    if (!Ok()) return {};
    if (n > Remaining()) {
      Fail(std::string(what) + " of " + std::to_string(n) + " bytes runs past the end");
      return {};
    }
    const std::span<const uint8_t> b = Raw(n);
    return {b.begin(), b.end()};
  }
  // A count of records each at least `minBytes` long must fit in what is left.
  bool CountFits(uint64_t count, size_t minBytes, const char* what) {
    if (Ok() && count * minBytes > Remaining()) Fail(std::string(what) + " count " + std::to_string(count) + " exceeds the data");
    return Ok();
  }

 protected:
  std::string Told(std::string why) const override { return "input log: " + why + " at byte " + std::to_string(Position()); }
  std::string EndsEarly(size_t) const override { return "unexpected end"; }
};

bool HasCommand(const LoggedStep& step) {
  for (const SlotStep& s : step)
    if (!s.Command.empty()) return true;
  return false;
}

void WriteSlot(bytes::Writer& w, const SlotStep& s) {
  w.U16(s.Angle);
  w.U16(s.Power);
  w.U8(s.Present ? 1 : 0);
  w.U16(static_cast<uint16_t>(s.Command.size()));
  w.Raw(s.Command);
}

SlotStep ReadSlot(Reader& r) {
  SlotStep s;
  s.Angle = r.U16();
  s.Power = r.U16();
  const uint8_t present = r.U8();
  if (present > 1) r.Fail("presence flag " + std::to_string(present));
  s.Present = present == 1;
  s.Command = r.Blob(r.U16(), "command");
  return s;
}

}  // namespace

std::vector<uint8_t> WriteInputLog(const InputLog& log) {
  bytes::Writer w;
  w.Raw(std::span(reinterpret_cast<const uint8_t*>(kMagic), 4));
  w.U16(kVersion);
  w.I32(log.UpdateRate);
  w.U8(log.AllSlotsLocal ? 1 : 0);
  Blob32(w, log.Config);
  w.U8(static_cast<uint8_t>(log.Players.size()));
  for (const LoggedPlayer& p : log.Players) {
    w.U8(static_cast<uint8_t>(p.Slot));
    w.I32(p.ArrivalStep);
    w.I32(p.ActorId);
    Blob32(w, p.Data);
  }
  // Runs of identical command-free steps keep long waits and rolling shots small.
  std::vector<std::pair<uint32_t, size_t>> runs;
  for (size_t i = 0; i < log.Steps.size(); ++i) {
    if (!runs.empty() && !HasCommand(log.Steps[i]) && log.Steps[i] == log.Steps[runs.back().second])
      ++runs.back().first;
    else
      runs.push_back({1, i});
  }
  w.U32(static_cast<uint32_t>(runs.size()));
  for (const auto& [count, index] : runs) {
    w.U32(count);
    for (const SlotStep& s : log.Steps[index]) WriteSlot(w, s);
  }
  w.U32(static_cast<uint32_t>(log.Checksums.size()));
  for (uint64_t c : log.Checksums) w.U64(c);
  return w.Take();
}

InputLogReadResult ReadInputLog(std::span<const uint8_t> bytes) {
  Reader r(bytes);
  InputLog log;
  const std::vector<uint8_t> magic = r.Blob(4, "magic");
  if (r.Ok() && !std::equal(magic.begin(), magic.end(), kMagic)) r.Fail("not an input log");
  const uint16_t version = r.U16();
  if (r.Ok() && version < kVersion) {
    r.Fail("a log of version " + std::to_string(version) + ", older than this build's " + std::to_string(kVersion) +
           ": its checksums are of another form");
  } else if (r.Ok() && version != kVersion) {
    r.Fail("unsupported version " + std::to_string(version));
  }
  log.UpdateRate = r.I32();
  const uint8_t flags = r.U8();
  if (r.Ok() && flags > 1) r.Fail("unknown flags " + std::to_string(flags));
  log.AllSlotsLocal = (flags & 1) != 0;
  log.Config = r.Blob(r.U32(), "runtime configuration");

  const uint8_t playerCount = r.U8();
  if (r.Ok() && playerCount > kSlotCount) r.Fail("player count " + std::to_string(playerCount));
  for (int i = 0; r.Ok() && i < playerCount; ++i) {
    LoggedPlayer p;
    p.Slot = r.U8();
    if (r.Ok() && p.Slot >= kSlotCount) r.Fail("player slot " + std::to_string(p.Slot));
    p.ArrivalStep = r.I32();
    if (r.Ok() && p.ArrivalStep < 0) r.Fail("player arrival step " + std::to_string(p.ArrivalStep));
    p.ActorId = r.I32();
    p.Data = r.Blob(r.U32(), "player data");
    log.Players.push_back(std::move(p));
  }

  const uint32_t runCount = r.U32();
  constexpr size_t kMinRunBytes = 4 + kSlotCount * 7;
  if (r.CountFits(runCount, kMinRunBytes, "run")) {
    for (uint32_t i = 0; r.Ok() && i < runCount; ++i) {
      const uint32_t repeat = r.U32();
      LoggedStep step;
      for (SlotStep& s : step) s = ReadSlot(r);
      if (!r.Ok()) break;
      if (repeat == 0) r.Fail("empty run");
      else if (repeat > 1 && HasCommand(step)) r.Fail("repeated command");
      else if (log.Steps.size() + repeat > kMaxLogSteps) r.Fail("more than " + std::to_string(kMaxLogSteps) + " steps");
      if (!r.Ok()) break;
      log.Steps.insert(log.Steps.end(), repeat, step);
    }
  }

  const uint32_t checksumCount = r.U32();
  if (r.CountFits(checksumCount, 8, "checksum")) {
    log.Checksums.reserve(checksumCount);
    for (uint32_t i = 0; r.Ok() && i < checksumCount; ++i) log.Checksums.push_back(r.U64());
  }
  if (r.Ok() && r.Remaining() != 0) r.Fail(std::to_string(r.Remaining()) + " trailing bytes");
  if (!r.Ok()) return {std::nullopt, r.Error()};
  return {std::move(log), {}};
}

bool SaveInputLog(const std::string& path, const InputLog& log, std::string& error) {
  if (path.empty()) {
    error = "input log: the file name is empty";
    return false;
  }
  const std::vector<uint8_t> bytes = WriteInputLog(log);
  // Written beside the target and renamed over it once whole: a crash or a full
  // disk never leaves half a log under the name, nor spoils an older one.
  const std::string temp = path + ".writing";
  {
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    const bool opened = out.is_open();
    if (out) out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (out) out.close();
    if (!out) {
      std::error_code ignored;
      if (opened) std::filesystem::remove(temp, ignored);
      error = "input log: cannot write \"" + path + "\"";
      return false;
    }
  }
  std::error_code ec;
  std::filesystem::rename(temp, path, ec);
  if (ec) {
    std::filesystem::remove(temp, ec);
    error = "input log: cannot write \"" + path + "\"";
    return false;
  }
  return true;
}

InputLogReadResult LoadInputLog(const std::string& path) {
  namespace fs = std::filesystem;
  const std::string name = "input log \"" + path + "\": ";
  if (path.empty()) return {std::nullopt, "input log: the file name is empty"};
  std::error_code ec;
  // Only a regular file has a size to check before reading: not a folder, a device or a pipe.
  const fs::file_status status = fs::status(path, ec);
  if (ec) return {std::nullopt, name + "cannot be opened: " + ec.message()};
  if (!fs::is_regular_file(status)) return {std::nullopt, name + "is not a regular file"};
  const uintmax_t size = fs::file_size(path, ec);
  if (ec) return {std::nullopt, name + "cannot be read: " + ec.message()};
  if (size > kMaxLogBytes)
    return {std::nullopt, name + std::to_string(size) + " bytes is more than the " + std::to_string(kMaxLogBytes) +
                              " an input log may have"};
  std::ifstream in(path, std::ios::binary);
  if (!in) return {std::nullopt, name + "cannot be opened"};
  std::vector<uint8_t> bytes(static_cast<size_t>(size));
  in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  if (static_cast<uintmax_t>(in.gcount()) != size || in.bad()) return {std::nullopt, name + "cannot be read"};
  InputLogReadResult r = ReadInputLog(bytes);
  if (!r.Log) r.Error = name + r.Error;
  return r;
}

}  // namespace replay
