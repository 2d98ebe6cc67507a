#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "support/temp_folder.h"

namespace kestovar::testing {

// Runs the operation and returns its result (0 to 254). Permission bits do not bind root, so
// when the tests run as root it runs in a child process as the unprivileged user "nobody",
// who is given the folder tree for it. Throws when no such user exists.
int AsOrdinaryUser(const std::filesystem::path& tree, const std::function<int()>& operation);

// The build's program of that name where that user can run it: when the tests run as root, a
// copy in a folder of its own that anyone may enter, since the build folder may lie where
// "nobody" cannot (a clone in root's home); otherwise the build's own program.
class ProgramForOrdinaryUser {
 public:
  explicit ProgramForOrdinaryUser(const std::string& name);
  const std::filesystem::path& Path() const { return path_; }

 private:
  std::optional<TempFolder> folder_;
  std::filesystem::path path_;
};

}  // namespace kestovar::testing
