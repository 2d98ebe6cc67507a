/*
 * Lets tests of permission failures work under root by running an operation in a forked child that
 * has dropped to "nobody". The folder tree changes owner before the fork and goes back to root
 * after the child ends. Only an exit status comes back, so changes the operation makes to
 * variables are lost to the caller. A companion class provides a program copy that the user can
 * reach.
 */
#include "support/ordinary_user.h"

#include <grp.h>
#include <pwd.h>
#include <sys/wait.h>
#include <unistd.h>

#include <stdexcept>

namespace kestovar::testing {
namespace {

namespace fs = std::filesystem;

// Reserved for an exception or a failed change of user, which is why an operation's own result
// must stay below it.
constexpr int kChildFailed = 255;

void GiveTree(const fs::path& tree, uid_t user, gid_t group) {
  // The iterator does not visit the tree's root, so it is given separately. With lchown a symbolic
  // link changes owner itself, not its target.
  if (::lchown(tree.c_str(), user, group) != 0) throw std::runtime_error("lchown failed");
  for (const fs::directory_entry& entry : fs::recursive_directory_iterator(tree)) {
    if (::lchown(entry.path().c_str(), user, group) != 0) throw std::runtime_error("lchown");
  }
}

}  // namespace

int AsOrdinaryUser(const fs::path& tree, const std::function<int()>& operation) {
  if (::geteuid() != 0) return operation();
  const passwd* nobody = ::getpwnam("nobody");
  if (nobody == nullptr) throw std::runtime_error("no unprivileged user to run the test as");
  // Copied at once, because getpwnam's record may be overwritten by a later lookup.
  const uid_t user = nobody->pw_uid;
  const gid_t group = nobody->pw_gid;
  GiveTree(tree, user, group);
  const pid_t child = ::fork();
  if (child < 0) throw std::runtime_error("fork failed");
  if (child == 0) {
    // Only the result leaves the child; it must not run the test framework's exit handlers.
    int result = kChildFailed;
    try {
      // The user changes last: once root is given up, the groups can no longer be changed.
      if (::setgroups(0, nullptr) == 0 && ::setgid(group) == 0 && ::setuid(user) == 0) {
        result = operation();
      }
    } catch (...) {
    }
    ::_exit(result);
  }
  int status = 0;
  // Waits again when a signal interrupts the wait.
  while (::waitpid(child, &status, 0) < 0) {
  }
  // Ownership is restored before the status is judged, so a failed operation does not leave the
  // tree with "nobody".
  GiveTree(tree, 0, 0);
  if (!WIFEXITED(status) || WEXITSTATUS(status) == kChildFailed) {
    throw std::runtime_error("the operation failed as the unprivileged user");
  }
  return WEXITSTATUS(status);
}

ProgramForOrdinaryUser::ProgramForOrdinaryUser(const std::string& name)
    : path_(fs::path(KESTOVAR_BINARY_DIR) / name) {
  if (::geteuid() != 0) return;
  folder_.emplace();
  const fs::path copy = folder_->Path() / name;
  fs::copy_file(path_, copy);
  constexpr fs::perms kAnyoneRuns = fs::perms::owner_all | fs::perms::group_read |
                                    fs::perms::group_exec | fs::perms::others_read |
                                    fs::perms::others_exec;
  // Running the copy needs search permission on its folder as well as execute permission on the
  // file.
  fs::permissions(folder_->Path(), kAnyoneRuns);
  fs::permissions(copy, kAnyoneRuns);
  path_ = copy;
}

}  // namespace kestovar::testing
