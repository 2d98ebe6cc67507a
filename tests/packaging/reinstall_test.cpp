// The install that `cmake --install` makes, repeated into a prefix whose share folder is also
// the per-user data folder: the user's saved files outlive every reinstall.
#include <gtest/gtest.h>

#include <string>

#include "support/shell_command.h"
#include "support/temp_folder.h"

namespace kestovar::testing {
namespace {

namespace fs = std::filesystem;

std::string Quoted(const fs::path& path) { return "'" + path.string() + "'"; }

struct PrefixCase {
  const char* name;
  const char* prefix;       // under the test's own folder
  const char* xdgDataHome;  // under the test's own folder; empty: unset, HOME decides
};

void PrintTo(const PrefixCase& prefixCase, std::ostream* out) { *out << prefixCase.name; }

class Reinstall : public ::testing::TestWithParam<PrefixCase> {
 protected:
  fs::path Prefix() const { return root_ / GetParam().prefix; }

  std::string Environment() const {
    const std::string xdg = GetParam().xdgDataHome;
    return "env HOME=" + Quoted(root_ / "home") +
           " XDG_DATA_HOME=" + (xdg.empty() ? std::string() : Quoted(root_ / xdg)) + " ";
  }

  // The per-user data folder that the environment gives the installed programs: the
  // prefix's own share/kestovar.
  fs::path UserFolder() const { return Prefix() / "share/kestovar"; }

  CommandResult Install() const {
    return RunShellCommand(Quoted(KESTOVAR_CMAKE_COMMAND) + " --install " +
                           Quoted(KESTOVAR_BINARY_DIR) + " --prefix " + Quoted(Prefix()) + " 2>&1");
  }

  CommandResult Batch(const std::string& output) const {
    return RunShellCommand(Environment() + Quoted(Prefix() / "bin/kestovar-batch") +
                           " --date 1987-05-18 -o " + Quoted(root_ / output) + " " +
                           Quoted(Prefix() / "share/kestovar/demo-diskette") + " 2>&1");
  }

  TempFolder root_;
};

TEST_P(Reinstall, KeepsTheSavedParametersAndThePrintedLabels) {
  const CommandResult first = Install();
  ASSERT_EQ(first.status, 0) << first.output;
  // The first run seeds the per-user folder from the shipped data.
  const CommandResult seeding = Batch("first.prn");
  ASSERT_EQ(seeding.status, 0) << seeding.output;
  const std::string userFolder = UserFolder().lexically_relative(root_.Path()).string();
  std::string saved = root_.Read(userFolder + "/INITIAL2");
  ASSERT_EQ(saved, RunShellCommand("cat " + Quoted(KESTOVAR_SOURCE_DIR "/data/INITIAL2")).output);

  // What the parameter screen saves with a tab of 5, and what LPT1 printed.
  saved.front() = '5';
  const std::string printed = "\x1b@labels printed earlier\r\n";
  root_.Write(userFolder + "/INITIAL2", saved);
  root_.Write(userFolder + "/lpt1.prn", printed);

  for (int again = 0; again < 2; ++again) {
    const CommandResult reinstall = Install();
    ASSERT_EQ(reinstall.status, 0) << reinstall.output;
    EXPECT_EQ(root_.Read(userFolder + "/INITIAL2"), saved) << "install " << again + 2;
    EXPECT_EQ(root_.Read(userFolder + "/lpt1.prn"), printed) << "install " << again + 2;
  }

  // The reinstalled programs still take the user's parameters: the tab moves the labels.
  const CommandResult after = Batch("after.prn");
  ASSERT_EQ(after.status, 0) << after.output;
  EXPECT_NE(root_.Read("after.prn"), root_.Read("first.prn"));
}

INSTANTIATE_TEST_SUITE_P(PerUserFolderInThePrefix, Reinstall,
                         ::testing::Values(PrefixCase{"HomeLocal", "home/.local", ""},
                                           PrefixCase{"XdgDataHome", "xdg", "xdg/share"}),
                         [](const ::testing::TestParamInfo<PrefixCase>& info) {
                           return info.param.name;
                         });

}  // namespace
}  // namespace kestovar::testing
