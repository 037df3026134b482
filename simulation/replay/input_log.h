#pragma once
// The input log: everything a match needs to be simulated again from its start -
// the runtime configuration, the players' data and, per step, each slot's input,
// presence and command - and, optionally, the checksum of every step, so a replay
// can be compared with the run that wrote it.
//
// Byte form (little-endian):
//   "DFIL" u16 version
//   i32 update rate, u8 flags (bit 0: every slot is played on this device)
//   u32 length + bytes: the runtime configuration's byte form
//   u8 player count, then per player: u8 slot, i32 arrival step, i32 actor,
//     u32 length + bytes: the runtime player's byte form
//   u32 number of runs, then per run: u32 repeat count and per slot 0..1:
//     u16 angle, u16 power, u8 present, u16 length + bytes: the command's wire form
//   u32 number of checksums, then u64 each
// A run is one step repeated; only a run without commands may repeat.

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace replay {

inline constexpr int kSlotCount = 2;
// The longest match a log may hold: an hour at 60 steps per second. It bounds what a
// hostile repeat count can make the reader allocate and the replay simulate.
inline constexpr int32_t kMaxLogSteps = 60 * 60 * 60;
// The largest log file read: a step of an hour-long log without repeats and with
// commands takes about 30 bytes, its checksum 8.
inline constexpr uintmax_t kMaxLogBytes = uintmax_t{16} << 20;

struct SlotStep {
  uint16_t Angle = 0;
  uint16_t Power = 0;
  bool Present = true;
  std::vector<uint8_t> Command;  // the command's wire form; empty for none

  bool operator==(const SlotStep&) const = default;
};

using LoggedStep = std::array<SlotStep, kSlotCount>;

struct LoggedPlayer {
  int Slot = 0;
  int ArrivalStep = 0;  // the step whose payload carries the data
  int32_t ActorId = 0;
  std::vector<uint8_t> Data;  // the runtime player's byte form

  bool operator==(const LoggedPlayer&) const = default;
};

struct InputLog {
  int32_t UpdateRate = 60;
  bool AllSlotsLocal = true;
  std::vector<uint8_t> Config;  // the runtime configuration's byte form
  std::vector<LoggedPlayer> Players;
  std::vector<LoggedStep> Steps;
  std::vector<uint64_t> Checksums;  // empty, or one per simulated step

  bool operator==(const InputLog&) const = default;
};

struct InputLogReadResult {
  std::optional<InputLog> Log;
  std::string Error;  // set when Log is empty
};

std::vector<uint8_t> WriteInputLog(const InputLog& log);
InputLogReadResult ReadInputLog(std::span<const uint8_t> bytes);

// File forms of the two above; a failure leaves a message in `error`.
bool SaveInputLog(const std::string& path, const InputLog& log, std::string& error);
InputLogReadResult LoadInputLog(const std::string& path);

}  // namespace replay
