/*
 * These tests open the system's maths library, and one that is not installed, through lazylib. The
 * first drives an Opener by hand and checks that its earliest failure is the one kept; the second
 * checks that OpenOnce fills a table once and repeats a stored failure to later callers.
 */
#include "platform/lazy_library/lazy_library.h"

#include <gtest/gtest.h>

#include <string>

namespace lazylib {
namespace {

using Cos = double (*)(double);
using Sin = double (*)(double);

struct MathTable {
  Cos cos = nullptr;
  Sin sin = nullptr;
};

struct Case {
  const char* soname;
  const char* second;  // the second function looked up
  // Compared as a prefix, because the text after the colon comes from the loader.
  const char* error;   // empty: opened
};

TEST(LazyLibrary, AnOpenerKeepsTheFirstReasonItFailed) {
  const Case cases[] = {
      {"libm.so.6", "sin", ""},
      {"libm.so.6", "no_such_function", "the maths library has no no_such_function"},
      {"libnot-installed.so.9", "sin", "the maths library cannot be loaded: "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.soname) + " " + c.second);
    Opener o(c.soname, "the maths library");
    MathTable t;
    o.Find("cos", t.cos);
    o.Find(c.second, t.sin);
    // In the first case this is the first failure. In the second the missing function was recorded
    // before it, and in the third the library itself, so nothing here replaces them.
    o.Find("also_missing", t.sin);
    o.Fail("a later reason");
    if (*c.error == 0) {
      // Only the deliberate failure, after two good look-ups and a missing one.
      EXPECT_EQ(o.error(), "the maths library has no also_missing");
      ASSERT_NE(t.cos, nullptr);
      EXPECT_DOUBLE_EQ(t.cos(0.0), 1.0);
    } else {
      EXPECT_FALSE(o.ok());
      EXPECT_EQ(o.error().rfind(c.error, 0), 0u) << o.error();
    }
  }
}

// A table type of its own gives OpenOnce separate statics, so this failure does not touch
// MathTable's result.
struct Missing {
  Cos cos = nullptr;
};

TEST(LazyLibrary, ATableIsMadeOnceAndAFailureIsToldEveryTime) {
  int fills = 0;
  // Both calls pass this one lambda. OpenOnce's statics belong to the pair of table and fill
  // types, so a second lambda, even with the same body, would get a table of its own.
  auto fill = [&fills](Opener& o, MathTable& t) {
    ++fills;
    o.Find("cos", t.cos);
    o.Find("sin", t.sin);
  };
  std::string error = "unchanged";
  const MathTable* first = OpenOnce<MathTable>("libm.so.6", "the maths library", fill, &error);
  const MathTable* again = OpenOnce<MathTable>("libm.so.6", "the maths library", fill, &error);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first, again);
  EXPECT_EQ(fills, 1);
  EXPECT_EQ(error, "unchanged");
  EXPECT_DOUBLE_EQ(first->sin(0.0), 0.0);

  auto fillMissing = [](Opener& o, Missing& t) { o.Find("cos", t.cos); };
  for (int i = 0; i < 2; ++i) {
    // Cleared each turn, so the second message can only come from the failure OpenOnce kept.
    error.clear();
    EXPECT_EQ(OpenOnce<Missing>("libnot-installed.so.9", "a library", fillMissing, &error), nullptr);
    EXPECT_EQ(error.rfind("a library cannot be loaded: ", 0), 0u) << error;
  }
}

}  // namespace
}  // namespace lazylib
