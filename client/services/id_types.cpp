/*
 * Turns the kIdTypes table into dropdown captions and maps a chosen position back to its value;
 * both rely on the same table order.
 */
#include "client/services/id_types.h"

#include "client/services/localized_text.h"

std::vector<std::string> IdTypeCaptions() {
  std::vector<std::string> out;
  for (const IdType& type : kIdTypes) out.push_back(Localize(type.key));
  return out;
}

std::string IdTypeValue(int position) {
  // Tested before the cast, because -1 would become a huge index; with three kinds, position 3 is
  // already out of range.
  if (position < 0 || position >= static_cast<int>(kIdTypes.size())) return {};
  return std::string(kIdTypes[static_cast<std::size_t>(position)].value);
}
