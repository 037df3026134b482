#include "servers/game/schema.h"

namespace game {

namespace {

constexpr std::string_view kAccounts = R"sql(
CREATE TABLE players (
  id INTEGER PRIMARY KEY,
  user_name TEXT NOT NULL UNIQUE COLLATE NOCASE,
  password_hash TEXT NOT NULL,
  country TEXT NOT NULL,
  gender TEXT NOT NULL DEFAULT '',
  whatsapp TEXT NOT NULL DEFAULT '',
  email TEXT NOT NULL DEFAULT '',
  mobile TEXT NOT NULL DEFAULT '',
  full_name TEXT NOT NULL DEFAULT '',
  date_of_birth TEXT NOT NULL DEFAULT '',
  currency TEXT NOT NULL DEFAULT 'KES',
  verification_status TEXT NOT NULL DEFAULT 'unverified',
  login_count INTEGER NOT NULL DEFAULT 0,
  created_at INTEGER NOT NULL
);
CREATE TABLE sessions (
  token_digest TEXT PRIMARY KEY,
  player_id INTEGER NOT NULL REFERENCES players(id),
  created_at INTEGER NOT NULL,
  expires_at INTEGER NOT NULL,
  revoked INTEGER NOT NULL DEFAULT 0
);
CREATE INDEX sessions_by_player ON sessions(player_id);
)sql";

// Money is in minor units (cents) everywhere in storage.
constexpr std::string_view kGame = R"sql(
CREATE TABLE cards (
  id TEXT PRIMARY KEY,
  kind TEXT NOT NULL CHECK (kind IN ('oneonone', 'league')),
  game_name TEXT NOT NULL,
  bet_type TEXT NOT NULL DEFAULT '',
  entry_fee INTEGER NOT NULL CHECK (entry_fee >= 0),
  currency TEXT NOT NULL,
  goals_to_win INTEGER NOT NULL DEFAULT 3,
  prizes TEXT NOT NULL DEFAULT '[]',
  news TEXT NOT NULL DEFAULT '[]',
  rules TEXT NOT NULL DEFAULT '[]',
  wallet_type TEXT NOT NULL DEFAULT 'wallet',
  max_challenge INTEGER NOT NULL DEFAULT 0,
  max_matches INTEGER NOT NULL DEFAULT 0,
  highlighted INTEGER NOT NULL DEFAULT 0,
  status TEXT NOT NULL DEFAULT 'Active',
  position INTEGER NOT NULL DEFAULT 0
);
CREATE TABLE countries (
  name TEXT PRIMARY KEY,
  code TEXT NOT NULL,
  currency TEXT NOT NULL,
  dial_code TEXT NOT NULL,
  position INTEGER NOT NULL DEFAULT 0
);
CREATE TABLE news (
  id INTEGER PRIMARY KEY,
  text TEXT NOT NULL,
  country TEXT NOT NULL DEFAULT ''
);
CREATE TABLE geolocation (
  address TEXT PRIMARY KEY,
  country_code TEXT NOT NULL,
  country TEXT NOT NULL
);
CREATE TABLE wallets (
  player_id INTEGER PRIMARY KEY REFERENCES players(id),
  balance INTEGER NOT NULL DEFAULT 0 CHECK (balance >= 0),
  currency TEXT NOT NULL
);
CREATE TABLE transactions (
  id INTEGER PRIMARY KEY,
  player_id INTEGER NOT NULL REFERENCES players(id),
  amount INTEGER NOT NULL,
  balance_after INTEGER NOT NULL,
  kind TEXT NOT NULL,
  reference TEXT NOT NULL DEFAULT '',
  created_at INTEGER NOT NULL
);
CREATE INDEX transactions_by_player ON transactions(player_id, id);
CREATE TABLE idempotent_answers (
  player_id INTEGER NOT NULL REFERENCES players(id),
  route TEXT NOT NULL,
  key TEXT NOT NULL,
  answer TEXT NOT NULL,
  created_at INTEGER NOT NULL,
  PRIMARY KEY (player_id, route, key)
);
CREATE TABLE tickets (
  id INTEGER PRIMARY KEY,
  player_id INTEGER NOT NULL REFERENCES players(id),
  card_id TEXT NOT NULL REFERENCES cards(id),
  price INTEGER NOT NULL,
  match_id INTEGER,
  created_at INTEGER NOT NULL
);
CREATE INDEX tickets_by_player ON tickets(player_id, card_id);
CREATE TABLE matches (
  id INTEGER PRIMARY KEY,
  player_one TEXT NOT NULL,
  player_two TEXT NOT NULL,
  player_one_id INTEGER,
  player_two_id INTEGER,
  room_name TEXT NOT NULL DEFAULT '',
  match_type TEXT NOT NULL DEFAULT '',
  card_id TEXT NOT NULL DEFAULT '',
  secret_id TEXT NOT NULL DEFAULT '',
  is_rematch INTEGER NOT NULL DEFAULT 0,
  created_by INTEGER NOT NULL REFERENCES players(id),
  created_at INTEGER NOT NULL,
  status TEXT NOT NULL DEFAULT 'pending',
  state INTEGER NOT NULL DEFAULT 0,
  turn INTEGER NOT NULL DEFAULT 0,
  p1_goal INTEGER NOT NULL DEFAULT 0,
  p2_goal INTEGER NOT NULL DEFAULT 0,
  p1_duration REAL NOT NULL DEFAULT 0,
  p2_duration REAL NOT NULL DEFAULT 0,
  duration REAL NOT NULL DEFAULT 0,
  winner_name TEXT NOT NULL DEFAULT '',
  reason TEXT NOT NULL DEFAULT '',
  is_valid INTEGER NOT NULL DEFAULT 1,
  result_by INTEGER,
  finished_at INTEGER
);
CREATE INDEX matches_by_one ON matches(player_one_id, status);
CREATE INDEX matches_by_two ON matches(player_two_id, status);
CREATE TABLE friends (
  player_id INTEGER NOT NULL REFERENCES players(id),
  friend_id INTEGER NOT NULL REFERENCES players(id),
  created_at INTEGER NOT NULL,
  PRIMARY KEY (player_id, friend_id)
);
CREATE TABLE uploads (
  id INTEGER PRIMARY KEY,
  player_id INTEGER NOT NULL REFERENCES players(id),
  file TEXT NOT NULL,
  created_at INTEGER NOT NULL
);
CREATE TABLE verifications (
  id INTEGER PRIMARY KEY,
  player_id INTEGER NOT NULL REFERENCES players(id),
  id_type TEXT NOT NULL,
  id_number TEXT NOT NULL,
  full_name TEXT NOT NULL,
  email TEXT NOT NULL,
  date_of_birth TEXT NOT NULL,
  mobile TEXT NOT NULL,
  id_upload TEXT NOT NULL,
  selfie_upload TEXT NOT NULL,
  created_at INTEGER NOT NULL
);
)sql";

