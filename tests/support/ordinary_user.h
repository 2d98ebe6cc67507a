#pragma once

#include <filesystem>
#include <functional>

namespace kestovar::testing {

// Runs the operation and returns its result (0 to 254). Permission bits do not bind root, so
// when the tests run as root it runs in a child process as the unprivileged user "nobody",
// who is given the folder tree for it. Throws when no such user exists.
int AsOrdinaryUser(const std::filesystem::path& tree, const std::function<int()>& operation);

}  // namespace kestovar::testing
