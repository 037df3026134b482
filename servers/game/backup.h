#pragma once
// Back-up and restore of the game backend's store. The back-up is online: SQLite's
// backup API copies one consistent snapshot while the server goes on answering
// (readers and the writer are not held up by it). The restore puts a checked copy
// back, only while no server holds the data folder.

#include <string>

namespace game {

// The store's file under a server's data folder.
std::string StoreFile(const std::string& dataDir);

// Copies the store of `dataDir` to `to` (mode 0600) and checks the copy; throws
// StorageError with the reason.
void BackUpStore(const std::string& dataDir, const std::string& to);

// Replaces the store of `dataDir` with the copy `from` after checking it; throws
// StorageError when the copy is damaged or a server runs on the folder.
void RestoreStore(const std::string& from, const std::string& dataDir);

}  // namespace game