// What the menus show of a card besides its price: dates, rules, organizer, brand
// (a JSON object from the seed data); the partner zones of the tournament screens.
constexpr std::string_view kCardDetails = R"sql(
ALTER TABLE cards ADD COLUMN details TEXT NOT NULL DEFAULT '{}';
CREATE TABLE chillzones (
  id TEXT PRIMARY KEY,
  name TEXT NOT NULL,
  status TEXT NOT NULL DEFAULT 'active',
  brand TEXT NOT NULL DEFAULT '{}',
  category TEXT NOT NULL DEFAULT '{}',
  position INTEGER NOT NULL DEFAULT 0
);
)sql";

// The request an idempotency key was first used for, so that its reuse for another is refused.
constexpr std::string_view kRequestDigests = R"sql(
ALTER TABLE idempotent_answers ADD COLUMN request_digest TEXT NOT NULL DEFAULT '';
)sql";

// Each registered player's statistics over the valid finished matches: of each card
// (card_id), of each kind of match (match_type), and of all ('' for both). A trigger
// counts a match in the transaction that finishes it, wherever that happens, so a
// board reads its rows in rank order instead of every match ever played. The
// matches finished before are counted once here, in the order they were stored.
constexpr std::string_view kTallies = R"sql(
CREATE TABLE tallies (
  card_id TEXT NOT NULL,
  match_type TEXT NOT NULL,
  player_id INTEGER NOT NULL REFERENCES players(id),
  user_name TEXT NOT NULL,
  country TEXT NOT NULL,
  played INTEGER NOT NULL DEFAULT 0,
  win INTEGER NOT NULL DEFAULT 0,
  loss INTEGER NOT NULL DEFAULT 0,
  draw INTEGER NOT NULL DEFAULT 0,
  goal_for INTEGER NOT NULL DEFAULT 0,
  goal_against INTEGER NOT NULL DEFAULT 0,
  clean_sheet INTEGER NOT NULL DEFAULT 0,
  streak INTEGER NOT NULL DEFAULT 0,
  best_streak INTEGER NOT NULL DEFAULT 0,
  seconds REAL NOT NULL DEFAULT 0,
  points INTEGER NOT NULL DEFAULT 0,
  goal_diff INTEGER NOT NULL DEFAULT 0,
  PRIMARY KEY (card_id, match_type, player_id)
);
CREATE INDEX tallies_by_rank ON tallies(card_id, match_type, points DESC, goal_diff DESC, user_name);
CREATE INDEX tallies_by_name ON tallies(card_id, match_type, user_name);
CREATE TRIGGER tally_result AFTER UPDATE OF status ON matches
WHEN NEW.status = 'finished' AND OLD.status <> 'finished' AND NEW.is_valid = 1
BEGIN
  INSERT INTO tallies (card_id, match_type, player_id, user_name, country, played, win, loss, draw, goal_for,
                       goal_against, clean_sheet, streak, best_streak, seconds, points, goal_diff)
  SELECT k.card_id, k.match_type, p.id, p.user_name, p.country, 1, s.win, s.loss, s.draw, s.gf, s.ga, s.ga = 0,
         s.win, s.win, CAST(NEW.duration AS REAL), 3 * s.win + s.draw, s.gf - s.ga
  FROM (SELECT id, gf, ga, NEW.winner_name = name AS win,
               NEW.winner_name <> name AND NEW.winner_name IN ('DRAW', '') AS draw,
               NEW.winner_name <> name AND NEW.winner_name NOT IN ('DRAW', '') AS loss
        FROM (SELECT NEW.player_one_id AS id, NEW.player_one AS name, NEW.p1_goal AS gf, NEW.p2_goal AS ga
              UNION ALL
              SELECT NEW.player_two_id, NEW.player_two, NEW.p2_goal, NEW.p1_goal)
        WHERE id IS NOT NULL) s
  JOIN players p ON p.id = s.id
  JOIN (SELECT NEW.card_id AS card_id, '' AS match_type UNION SELECT '', '' UNION SELECT '', NEW.match_type) k
  WHERE true
  ON CONFLICT (card_id, match_type, player_id) DO UPDATE SET
    played = played + 1, win = win + excluded.win, loss = loss + excluded.loss, draw = draw + excluded.draw,
    goal_for = goal_for + excluded.goal_for, goal_against = goal_against + excluded.goal_against,
    clean_sheet = clean_sheet + excluded.clean_sheet,
    streak = CASE WHEN excluded.win THEN streak + 1 ELSE 0 END,
    best_streak = MAX(best_streak, CASE WHEN excluded.win THEN streak + 1 ELSE 0 END),
    seconds = seconds + excluded.seconds, points = points + excluded.points, goal_diff = goal_diff + excluded.goal_diff;
