// Names in the order `sort -V` gives them, the tool itself the judge.
#include "batch/version_order.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

#include "support/shell_command.h"
#include "support/temp_folder.h"

namespace kestovar::testing {
namespace {

// Sorts one list of awkward names twice, by the system's `sort -V` through a temporary file and by
// std::sort with VersionLess, then compares the two results as whole text. The expected order
// comes from the tool at run time, so the machine needs a sort that knows -V.
TEST(VersionOrder, NamesAreOrderedAsSortDashVOrdersThem) {
  // No name may hold a line end, as the list has one name a line. By number disk9.img comes before
  // disk10.img, though byte by byte 1 is below 9; disk09.img and disk9.img have equal numbers.
  std::vector<std::string> names = {"disk10.img",
                                    "disk9.img",
                                    "disk9a.img",
                                    "disk09.img",
                                    "disk1.img",
                                    "disk.img",
                                    "disk-1.img",
                                    "disk1.IMG",
                                    "disk1.img.gz",
                                    "disk1~.img",
                                    "DISK2.img",
                                    "disk2.tar.gz",
                                    "a/b10/c",
                                    "a/b9/c",
                                    "a/b9/c2",
                                    "box 2/x",
                                    "box 10/x",
                                    "box_2/x",
                                    "v1.2.10",
                                    "v1.2.9",
                                    "v1.10",
                                    "ab",
                                    "a1",
                                    "a",
                                    "2024-01-05",
                                    "2024-1-5",
                                    "x.7z",
                                    "x.zip",
                                    "x1.tar.xz",
                                    "x1.tar",
                                    "~tilde",
                                    "Zeta",
                                    "zeta",
                                    "_under",
                                    "caf\xC3\xA9.img"};
  TempFolder folder;
  {
    // The inner block closes the stream, so the names are flushed before sort reads them.
    std::ofstream list(folder.Path() / "names");
    for (const std::string& name : names) list << name << '\n';
  }
  // LC_ALL=C keeps the machine's locale out of the order.
  const CommandResult sorted =
      RunShellCommand("LC_ALL=C sort -V '" + (folder.Path() / "names").string() + "'");
  ASSERT_EQ(sorted.status, 0);
  // std::sort promises no order between elements that compare equal, so a tie between different
  // names could fail the comparison.
  std::sort(names.begin(), names.end(),
            [](const std::string& a, const std::string& b) { return VersionLess(a, b); });
  std::string ours;
  // The last name gets its line end too, as in sort's output.
  for (const std::string& name : names) ours += name + '\n';
  EXPECT_EQ(ours, sorted.output);
}

}  // namespace
}  // namespace kestovar::testing
