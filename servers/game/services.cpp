// What the app needs of outside services (its address, the world time, the
// country of an address), verification e-mail requests and verification uploads.
// Uploaded pictures and verification data are personal: they go to storage
// (files 0600) and never into the log.
#include <sys/stat.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <filesystem>

#include "servers/game/input.h"
#include "servers/game/routes.h"
#include "servers/game/secrets.h"

namespace game {

namespace {

// Whole seconds to UTC text: 0 gives 1970-01-01T00:00:00.000000+00:00. The fraction and the offset
// are literal, since the input has no finer part and gmtime_r already works in UTC. The 32
// characters and the closing zero fit in text.
std::string IsoTime(std::int64_t unixSeconds) {
  const std::time_t t = static_cast<std::time_t>(unixSeconds);
  std::tm utc{};
  gmtime_r(&t, &utc);
  char text[40];
  std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S.000000+00:00", &utc);
  return text;
}

// Takes the standard and the URL-safe alphabet, even mixed, and stops at the first '='. Another
// character, a space or line break included, gives nullopt; empty text gives an empty string, so
// the caller has to test for both. Leftover bits short of a byte are dropped: "TQ==" is 19 and 16,
// 12 bits holding 1232, and 1232 >> 4 is 77, the single byte 'M'.
std::optional<std::string> DecodeBase64(std::string_view text) {
  auto value = [](char c) -> int {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+' || c == '-') return 62;
    if (c == '/' || c == '_') return 63;
    return -1;
  };
  std::string out;
  std::uint32_t acc = 0;
  int bits = 0;
  for (char c : text) {
    if (c == '=') break;
    const int v = value(c);
    if (v < 0) return std::nullopt;
    acc = (acc << 6) | static_cast<std::uint32_t>(v);
    bits += 6;
    if (bits >= 8) {
      bits -= 8;
      out.push_back(static_cast<char>((acc >> bits) & 0xFF));
    }
  }
  return out;
}

}  // namespace

// The handlers hold backend by reference, so it must outlive the routes.
void AddServiceRoutes(server::Router& routes, Backend& backend) {
  routes.Add("GET", "/ip", Open([](const server::Request& r) { return Plain({{"ip", r.remoteAddress}}); }));
  routes.Add("GET", "/worldtime", Open([&backend](const server::Request&) {
               const std::int64_t now = backend.Now();
               return Plain({{"utc_datetime", IsoTime(now)}, {"unixtime", now}, {"timezone", "Etc/UTC"}});
             }));
  routes.Add("GET", "/geolocation", Open([&backend](const server::Request& r) {
               auto c = backend.Db().Acquire();
               // The ORDER BY expression is 0 for the exact address and 1 for the 'default' row,
               // so a known address wins and 'default' only fills in. The 404 below needs both to
               // be absent.
               Statement s = c->Prepare(
                   "SELECT country_code, country FROM geolocation WHERE address IN (?1, 'default') "
                   "ORDER BY address = 'default' LIMIT 1");
               s.Bind(1, r.remoteAddress);
               if (!s.Step()) return Refusal("No country is known for this address", 404);
               return Plain({{"ip", r.remoteAddress}, {"country", s.Text(0)}, {"country_name", s.Text(1)}});
             }));

  // Static, because the handlers use these field tables without capturing them and run after this
  // function has returned.
  static constexpr std::array kAvailability{Field{"type", Kind::Text, true, 16}, Field{"email", Kind::Text, false, 128},
                                            Field{"mobile", Kind::Text, false, 24}};
  // Asked by the verification page of a signed-in player: whether another player has the
  // address or number (the player's own is free to them). A session and a limit per
  // account keep it from being a directory of who plays here.
  routes.Add("POST", "/api/auth/checkEmailNumberAvailability", ForPlayer(backend, [&backend](const server::Request& r, const Player& p) {
               const Input in = Input::Read(r, kAvailability);
               const std::string who = "player:" + std::to_string(p.id);
               if (!backend.ContactChecks().Allow(who)) {
                 return TooMany(backend.ContactChecks(), who, "Too many checks; try again in a minute");
               }
               // Only the exact text "Email" picks the address; any other type is checked as a
               // mobile number.
               const bool byMail = in.Text("type") == "Email";
               auto c = backend.Db().Acquire();
               // Both queries keep empty values from matching, so accounts without an address or
               // number don't collide and an empty value comes out as available. A number also
               // counts as taken when another player has it as whatsapp.
               Statement s = c->Prepare(byMail ? "SELECT 1 FROM players WHERE email = ?1 AND email <> '' AND id <> ?2"
                                               : "SELECT 1 FROM players WHERE (mobile = ?1 OR whatsapp = ?1) AND ?1 <> '' AND id <> ?2");
               s.Bind(1, in.Text(byMail ? "email" : "mobile")).Bind(2, p.id);
               // The client reads any answer but 200 as "taken".
               if (s.Step()) return Plain({{"status", false}, {"message", "Already in use"}}, 409);
               return Plain({{"status", true}, {"message", "Available"}});
             }));
  // Base64 carries 3 bytes in 4 characters, so 3 MiB of text holds a picture of at most 2.25 MiB.
  static constexpr std::array kUpload{Field{"base64", Kind::Text, true, 3 * 1024 * 1024}, Field{"name", Kind::Text, false, 128},
                                      Field{"size", Kind::Text, false, 16}, Field{"idempotentKey", Kind::Text, false, 128}};
  // The one route with large bodies (a picture), for a live session only. A repeat with
  // the same idempotency key stores nothing more; an account stores only so many a day.
  routes.Add("POST", "/api/uploadUserData", ForPlayer(backend, [&backend](const server::Request& r, const Player& p) {
               const Input in = Input::Read(r, kUpload);
               const std::string key = IdempotencyKey(r, in.Text("idempotentKey"));
               const std::string digest = RequestDigest(r);
               // Looked up before the limit, so a repeat gets its first answer even when the day's
               // uploads are used up.
               if (auto stored = StoredAnswer(backend, p.id, "uploadUserData", key, digest)) return *stored;
               const std::string who = "player:" + std::to_string(p.id);
               if (!backend.Uploads().Allow(who)) return TooMany(backend.Uploads(), who, "Too many uploads today; try again tomorrow");
               std::string data = in.Text("base64");
               const std::size_t comma = data.find(',');
               // Cuts a data URL down to its payload: "data:image/jpeg;base64,/9j/" becomes
               // "/9j/". Without a comma the prefix stays, and its colon makes the decoder refuse
               // the text.
               if (data.starts_with("data:") && comma != std::string::npos) data.erase(0, comma + 1);
               const auto bytes = DecodeBase64(data);
               if (!bytes || bytes->empty()) throw BadRequest("base64 is not a picture");
               // The file name is random and not taken from the request; its alphabet has no slash
               // or dot, so the path stays inside the folder.
               const std::string name = NewToken();
               const std::filesystem::path folder = std::filesystem::path(backend.DataFolder()) / "uploads";
               std::filesystem::create_directories(folder);
               // Set on each upload, because create_directories leaves the mode of an existing
               // folder as it was.
               std::filesystem::permissions(folder, std::filesystem::perms::owner_all, std::filesystem::perm_options::replace);
               const std::filesystem::path file = folder / (name + ".jpg");
               // fopen creates files with 0666 less the mask, so 077 makes this one 0600 from its
               // first moment, with no later chmod.
               const mode_t old = ::umask(077);
               std::FILE* f = std::fopen(file.c_str(), "wb");
               ::umask(old);
               if (!f) throw StorageError("cannot store an upload");
               const bool written = std::fwrite(bytes->data(), 1, bytes->size(), f) == bytes->size();
               // fflush hands the buffered bytes to the system and fsync sends them to disk. Both
               // come before the insert below, so a row is never written for a picture that failed
               // to store.
               if (std::fflush(f) != 0 || ::fsync(::fileno(f)) != 0 || !written) {
                 std::fclose(f);
                 throw StorageError("cannot store an upload");
               }
               std::fclose(f);
               auto c = backend.Db().Acquire();
               Transaction t(*c);
               bool kept = false;
               // The lookup above is only a first look: two requests with one key can both pass it
               // and both write a file. Once decides inside the transaction; if it answers from
               // the key, the lambda doesn't run and kept stays false.
               server::Response answer = Once(*c, p.id, "uploadUserData", key, [&] {
                 c->Prepare("INSERT INTO uploads (player_id, file, created_at) VALUES (?1, ?2, ?3)")
                     .Bind(1, p.id)
                     .Bind(2, name)
                     .Bind(3, backend.Now())
                     .Run();
                 kept = true;
                 // The client gets the bare name behind "upload:", without folder or extension.
                 // userVerification compares against this same form, so the two must change
                 // together.
                 return Plain({{"url", "upload:" + name}, {"success", true}});
               }, backend.Now(), digest);
               t.Commit();
               std::error_code ignored;
               // Runs after the commit, and through the error_code overload, so a failed removal
               // doesn't cost the client its answer.
               if (!kept) std::filesystem::remove(file, ignored);  // the same key's twin came first
               return answer;
             }), /*largeBody=*/true);
  // url and selfie take the "upload:" names handed out by uploadUserData, 7 + 43 = 50 characters
  // each.
  static constexpr std::array kVerification{
      Field{"id_type", Kind::Text, true, 32},      Field{"id_number", Kind::Text, true, 32},
      Field{"url", Kind::Text, true, 128},         Field{"selfie", Kind::Text, true, 128},
      Field{"fullname", Kind::Text, false, 128},   Field{"email", Kind::Text, false, 128},
      Field{"dateOfBirth", Kind::Text, false, 16}, Field{"mobile", Kind::Text, false, 24},
      Field{"idempotentKey", Kind::Text, false, 128}};
  routes.Add("POST", "/api/userVerification", ForPlayer(backend, [&backend](const server::Request& r, const Player& p) {
               const Input in = Input::Read(r, kVerification);
               // The kind of document is one of the game's own values, whatever the caption read.
               const std::string idType = in.Text("id_type");
               if (idType != "national_id" && idType != "passport" && idType != "driving_licence")
                 throw BadRequest("id_type is not one of national_id, passport, driving_licence");
               auto c = backend.Db().Acquire();
               // The ownership checks, the new row and the player's status share one transaction,
               // so a player isn't marked pending here without a verification to look at.
               Transaction t(*c);
               // Only the player's own uploads can back the request.
               for (const char* field : {"url", "selfie"}) {
                 const std::string url = in.Text(field);
                 // The table keeps the bare name, so the prefix is put back for the comparison. A
                 // name that exists but belongs to another player gets the same answer as one that
                 // doesn't exist.
                 Statement s = c->Prepare("SELECT 1 FROM uploads WHERE player_id = ?1 AND 'upload:' || file = ?2");
                 s.Bind(1, p.id).Bind(2, url);
                 // Leaves without a commit; nothing has been written yet. The message names the
                 // first field that failed, url before selfie.
                 if (!s.Step()) return Plain({{"url", ""}, {"success", false}, {"message", std::string(field) + " is not an upload of yours"}});
               }
               // The two upload columns keep the text as sent, "upload:" included, unlike
               // uploads.file. Name, address and number come from the request and not from the
               // player's own row.
               c->Prepare(
                    "INSERT INTO verifications (player_id, id_type, id_number, full_name, email, date_of_birth, mobile, "
                    "id_upload, selfie_upload, created_at) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10)")
                   .Bind(1, p.id)
                   .Bind(2, in.Text("id_type"))
                   .Bind(3, in.Text("id_number"))
                   .Bind(4, in.Text("fullname"))
                   .Bind(5, in.Text("email"))
                   .Bind(6, in.Text("dateOfBirth"))
                   .Bind(7, in.Text("mobile"))
                   .Bind(8, in.Text("url"))
                   .Bind(9, in.Text("selfie"))
                   .Bind(10, backend.Now())
                   .Run();
               c->Prepare("UPDATE players SET verification_status = 'pending' WHERE id = ?1").Bind(1, p.id).Run();
               t.Commit();
               return Plain({{"url", ""}, {"success", true}});
             }));
}

}  // namespace game