END;
UPDATE matches SET status = 'recounting' WHERE status = 'finished';
UPDATE matches SET status = 'finished' WHERE status = 'recounting';
CREATE INDEX matches_by_card ON matches(card_id, status);
)sql";

// A player's finished matches of one card (the tables' standings count them on every
// listing) are found by player first: by card first, a table's whole history was read.
constexpr std::string_view kPlayedByPlayer = R"sql(
DROP INDEX matches_by_card;
CREATE INDEX matches_by_one_card ON matches(player_one_id, card_id, status);
CREATE INDEX matches_by_two_card ON matches(player_two_id, card_id, status);
)sql";

// The double-entry ledger under the wallets, the brand coin wallets, and the
// payments that outside providers carry out (mobile money, card) with the
// one-time codes that guard payouts (only a salted digest of a code is kept).
// Each wallet's balance so far opens against the house.
constexpr std::string_view kLedger = R"sql(
CREATE TABLE ledger_postings (
  id INTEGER PRIMARY KEY,
  kind TEXT NOT NULL,
  reference TEXT NOT NULL DEFAULT '',
  created_at INTEGER NOT NULL
);
CREATE TABLE ledger_entries (
  id INTEGER PRIMARY KEY,
  posting_id INTEGER NOT NULL REFERENCES ledger_postings(id),
  account TEXT NOT NULL,
  amount INTEGER NOT NULL
);
CREATE INDEX ledger_entries_by_account ON ledger_entries(account);
CREATE TABLE ledger_accounts (
  name TEXT PRIMARY KEY,
  balance INTEGER NOT NULL DEFAULT 0
);
CREATE TABLE coin_wallets (
  player_id INTEGER NOT NULL REFERENCES players(id),
  brand_id TEXT NOT NULL,
  balance INTEGER NOT NULL DEFAULT 0 CHECK (balance >= 0),
  PRIMARY KEY (player_id, brand_id)
);
ALTER TABLE transactions ADD COLUMN wallet_type TEXT NOT NULL DEFAULT 'wallet';
ALTER TABLE transactions ADD COLUMN brand_id TEXT NOT NULL DEFAULT '';
ALTER TABLE transactions ADD COLUMN status TEXT NOT NULL DEFAULT 'completed';
ALTER TABLE transactions ADD COLUMN posting_id INTEGER;
CREATE TABLE payments (
  id INTEGER PRIMARY KEY,
  player_id INTEGER NOT NULL REFERENCES players(id),
  road TEXT NOT NULL,
  direction TEXT NOT NULL CHECK (direction IN ('in', 'out')),
  amount INTEGER NOT NULL CHECK (amount > 0),
  charges INTEGER NOT NULL DEFAULT 0,
  phone TEXT NOT NULL DEFAULT '',
  correspondent TEXT NOT NULL DEFAULT '',
  card_last4 TEXT NOT NULL DEFAULT '',
  status TEXT NOT NULL DEFAULT 'pending',
  provider_ref TEXT NOT NULL DEFAULT '',
  message TEXT NOT NULL DEFAULT '',
  status_checks INTEGER NOT NULL DEFAULT 0,
  created_at INTEGER NOT NULL,
  settled_at INTEGER
);
CREATE INDEX payments_by_player ON payments(player_id, status);
CREATE TABLE one_time_codes (
  player_id INTEGER PRIMARY KEY REFERENCES players(id),
  mobile TEXT NOT NULL,
  salt TEXT NOT NULL,
  digest TEXT NOT NULL,
  expires_at INTEGER NOT NULL,
  attempts INTEGER NOT NULL DEFAULT 0,
  verified_until INTEGER NOT NULL DEFAULT 0
);
INSERT INTO ledger_postings (id, kind, reference, created_at)
  SELECT -player_id, 'opening', CAST(player_id AS TEXT), 0 FROM wallets WHERE balance <> 0;
