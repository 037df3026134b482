#include "simulation/room_steps/room_step.h"

namespace replay {

LoggedStep FromConfirmedStep(const rooms::proto::ConfirmedStep& confirmed) {
  LoggedStep step;
  for (size_t k = 0; k < step.size(); ++k) {
    const sim::Input in = sim::Input::FromPacked(confirmed[k].Input);
    step[k].Angle = in.DiscLaunch.Angle;
    step[k].Power = in.DiscLaunch.Power;
    step[k].Present = (confirmed[k].Flags & sim::kInputPlayerNotPresent) == 0;
    if (confirmed[k].Flags & sim::kInputCommand) step[k].Command = confirmed[k].Payload;
  }
  return step;
}

}  // namespace replay

namespace replay {

std::string DeclaredHeader(const InputLog& header) {
  InputLog bare = header;
  bare.Steps.clear();
  bare.Checksums.clear();
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string text;
  for (uint8_t b : WriteInputLog(bare)) text += {kDigits[b >> 4], kDigits[b & 15]};
  return text;
}

std::optional<InputLog> ReadDeclaredHeader(std::string_view text) {
  if (text.size() % 2 != 0) return std::nullopt;
  const auto digit = [](char c) -> int {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
  };
  std::vector<uint8_t> bytes;
  bytes.reserve(text.size() / 2);
  for (size_t i = 0; i < text.size(); i += 2) {
    const int hi = digit(text[i]), lo = digit(text[i + 1]);
    if (hi < 0 || lo < 0) return std::nullopt;
    bytes.push_back(static_cast<uint8_t>(hi << 4 | lo));
  }
  InputLogReadResult read = ReadInputLog(bytes);
  if (!read.Log || !read.Log->Steps.empty()) return std::nullopt;
  return std::move(read.Log);
}

}  // namespace replay
