#pragma once

#include <filesystem>
#include <optional>

namespace kestovar {

// The file a name stands for: a symbolic link followed to its end, so that an output replaced
// by renaming lands where the link points instead of replacing the link. Any other name, and
// a link that cannot be read, is returned as it is.
std::filesystem::path LinkedFile(std::filesystem::path path);

// Whether two names are one file, or would be once the first is written: the same file where
// it stands (hard links too), or the same place once their links are followed.
bool SameFile(const std::filesystem::path& one, const std::filesystem::path& other);

// The first link on the way to the file a name stands for that another user planted in a
// folder others may write: one owned by neither the writer nor the folder's owner, which the
// kernel itself will not follow in a shared folder such as /tmp. Followed, it would let that
// user choose what the writer replaces.
std::optional<std::filesystem::path> LinkOfAnotherUser(std::filesystem::path path);

}  // namespace kestovar