INSERT INTO ledger_entries (posting_id, account, amount)
  SELECT -player_id, 'cash:' || player_id, balance FROM wallets WHERE balance <> 0;
INSERT INTO ledger_entries (posting_id, account, amount)
  SELECT -player_id, 'house:opening', -balance FROM wallets WHERE balance <> 0;
INSERT INTO ledger_accounts (name, balance) SELECT 'house:opening', -SUM(balance) FROM wallets HAVING SUM(balance) <> 0;
)sql";

// One account per name as people read it, whatever the case or script: the name's key
// (case-folded, compatibility forms unfolded) is unique. The server fills in the keys
// of the accounts made before them at its start.
constexpr std::string_view kNameKeys = R"sql(
ALTER TABLE players ADD COLUMN name_key TEXT;
CREATE UNIQUE INDEX players_by_name_key ON players(name_key);
)sql";

// The match history's counts, kept as each match finishes, and its listings read in
// order from an index: neither reads every finished match. A count's '' card or name
// stands for any.
constexpr std::string_view kHistory = R"sql(
CREATE TABLE history_counts (
  card_id TEXT NOT NULL,
  player_name TEXT NOT NULL,
  finished INTEGER NOT NULL DEFAULT 0,
  PRIMARY KEY (card_id, player_name)
);
CREATE TRIGGER history_count AFTER UPDATE OF status ON matches
WHEN NEW.status = 'finished' AND OLD.status <> 'finished'
BEGIN
  INSERT INTO history_counts (card_id, player_name, finished)
  SELECT c.card_id, n.player_name, 1
  FROM (SELECT '' AS card_id UNION SELECT NEW.card_id) c,
       (SELECT '' AS player_name UNION SELECT NEW.player_one UNION SELECT NEW.player_two) n
  WHERE true
  ON CONFLICT (card_id, player_name) DO UPDATE SET finished = finished + 1;
