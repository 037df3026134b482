#pragma once
// How each controller and item holder turns a holder's group g and a label l into
// an address. "a[b]" names the sprite b inside the atlas a; the reverse flags swap
// the two parts, never the brackets or the ".jpg" ending.

#include <string>

namespace Senvara::Asset {

inline std::string PlainFormula(const std::string& g, const std::string& l) { return g + l; }
inline std::string AtlasFormula(const std::string& atlas, const std::string& name) { return atlas + "[" + name + "]"; }

// General and ads atlas controllers: g[l], reversed l[g].
inline std::string GeneralAtlasFormula(const std::string& g, const std::string& l, bool reverseAddress) {
  return reverseAddress ? AtlasFormula(l, g) : AtlasFormula(g, l);
}
// Theme and win/loss atlas controllers: always l[g].
inline std::string ThemeAtlasFormula(const std::string& g, const std::string& l) { return AtlasFormula(l, g); }
// The object-spawning item holder: g+l, reversed l+g.
inline std::string ObjectItemFormula(const std::string& g, const std::string& l, bool reverse) {
  return reverse ? l + g : g + l;
}
// The material item holder: l+g+".jpg", reversed g+l+".jpg".
inline std::string MaterialFormula(const std::string& g, const std::string& l, bool reverse) {
  return (reverse ? g + l : l + g) + ".jpg";
}
// The image item holder: l[g], reversed g[l].
inline std::string ImageItemFormula(const std::string& g, const std::string& l, bool reverse) {
  return reverse ? AtlasFormula(g, l) : AtlasFormula(l, g);
}

}  // namespace Senvara::Asset
