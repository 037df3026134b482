#include "servers/game/names.h"

#include <unicode/normalizer2.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>
#include <unicode/uscript.h>
#include <unicode/utf8.h>

#include <algorithm>
#include <set>

#include "servers/game/input.h"

namespace game {

namespace {

// The scripts one name may mix: one script with the common marks and digits, or
// Latin with the scripts Chinese, Japanese and Korean names are written in.
bool AllowedMix(const std::set<UScriptCode>& scripts) {
  if (scripts.size() <= 1) return true;
  static const std::set<UScriptCode> kEastAsian[] = {
      {USCRIPT_LATIN, USCRIPT_HAN, USCRIPT_HIRAGANA, USCRIPT_KATAKANA},
      {USCRIPT_LATIN, USCRIPT_HAN, USCRIPT_BOPOMOFO},
      {USCRIPT_LATIN, USCRIPT_HAN, USCRIPT_HANGUL},
  };
  for (const auto& allowed : kEastAsian) {
    if (std::includes(allowed.begin(), allowed.end(), scripts.begin(), scripts.end())) return true;
  }
  return false;
}

}  // namespace

std::string NormalizedName(std::string_view field, std::string_view name) {
  UErrorCode status = U_ZERO_ERROR;
  const icu::Normalizer2* nfc = icu::Normalizer2::getNFCInstance(status);
  const icu::UnicodeString text = icu::UnicodeString::fromUTF8(icu::StringPiece(name.data(), static_cast<int32_t>(name.size())));
  icu::UnicodeString normal;
  if (U_SUCCESS(status)) normal = nfc->normalize(text, status);
  if (U_FAILURE(status)) throw BadRequest(std::string(field) + " is not valid text");
  std::string out;
  normal.toUTF8String(out);
  return out;
}

std::string NameKey(std::string_view name) {
  UErrorCode status = U_ZERO_ERROR;
  const icu::Normalizer2* fold = icu::Normalizer2::getNFKCCasefoldInstance(status);
  const icu::UnicodeString text = icu::UnicodeString::fromUTF8(icu::StringPiece(name.data(), static_cast<int32_t>(name.size())));
  icu::UnicodeString key;
  if (U_SUCCESS(status)) key = fold->normalize(text, status);
  if (U_FAILURE(status)) throw BadRequest("userName is not valid text");
  std::string out;
  key.toUTF8String(out);
  return out;
}

void CheckLookAlike(std::string_view field, const std::string& name) {
  std::set<UScriptCode> scripts;
  for (std::size_t i = 0; i < name.size();) {
    UChar32 c = 0;
    U8_NEXT(name.data(), i, name.size(), c);
    if (c < 0) throw BadRequest(std::string(field) + " is not valid text");
    // Characters that show nothing (zero-width spaces and joiners, direction marks, soft hyphens).
    if (u_hasBinaryProperty(c, UCHAR_DEFAULT_IGNORABLE_CODE_POINT) || u_charType(c) == U_FORMAT_CHAR) {
      throw BadRequest(std::string(field) + " holds a character that shows nothing");
    }
    UErrorCode status = U_ZERO_ERROR;
    const UScriptCode script = uscript_getScript(c, &status);
    if (U_SUCCESS(status) && script != USCRIPT_COMMON && script != USCRIPT_INHERITED) scripts.insert(script);
  }
  if (!AllowedMix(scripts)) throw BadRequest(std::string(field) + " mixes letters of scripts that look alike");
}

}  // namespace game
