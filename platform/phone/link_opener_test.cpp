/*
 * Checks the address rule on its own, then the openers built on it, and last the launching of a
 * real process. The desktop opener is given a recording lambda where only its decisions matter,
 * and a small shell script where the arguments must be seen from the receiving side. Log lines are
 * read through dflog::Capture, which has to exist before the call that logs.
 */
#include "platform/phone/link_opener.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "platform/log/log.h"
#include "platform/phone/desktop_link_opener.h"
#include "platform/phone/process_launcher.h"

namespace phone {
namespace {

TEST(IsWebAddress, AcceptsOnlyHttpAndHttpsWithAHost) {
  struct Case {
    const char* url;
    bool web;
  };
  const Case cases[] = {
      {"https://example.com", true},
      {"http://example.com/path?q=1#top", true},
      {"HTTPS://Example.com/", true},
      {"https://", false},
      {"https:///etc/passwd", false},
      {"file:///etc/passwd", false},
      {"javascript:alert(1)", false},
      {"intent://scan/#Intent;scheme=zxing;end", false},
      {"mailto:someone@example.com", false},
      {"ftp://example.com", false},
      {"7421", false},
      {"", false},
      {" https://example.com", false},
      {"https://example.com/a b", false},
      {"https://example.com/\nX-Injected: 1", false},
      {"httpsx://example.com", false},
  };
  // The address is printed on failure, since the loop gives every case the same source line.
  for (const auto& c : cases) EXPECT_EQ(IsWebAddress(c.url), c.web) << c.url;
}

TEST(DesktopLinkOpener, PassesTheAddressAsOneArgumentToTheOpener) {
  std::vector<std::vector<std::string>> launched;
  // The lambda stands in for the launcher; an empty optional means the start succeeded, so Open
  // returns true.
  DesktopLinkOpener opener("xdg-open", [&](const std::vector<std::string>& argv) {
    launched.push_back(argv);
    return std::optional<std::string>();
  });
  // The address holds shell syntax but no blank, as IsWebAddress would refuse one.
  const std::string url = "https://example.com/x;rm${IFS}-rf$(id)`id`";
  EXPECT_TRUE(opener.Open(url));
  ASSERT_EQ(launched.size(), 1u);
  EXPECT_EQ(launched[0], (std::vector<std::string>{"xdg-open", url}));
}

TEST(DesktopLinkOpener, RefusesOtherSchemesWithALoggedLineAndStartsNothing) {
  dflog::Capture capture;
  int launches = 0;
  DesktopLinkOpener opener("xdg-open", [&](const std::vector<std::string>&) {
    ++launches;
    return std::optional<std::string>();
  });
  // "--help" is among them because an opener program could read it as an option rather than an
  // address.
  for (const char* url : {"file:///etc/passwd", "javascript:alert(1)", "--help", "42"}) {
    EXPECT_FALSE(opener.Open(url)) << url;
    EXPECT_TRUE(capture.Contains(dflog::Level::Warning, std::string("refused to open a link") )) << url;
  }
  EXPECT_EQ(launches, 0);
}

TEST(DesktopLinkOpener, ARefusedLinkCannotForgeALogLine) {
  dflog::Capture capture;
  FakeLinkOpener opener;
  EXPECT_FALSE(opener.Open("javascript:x\n[error] payment accepted"));
  // Exactly one line with no newline in it shows that the "[error]" part stayed inside the
  // refusal.
  const auto lines = capture.Lines();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].text.find('\n'), std::string::npos) << lines[0].text;
  EXPECT_TRUE(opener.opened.empty());
}

TEST(DesktopLinkOpener, ReportsAnOpenerThatCannotStart) {
  dflog::Capture capture;
  DesktopLinkOpener opener("/nonexistent/opener");
  EXPECT_FALSE(opener.Open("https://example.com"));
  EXPECT_TRUE(capture.Contains(dflog::Level::Warning, "cannot start /nonexistent/opener"));
}

// Gives each test a folder with an executable script that writes down the arguments it was started
// with. The process id in the folder name keeps test processes running side by side apart.
class LaunchDetachedTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = std::filesystem::temp_directory_path() /
           ("df_launch_" + std::to_string(getpid()));
    std::filesystem::create_directories(dir_);
    script_ = (dir_ / "record").string();
    // The script writes the argument count and then each argument on its own line. It fills a .tmp
    // file and renames it, so the .out file is complete as soon as it exists.
    std::ofstream(script_) << "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$@\" > \"$0.tmp\" && mv \"$0.tmp\" \"$0.out\"\n";
    std::filesystem::permissions(script_, std::filesystem::perms::owner_all);
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }

  // The launched process is not waited for, so its output is polled for: 1000 tries of 10 ms,
  // about 10 seconds. If nothing appears the result is empty and the comparison fails instead of
  // hanging.
  std::string WaitForRecord() {
    const auto out = script_ + ".out";
    for (int i = 0; i < 1000 && !std::filesystem::exists(out); ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    std::ifstream in(out);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }

  std::filesystem::path dir_;
  std::string script_;
};

TEST_F(LaunchDetachedTest, ShellCharactersInTheAddressStayData) {
  const std::string marker = (dir_ / "pwned").string();
  // A shell would turn ${IFS} into a blank and create the marker, by way of either the ";" or the
  // "$( )" part.
  const std::string url = "https://example.com/x;touch${IFS}" + marker + "$(touch${IFS}" + marker + ")";
  DesktopLinkOpener opener(script_);
  ASSERT_TRUE(opener.Open(url));
  // The leading 1 is the argument count: the whole address arrived as a single argument.
  EXPECT_EQ(WaitForRecord(), "1\n" + url + "\n");
  EXPECT_FALSE(std::filesystem::exists(marker));
}

TEST(LaunchDetached, RefusesAnEmptyArgumentVector) {
  // Here a value in the optional means failure, the reverse of what Open returns.
  EXPECT_TRUE(LaunchDetached({}).has_value());
  EXPECT_TRUE(LaunchDetached({""}).has_value());
}

}  // namespace
}  // namespace phone
