// The installed command as a user runs it: its exit status and what it says where.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <regex>
#include <set>
#include <thread>
#include <vector>

#include "support/background_command.h"
#include "support/pdf_text.h"
#include "support/scripted_host.h"
#include "support/temp_folder.h"
#include "support/tmux_server.h"

namespace kestovar::testing {
namespace {

namespace fs = std::filesystem;

const std::string kBatch = KESTOVAR_BINARY_DIR "/kestovar-batch";

std::string Content(const fs::path& path) {
  std::ifstream file(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

// limit: the most bytes a file it writes may have (a disk that fills up under it); 0: none.
int RunBatch(const std::string& arguments, const TempFolder& folder, int limit = 0) {
  const std::string within =
      limit > 0 ? "trap '' XFSZ; ulimit -f " + std::to_string(limit / 512) + "; " : "";
  const std::string command = within + "cd '" + folder.Path().string() +
                              "' && HOME=. XDG_DATA_HOME= " + kBatch + " " + arguments +
                              " >report 2>errors";
  const int status = std::system(command.c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(BatchProcess, TheSummaryGoesToOutputAndABadArgumentToErrors) {
  TempFolder folder;
  fs::create_directories(folder.Path() / "disk");
  folder.Write("disk/A.TXT", "x");
  EXPECT_EQ(RunBatch("--date 1987-05-18 -o labels.prn disk", folder), 0);
  EXPECT_EQ(Content(folder.Path() / "report"), "1 image, 1 label, 0 refused\n");
  EXPECT_EQ(Content(folder.Path() / "errors"), "") << "no progress line off a terminal";
  EXPECT_NE(Content(folder.Path() / "labels.prn").find("A.TXT"), std::string::npos);
  EXPECT_TRUE(fs::exists(folder.Path() / ".local/share/kestovar/INITIAL2"));

  EXPECT_EQ(RunBatch("-o more.prn --strict disk nothing.img", folder), 2);
  EXPECT_EQ(Content(folder.Path() / "errors"),
            "kestovar-batch: nothing.img: no such image or folder\n");
  EXPECT_FALSE(fs::exists(folder.Path() / "more.prn"));

  EXPECT_EQ(RunBatch("--help", folder), 0);
  EXPECT_NE(Content(folder.Path() / "report").find("Usage: kestovar-batch"), std::string::npos);
}

// A summary that standard output does not take is a failure, said on standard error; the
// labels are written all the same.
TEST(BatchProcess, ASummaryThatCannotBeWrittenIsAFailure) {
  TempFolder folder;
  fs::create_directories(folder.Path() / "disk");
  folder.Write("disk/A.TXT", "x");
  const struct {
    const char* redirect;
    const char* why;
  } cases[] = {{">/dev/full", "No space left on device"}, {">&-", "Bad file descriptor"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.redirect);
    fs::remove(folder.Path() / "labels.prn");
    const std::string command = "cd '" + folder.Path().string() +
                                "' && HOME=. XDG_DATA_HOME= " + kBatch +
                                " --date 1987-05-18 -o labels.prn disk " + c.redirect + " 2>errors";
    const int status = std::system(command.c_str());
    EXPECT_EQ(WIFEXITED(status) ? WEXITSTATUS(status) : -1, 1);
    EXPECT_EQ(Content(folder.Path() / "errors"),
              std::string("kestovar-batch: cannot write the summary: ") + c.why + "\n");
    EXPECT_NE(Content(folder.Path() / "labels.prn").find("A.TXT"), std::string::npos);
  }
}

// A stream sent on to a print queue through standard output carries the labels alone, and
// standard output is written where it stands: a file the shell appends to keeps what it held.
TEST(BatchProcess, WhenTheLabelsGoToStandardOutputTheSummaryGoesToErrors) {
  TempFolder folder;
  fs::create_directories(folder.Path() / "disk");
  folder.Write("disk/A.TXT", "x");
  ASSERT_EQ(RunBatch("-o stream.prn disk", folder), 0);
  const std::string stream = Content(folder.Path() / "stream.prn");
  ASSERT_NE(stream.find("A.TXT"), std::string::npos);

  const struct {
    const char* what;
    std::string command;       // its standard output ends up in the file "report"
    std::string earlier = "";  // what "report" held before
  } cases[] = {
      {"a file", kBatch + " -o /dev/stdout disk >report 2>errors"},
      {"a pipe", kBatch + " -o /dev/stdout disk 2>errors | cat >report"},
      {"-", kBatch + " -o - disk >report 2>errors"},
      {"a file appended to", kBatch + " -o /dev/stdout disk >>report 2>errors", "earlier\n"},
      {"- appended to", kBatch + " -o - disk >>report 2>errors", "earlier\n"},
      {"a descriptor", kBatch + " -o /dev/fd/3 disk 3>>report 2>errors", "earlier\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    folder.Write("report", c.earlier);
    const std::string command =
        "cd '" + folder.Path().string() + "' && HOME=. XDG_DATA_HOME= " + c.command;
    ASSERT_EQ(std::system(command.c_str()), 0);
    EXPECT_EQ(Content(folder.Path() / "report"), c.earlier + stream);
    EXPECT_EQ(Content(folder.Path() / "errors"),
              c.what == std::string("a descriptor") ? "" : "1 image, 1 label, 0 refused\n");
    EXPECT_FALSE(fs::exists(folder.Path() / "-"));
  }
}

// A report the user may not write is refused before any label, root or not; one that can
// grow no more part way is dropped, the earlier one kept, and both say why in the system's
// words, as the labels' output does.
TEST(BatchProcess, AReportThatCannotBeWrittenSaysWhy) {
  TempFolder folder;
  fs::create_directories(folder.Path() / "disk");
  folder.Write("disk/A.TXT", "x");
  ASSERT_EQ(RunBatch("-o first.prn disk", folder), 0);  // the data folder first
  std::string disks;
  for (int copy = 0; copy < 400; ++copy) disks += " disk";  // a report of far more than 8 KB

  folder.Write("kept.json", "earlier report");
  fs::permissions(folder / "kept.json", fs::perms(0444));
  EXPECT_EQ(RunBatch("--report kept.json -o labels.prn disk", folder), 2);
  EXPECT_EQ(Content(folder / "errors"),
            "kestovar-batch: kept.json: a read-only file, never replaced\n");
  EXPECT_EQ(Content(folder / "kept.json"), "earlier report");
  EXPECT_FALSE(fs::exists(folder / "labels.prn"));

  folder.Write("full.json", "earlier report");
  EXPECT_EQ(RunBatch("--report full.json -o /dev/null" + disks, folder, 8192), 1);
  EXPECT_EQ(Content(folder / "errors"), "kestovar-batch: full.json: File too large\n");
  EXPECT_EQ(Content(folder / "full.json"), "earlier report");
  EXPECT_EQ(folder.Names(), (std::set<std::string>{".local", "disk", "errors", "first.prn",
                                                   "full.json", "kept.json", "report"}));
}

// The output fails part way: a pipe whose reader has gone, a file that can grow no more. The
// batch stops there, says what failed and how many labels the output holds, and the summary
// counts those alone. A file it would have replaced stays as it was.
TEST(BatchProcess, TheFirstFailureOfTheOutputStopsTheBatch) {
  TempFolder folder;
  fs::create_directories(folder.Path() / "disk");
  folder.Write("disk/A.TXT", "x");
  ASSERT_EQ(RunBatch("-o first.prn disk", folder), 0);  // the data folder first
  const std::string label = Content(folder.Path() / "first.prn");
  // Far more labels than a pipe holds, or than 8 KB.
  std::string disks;
  for (int copy = 0; copy < 400; ++copy) disks += " disk";

  const std::string pipe = "cd '" + folder.Path().string() +
                           "' && HOME=. XDG_DATA_HOME= " + kBatch + " -o /dev/stdout" + disks +
                           " 2>errors | head -c 100 >/dev/null; exit ${PIPESTATUS[0]}";
  const int piped = std::system(("bash -c " + ShellQuoted(pipe)).c_str());
  EXPECT_TRUE(WIFEXITED(piped) && WEXITSTATUS(piped) == 1) << piped;
  const std::string errors = Content(folder.Path() / "errors");
  std::smatch said;
  ASSERT_TRUE(std::regex_match(errors, said,
                               std::regex("([0-9]+) of 400 images, ([0-9]+) labels?, 0 refused\n"
                                          "kestovar-batch: cannot write /dev/stdout: Broken pipe; "
                                          "stopped at image [0-9]+ of 400, ([0-9]+) labels? "
                                          "written\n")))
      << errors;
  // One label an image: the images labelled are as many as the labels written.
  EXPECT_EQ(said[1], said[2]);
  EXPECT_EQ(said[2], said[3]);
  EXPECT_LT(std::stoi(said[1]), 400);

  folder.Write("labels.prn", "earlier labels");
  EXPECT_EQ(RunBatch("-o labels.prn" + disks, folder, 8192), 1);
  EXPECT_EQ(Content(folder.Path() / "errors"),
            "kestovar-batch: cannot write labels.prn: File too large; stopped at image " +
                std::to_string(8192 / label.size() + 1) +
                " of 400, no label written, labels.prn kept as it was\n");
  EXPECT_EQ(Content(folder.Path() / "report"), "0 of 400 images, 0 labels, 0 refused\n");
  EXPECT_EQ(Content(folder.Path() / "labels.prn"), "earlier labels");
  EXPECT_EQ(folder.Names(), (std::set<std::string>{".local", "disk", "errors", "first.prn",
                                                   "labels.prn", "report"}));
}

// A drawing that fails keeps the earlier picture of the name whole, and leaves nothing of its own.
TEST(BatchProcess, ADrawingThatFailsKeepsTheEarlierPicture) {
  TempFolder folder;
  // A label of one name and one of 36 names: strip pages of 9 and 23 KB in PNG.
  fs::create_directories(folder.Path() / "disk1");
  fs::create_directories(folder.Path() / "disk2");
  folder.Write("disk1/A.TXT", "x");
  for (int name = 1; name <= 36; ++name) {
    folder.Write("disk2/NAME" + std::to_string(name) + ".TXT", "x");
  }
  // Parameters and data folder first, so that the limited runs write nothing else.
  ASSERT_EQ(RunBatch("-o first.prn disk1", folder), 0);
  const struct {
    std::vector<std::string> pages;
    std::string failed;  // the page that does not fit in the limit; the PNG's first one does
    int limit;
  } cases[] = {{{"labels.pdf"}, "labels.pdf", 4096},
               {{"labels.png", "labels-2.png"}, "labels-2.png", 16384}};
  for (const auto& [pages, failed, limit] : cases) {
    SCOPED_TRACE(pages[0]);
    for (const std::string& page : pages) folder.Write(page, "earlier " + page);
    const std::set<std::string> before = folder.Names();

    EXPECT_EQ(RunBatch("-o " + pages[0] + " disk1 disk2", folder, limit), 1);
    const std::string errors = Content(folder.Path() / "errors");
    // A page drawn on another thread fails when it is written, which the batch learns at the
    // next image or at the end: here, with the last image, the end.
    const std::string cannot = "kestovar-batch: cannot write " + failed + ": File too large; ";
    const std::string kept = "no label written, " + pages[0] + " kept as it was\n";
    EXPECT_TRUE(errors == cannot + "stopped at image 2 of 2, " + kept || errors == cannot + kept)
        << errors;
    EXPECT_EQ(std::count(errors.begin(), errors.end(), '\n'), 1) << errors;
    EXPECT_EQ(folder.Names(), before);
    for (const std::string& page : pages) EXPECT_EQ(folder.Read(page), "earlier " + page);

    EXPECT_EQ(RunBatch("-o " + pages[0] + " disk1 disk2", folder), 0);
    EXPECT_EQ(folder.Names(), before) << "the pages in place, no temporary file left";
    for (const std::string& page : pages) EXPECT_NE(folder.Read(page), "earlier " + page);
  }
}

// A batch ended by a signal part way leaves none of its temporary pages behind, and the earlier
// picture of the name as it was; it still dies of the signal. One started with a signal
// ignored, as nohup starts it, goes on ignoring it.
TEST(BatchProcess, ASignalThatEndsTheBatchRemovesItsTemporaryPictures) {
  const struct {
    int signal;
    std::string output;
    int temporaries;  // waited for: for a PNG or SVG, page 2 too, so that there are two
    int ignored = 0;  // sent first
  } cases[] = {{SIGINT, "labels.pdf", 1},
               {SIGTERM, "labels.png", 2, SIGHUP},
               {SIGHUP, "labels.svg", 2},
               {SIGINT, "labels.prn", 1},
               {SIGQUIT, "labels.prn", 1},
               {SIGUSR1, "labels.pdf", 1},
               {SIGUSR2, "labels.png", 2},
               {SIGALRM, "labels.svg", 2},
               {SIGPWR, "labels.pdf", 1},
               // Sent from outside: no write of the batch's own raised it.
               {SIGPIPE, "labels.prn", 1}};
  for (const auto& [signal, output, temporaries, ignored] : cases) {
    SCOPED_TRACE(output);
    TempFolder folder;
    // Their progress lines, some 100 KB, fill a terminal that is never read many times over:
    // the batch then waits there, mid-drawing, for as long as the test needs.
    std::vector<std::string> argv{kBatch, "--date", "1987-05-18", "-o", output};
    for (int disk = 1; disk <= 600; ++disk) {
      argv.push_back("disks/disk" + std::to_string(disk) + std::string(150, 'x'));
      fs::create_directories(folder / argv.back());
      folder.Write(argv.back() + "/A.TXT", "x");
    }
    ASSERT_EQ(RunBatch("-o first.prn " + argv.back(), folder), 0);  // the data folder too
    folder.Write(output, "earlier");
    const std::set<std::string> before = folder.Names();

    BackgroundCommand batch(argv, folder.Path(), BackgroundCommand::Errors::kStalledTerminal,
                            ignored);
    ASSERT_TRUE(batch.WaitForUnnamedFiles(temporaries));
    // Were it taken, the lower signal would be the one that ends the batch.
    if (ignored != 0) batch.Send(ignored);
    const int status = batch.EndWith(signal);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal) << "wait status " << status;
    EXPECT_EQ(folder.Names(), before);
    EXPECT_EQ(folder.Read(output), "earlier");
  }
}

// The labels and the report are never one file, whatever names lead there: the labels would
// be lost under the report, or the report under the labels, and the run said to have done well.
TEST(BatchProcess, TheLabelsAndTheReportAreNeverOneFile) {
  struct Case {
    const char* what;
    std::function<void(const TempFolder&)> make;
    const char* output;
    const char* report;
  };
  const std::vector<Case> cases = {
      {"one name", [](const TempFolder&) {}, "r.csv", "r.csv"},
      {"one name spelled two ways", [](const TempFolder&) {}, "./r.csv", "r.csv"},
      {"a link to a file not yet there",
       [](const TempFolder& f) { fs::create_symlink("r.csv", f / "out.prn"); }, "out.prn", "r.csv"},
      {"a link to an earlier report",
       [](const TempFolder& f) {
         f.Write("r.csv", "earlier");
         fs::create_symlink("r.csv", f / "out.prn");
       },
       "out.prn", "r.csv"},
      {"a hard link of earlier labels",
       [](const TempFolder& f) {
         f.Write("out.prn", "earlier");
         fs::create_hard_link(f / "out.prn", f / "r.json");
       },
       "out.prn", "r.json"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempFolder folder;
    fs::create_directories(folder / "disk");
    folder.Write("disk/A.TXT", "x");
    c.make(folder);
    const std::set<std::string> before = folder.Names();
    const std::string earlier =
        fs::exists(folder / c.report) ? Content(folder / c.report) : "(none)";
    EXPECT_EQ(RunBatch(std::string("-o ") + c.output + " --report " + c.report + " disk", folder),
              2);
    EXPECT_NE(Content(folder / "errors").find("the report would replace the labels"),
              std::string::npos)
        << Content(folder / "errors");
    std::set<std::string> after = folder.Names();
    after.erase("report");
    after.erase("errors");
    EXPECT_EQ(after, before);
    EXPECT_EQ(fs::exists(folder / c.report) ? Content(folder / c.report) : "(none)", earlier);
  }
}

// Ctrl+C ends the progress line with a line end: the shell's prompt starts a line of its own.
TEST(BatchProcess, CtrlCEndsTheProgressLine) {
  TempFolder folder;
  for (int number = 1; number <= 1500; ++number) {
    const std::string disk = "disks/d" + std::to_string(number);
    fs::create_directories(folder / disk);
    folder.Write(disk + "/A.TXT", "x");
  }
  TmuxServer tmux;
  // Standard output is a pipe nobody reads: the batch waits there with its progress line shown.
  tmux.Start("cd " + ShellQuoted(folder.Path().string()) + " && HOME=. XDG_DATA_HOME= " + kBatch +
             " --date 1987-05-18 -o - disks/* | sleep 60");
  const std::string working =
      tmux.WaitFor([](const std::string& s) { return s.find("image ") != std::string::npos; });
  ASSERT_NE(working.find(" of 1500: disks/d"), std::string::npos) << working;
  tmux.SendKeys("C-c");
  // The shell that ran it ends with it, so the cursor is where the batch left it.
  const TmuxServer::CursorCell below{2, 1};
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (tmux.Cursor() != below && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  const std::string screen = tmux.Capture();
  // What the first line then holds depends on the moment: the terminal echoes "^C" where the
  // cursor stood, over the progress line or the start of a line the batch had just cleared.
  EXPECT_EQ(tmux.Cursor(), below) << screen;
}

// The labels stand where the parameter file's tab puts the print: every name is on the picture
// at any tab, as it is on paper.
TEST(BatchProcess, TheDrawingKnowsTheTab) {
  TempFolder folder;
  fs::create_directories(folder.Path() / "disk");
  for (int name = 1; name <= 40; ++name) {
    folder.Write("disk/NAME" + std::to_string(name) + ".TXT", "x");
  }
  for (const int tab : {0, 5, 10}) {
    SCOPED_TRACE(tab);
    folder.Write("PARAMS", std::to_string(tab) + "\r\n1\r\n0\r\nLPT1\r\nC\r\n");
    ASSERT_EQ(RunBatch("--params PARAMS -o labels.pdf disk", folder), 0);
    EXPECT_EQ(Content(folder.Path() / "errors"), "");
    std::set<std::string> found;
    for (const PdfWord& word : PdfWords(folder.Path() / "labels.pdf")) found.insert(word.text);
    for (int name = 1; name <= 40; ++name) {
      EXPECT_TRUE(found.contains("NAME" + std::to_string(name) + ".TXT")) << name;
    }
  }
}

}  // namespace
}  // namespace kestovar::testing
