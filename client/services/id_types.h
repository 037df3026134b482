#pragma once
// The kinds of identity document a player may verify with. The server is sent the
// kind's own value, never the caption the player reads (which follows the language).

#include <array>
#include <string>
#include <string_view>
#include <vector>

struct IdType {
  std::string_view value;  // what the server keeps
  std::string_view key;    // the caption's key
};

inline constexpr std::array<IdType, 3> kIdTypes{{{"national_id", "Ui.IdType.NationalId"},
                                                 {"passport", "Ui.IdType.Passport"},
                                                 {"driving_licence", "Ui.IdType.DrivingLicence"}}};

// The captions in the current language, in the order of kIdTypes.
std::vector<std::string> IdTypeCaptions();
// The value of the kind at a dropdown position; empty for none.
std::string IdTypeValue(int position);
