/*
 * Reads a player's country and currency, then weighs them against a table's terms: country first,
 * then currency, and the first rule that fails supplies the refusal text.
 */
#include "servers/game/table_access.h"

namespace game {

PlayerPlace PlaceOf(Connection& c, std::int64_t playerId) {
  // A player without a wallet row falls back to the currency in the players table.
  Statement s = c.Prepare("SELECT p.country, COALESCE(w.currency, p.currency) FROM players p "
                          "LEFT JOIN wallets w ON w.player_id = p.id WHERE p.id = ?1");
  s.Bind(1, playerId);
  if (!s.Step()) return {};
  return {s.Text(0), s.Text(1)};
}

std::optional<std::string> TableClosedTo(const Json& details, std::string_view currency, std::int64_t fee, bool paidInCoins,
                                         const PlayerPlace& player) {
  if (details.is_object()) {
    const auto allowed = details.find("allowedCountries");
    // A missing, empty or non-array list limits nobody.
    if (allowed != details.end() && allowed->is_array() && !allowed->empty()) {
      bool listed = false;
      for (const Json& country : *allowed)
        if (country.is_string() && country.get<std::string>() == player.country) listed = true;
      if (!listed) return "This game is not offered in " + (player.country.empty() ? std::string("your country") : player.country);
    }
  }
  // A fee of 0 skips this test, so a free table is open to any currency.
  if (fee > 0 && !paidInCoins && currency != player.currency)
    return "This game is paid in " + std::string(currency) + " and your wallet is in " + player.currency;
  return std::nullopt;
}

}  // namespace game