END;
INSERT INTO history_counts (card_id, player_name, finished)
  SELECT '', '', COUNT(*) FROM matches WHERE status = 'finished' HAVING COUNT(*) > 0;
INSERT INTO history_counts (card_id, player_name, finished)
  SELECT card_id, '', COUNT(*) FROM matches WHERE status = 'finished' AND card_id <> '' GROUP BY card_id;
INSERT INTO history_counts (card_id, player_name, finished)
  SELECT '', player_name, COUNT(*) FROM (
    SELECT id, player_one AS player_name FROM matches WHERE status = 'finished'
    UNION SELECT id, player_two FROM matches WHERE status = 'finished')
  WHERE player_name <> '' GROUP BY player_name;
INSERT INTO history_counts (card_id, player_name, finished)
  SELECT card_id, player_name, COUNT(*) FROM (
    SELECT id, card_id, player_one AS player_name FROM matches WHERE status = 'finished'
    UNION SELECT id, card_id, player_two FROM matches WHERE status = 'finished')
  WHERE card_id <> '' AND player_name <> '' GROUP BY card_id, player_name;
CREATE INDEX matches_finished_by_card ON matches(card_id, id) WHERE status = 'finished';
CREATE INDEX matches_finished_by_one ON matches(player_one, id) WHERE status = 'finished';
CREATE INDEX matches_finished_by_two ON matches(player_two, id) WHERE status = 'finished';
)sql";

// A player's games of a table are counted from the index alone, void ones left out.
constexpr std::string_view kValidPlayed = R"sql(
DROP INDEX matches_by_one_card;
DROP INDEX matches_by_two_card;
CREATE INDEX matches_by_one_card ON matches(player_one_id, card_id, status, is_valid);
CREATE INDEX matches_by_two_card ON matches(player_two_id, card_id, status, is_valid);
)sql";

// A forgotten password's reset code, sent to the account's registered number: its salted
// digest only, spent as it is checked.
constexpr std::string_view kPasswordResets = R"sql(
CREATE TABLE password_resets (
  player_id INTEGER PRIMARY KEY REFERENCES players(id),
  salt TEXT NOT NULL,
  digest TEXT NOT NULL,
  expires_at INTEGER NOT NULL,
  attempts INTEGER NOT NULL DEFAULT 0
);
)sql";

// A room's waiting match is found by its room alone when the room goes before its match began.
constexpr std::string_view kWaitingByRoom = R"sql(
CREATE INDEX matches_waiting_by_room ON matches(room_name) WHERE status = 'pending';
)sql";

// An e-mail address the player asked to prove: the code sent to it, as a salted digest;
// the address becomes the account's, verified, when the code comes back.
constexpr std::string_view kEmailCodes = R"sql(
ALTER TABLE players ADD COLUMN email_verified INTEGER NOT NULL DEFAULT 0;
CREATE TABLE email_codes (
  player_id INTEGER PRIMARY KEY REFERENCES players(id),
  email TEXT NOT NULL,
  salt TEXT NOT NULL,
  digest TEXT NOT NULL,
  expires_at INTEGER NOT NULL,
  attempts INTEGER NOT NULL DEFAULT 0
);
)sql";

// The coin brand an entry was paid in ('' for cash): its refund goes back the same way.
constexpr std::string_view kTicketWallets = R"sql(
ALTER TABLE tickets ADD COLUMN brand_id TEXT NOT NULL DEFAULT '';
)sql";

// What an account may do beyond playing, as the operator grants it ('' for a player).
constexpr std::string_view kPrivileges = R"sql(
ALTER TABLE players ADD COLUMN privileges TEXT NOT NULL DEFAULT '';
)sql";

}  // namespace

const std::vector<std::string_view>& Migrations() {
  static const std::vector<std::string_view> steps = {kAccounts,       kGame,    kCardDetails,    kRequestDigests,
                                                      kTallies,        kPlayedByPlayer, kLedger,
                                                      kNameKeys,       kHistory, kPasswordResets, kValidPlayed,
                                                      kWaitingByRoom,  kEmailCodes,    kTicketWallets, kPrivileges};
  return steps;
}

}  // namespace game
