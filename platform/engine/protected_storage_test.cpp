/*
 * Exercises ProtectedStorage against real files in a temporary folder. Several tests write through
 * one store, let it go, perhaps damage a file, and open a second store on the same paths, so that
 * what they see comes from disk and not from memory. The damage cases check both halves of
 * recovery: the old bytes are kept under a new name, and the store works again.
 */
#include "platform/engine/protected_storage.h"

#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/engine/atomic_file.h"
#include "platform/engine/test_support.h"
#include "platform/log/log.h"

namespace engine {
namespace {

// Data and key get separate folders under one root, so a test can damage or remove either on its
// own.
class ProtectedStorageTest : public ::testing::Test {
 protected:
  // Registered secrets belong to the logger, not to a store, so they would carry over into the
  // next test.
  void TearDown() override { dflog::ClearSecrets(); }
  std::filesystem::path Data() const { return root_ / "data" / "protected.bin"; }
  std::filesystem::path Key() const { return root_ / "config" / "keys" / "protected.key"; }
  // Gives the permission bits alone; 0 for a file that cannot be examined, which no expected mode
  // matches.
  static unsigned Mode(const std::filesystem::path& p) {
    struct stat st {};
    return ::stat(p.c_str(), &st) == 0 ? (st.st_mode & 0777) : 0;
  }
  TempFolder folder_{"protected"};
  // Must follow folder_, as members are initialised in the order of declaration.
  std::filesystem::path root_ = folder_.path;
};

constexpr const char* kPassword = "correct horse battery staple";

TEST_F(ProtectedStorageTest, TheSecretSurvivesARestartButNeverStandsInTheClearOnDisk) {
  {
    ProtectedStorage s(Data(), Key());
    ASSERT_TRUE(s.Set("password", kPassword));
  }
  const std::string onDisk = ReadWholeFile(Data()).value_or("");
  ASSERT_FALSE(onDisk.empty());
  EXPECT_EQ(onDisk.find(kPassword), std::string::npos);
  EXPECT_EQ(onDisk.find("horse"), std::string::npos);
  EXPECT_EQ(Mode(Data()), 0600u);
  EXPECT_EQ(Mode(Key()), 0600u);
  EXPECT_EQ(Mode(Key().parent_path()), 0700u) << "the folder of keys is the owner's alone";
  EXPECT_NE(Data().parent_path(), Key().parent_path());

  ProtectedStorage reopened(Data(), Key());
  EXPECT_EQ(reopened.Get("password").value_or(""), kPassword);
}

TEST_F(ProtectedStorageTest, AStoredSecretIsRedactedFromLogLines) {
  ProtectedStorage s(Data(), Key());
  s.Set("password", kPassword);
  dflog::Capture capture;
  dflog::Info(std::string("login with ") + kPassword);
  EXPECT_FALSE(capture.Contains(kPassword));
}

TEST_F(ProtectedStorageTest, ATamperedFileIsRefusedAndKeptAsideOnTheNextWrite) {
  {
    ProtectedStorage s(Data(), Key());
    s.Set("password", kPassword);
  }
  std::string bytes = ReadWholeFile(Data()).value();
  // The ciphertext comes last in the file, so this flips one bit of it; the tag no longer matches
  // and the whole file is refused.
  bytes.back() = static_cast<char>(bytes.back() ^ 0x01);
  ASSERT_FALSE(WriteFileAtomically(Data(), bytes, 0600).has_value());
  dflog::Capture capture;
  ProtectedStorage reopened(Data(), Key());
  EXPECT_FALSE(reopened.Has("password"));
  EXPECT_TRUE(capture.Contains(dflog::Level::Error, "unreadable"));
  // Opening only reports the damage; this first write is what moves the file.
  reopened.Set("token", "abcd-1234");
  auto aside = Data();
  aside += ".unreadable";
  EXPECT_EQ(ReadWholeFile(aside).value_or(""), bytes);
}

TEST_F(ProtectedStorageTest, DataWithoutItsKeyCannotBeRead) {
  {
    ProtectedStorage s(Data(), Key());
    s.Set("password", kPassword);
  }
  // The constructor does not make a new key, so the sealed data cannot be decrypted.
  std::filesystem::remove(Key());
  dflog::Capture capture;
  ProtectedStorage reopened(Data(), Key());
  EXPECT_FALSE(reopened.Get("password").has_value());
}

TEST_F(ProtectedStorageTest, WhatCannotBeReadIsKeptAsideAndTheStoreWorksAgain) {
  struct Case {
    const char* name;
    std::function<void(const std::filesystem::path& data, const std::filesystem::path& key)> damage;
    // Damaging the key dooms the data as well, so both are moved; damaged data leaves the key good
    // and in place.
    bool keyAside, dataAside;
  };
  // A folder at the path exists but cannot be read as a file, which the store must tell apart from
  // a missing file.
  const auto replaceWithFolder = [](const std::filesystem::path& file) {
    std::filesystem::remove(file);
    std::filesystem::create_directories(file / "inner");
  };
  const Case cases[] = {
      {"a key of the wrong size",
       [](const auto&, const auto& key) { ASSERT_FALSE(WriteFileAtomically(key, "short", 0600)); }, true, true},
      {"a key that cannot be read", [&](const auto&, const auto& key) { replaceWithFolder(key); }, true, true},
      {"data that cannot be read", [&](const auto& data, const auto&) { replaceWithFolder(data); }, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove_all(root_);
    {
      ProtectedStorage s(Data(), Key());
      ASSERT_TRUE(s.Set("password", kPassword));
    }
    const std::string sealed = ReadWholeFile(Data()).value();
    c.damage(Data(), Key());

    {
      dflog::Capture capture;
      ProtectedStorage damaged(Data(), Key());
      EXPECT_FALSE(damaged.Has("password"));
      ASSERT_TRUE(damaged.Set("password", "new secret 2")) << "the store recovers to a working one";
    }
    // A third store proves that the new value was sealed with the key now on disk.
    EXPECT_EQ(ProtectedStorage(Data(), Key()).Get("password").value_or(""), "new secret 2");
    auto keyAside = Key(), dataAside = Data();
    keyAside += ".unreadable";
    dataAside += ".unreadable";
    EXPECT_EQ(std::filesystem::exists(keyAside), c.keyAside);
    EXPECT_EQ(std::filesystem::exists(dataAside), c.dataAside);
    // Only in the key cases is the old data still a file; in the last case a folder was set aside.
    if (c.keyAside && std::filesystem::is_regular_file(dataAside)) {
      EXPECT_EQ(ReadWholeFile(dataAside), sealed) << "the old data is kept whole beside its old key";
    }
  }
}

TEST_F(ProtectedStorageTest, ASecondDamagedFileDoesNotReplaceTheFirstOneKeptAside) {
  for (int round = 0; round < 2; ++round) {
    std::filesystem::remove(Data());
    // Nine bytes are too few for the 33-byte header, so each round opens an unreadable store and
    // its Set moves the file aside.
    ASSERT_FALSE(WriteFileAtomically(Data(), "damaged " + std::to_string(round), 0600));
    ProtectedStorage s(Data(), Key());
    ASSERT_TRUE(s.Set("password", kPassword));
  }
  auto first = Data(), second = Data();
  first += ".unreadable";
  second += ".unreadable.1";
  EXPECT_EQ(ReadWholeFile(first), "damaged 0");
  EXPECT_EQ(ReadWholeFile(second), "damaged 1");
}

TEST_F(ProtectedStorageTest, DeleteRemovesTheSecretForGood) {
  {
    ProtectedStorage s(Data(), Key());
    s.Set("password", kPassword);
    s.Set("other", "value-2");
    s.Delete("password");
  }
  ProtectedStorage reopened(Data(), Key());
  EXPECT_FALSE(reopened.Has("password"));
  EXPECT_TRUE(reopened.Has("other"));
  reopened.DeleteAll();
  EXPECT_FALSE(ProtectedStorage(Data(), Key()).Has("other"));
}

TEST_F(ProtectedStorageTest, TheDefaultKeyLivesApartFromTheData) {
  ::setenv("DF_DATA_DIR", (root_ / "d").c_str(), 1);
  ::setenv("DF_KEY_DIR", (root_ / "k").c_str(), 1);
  EXPECT_EQ(ProtectedStorage::DefaultDataFile(), root_ / "d" / "protected.bin");
  EXPECT_EQ(ProtectedStorage::DefaultKeyFile(), root_ / "k" / "protected.key");
  ::unsetenv("DF_DATA_DIR");
  ::unsetenv("DF_KEY_DIR");
  ::setenv("XDG_DATA_HOME", "/x/data", 1);
  ::setenv("XDG_CONFIG_HOME", "/x/config", 1);
  // With the overrides gone, the XDG folders decide, again a different one for each file.
  EXPECT_EQ(ProtectedStorage::DefaultDataFile(), std::filesystem::path("/x/data/discfootball/protected.bin"));
  EXPECT_EQ(ProtectedStorage::DefaultKeyFile(), std::filesystem::path("/x/config/discfootball/keys/protected.key"));
  ::unsetenv("XDG_DATA_HOME");
  ::unsetenv("XDG_CONFIG_HOME");
}

}  // namespace
}  // namespace engine
