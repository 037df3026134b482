/*
 * Gives modules their private data folders and turns a request's token into an identity through
 * the registered provider.
 */
#include "servers/core/module.h"

#include <filesystem>

namespace server {

std::string ModuleContext::DataFolder(std::string_view moduleName) const {
  const std::filesystem::path folder = std::filesystem::path(config_.dataDir) / std::string(moduleName);
  std::filesystem::create_directories(folder);
  // Replaces the mode on each call, so an existing folder is also narrowed to its owner.
  std::filesystem::permissions(folder, std::filesystem::perms::owner_all, std::filesystem::perm_options::replace);
  return folder.string();
}

std::optional<Identity> ModuleContext::Authenticate(const Request& request) const {
  // Without a provider, nobody is authenticated.
  if (!identities_) return std::nullopt;
  std::string token = request.BearerToken();
  if (token.empty()) token = request.QueryValue("token").value_or("");
  if (token.empty()) return std::nullopt;
  return identities_->Verify(token);
}

}  // namespace server
