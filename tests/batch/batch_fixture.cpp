/*
 * Prepares inputs for label tests and runs the same job two ways inside the test process: the
 * interactive program fed with scripted keys, and the batch command called through
 * RunBatchCommand. Both can be given the same Params and LabelChoice, so a test can compare their
 * output. Folders, parameter files and the batch's data folder are made under the fixture's work
 * folder.
 */
#include "batch_fixture.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>

#include "batch/batch_run.h"
#include "control/program_entry.h"
#include "host/drives/host_drives.h"
#include "host/host_options.h"

namespace kestovar::testing {

namespace fs = std::filesystem;

// CR LF separates the five fields and byte 1A, the DOS end-of-file mark, closes the text: the
// defaults give "0 ", "1", "0  ", "LPT1" and "C", blanks kept.
std::string Params::FileText() const {
  return tab + "\r\n" + type + "\r\n" + readyFlag + "\r\n" + port + "\r\n" + monitor + "\r\n\x1a";
}

// Binary mode keeps CR LF and 1A bytes as they are; a file that can't be opened gives an empty
// string.
std::string FileBytes(const fs::path& path) {
  std::ifstream file(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

std::vector<std::string> NumberedNames(const std::string& stem, int count) {
  std::vector<std::string> names;
  for (int i = 1; i <= count; ++i) names.push_back(stem + std::to_string(i) + ".TXT");
  return names;
}

BatchFixture::BatchFixture() { params = WriteParams(Params{}); }

fs::path BatchFixture::Folder(const std::string& name, const std::vector<std::string>& files) {
  fs::path folder = work.Path() / name;
  fs::create_directories(folder);
  for (const std::string& file : files) std::ofstream(folder / file) << "x";
  return folder;
}

fs::path BatchFixture::Image(const std::string& format, const std::vector<std::string>& files) {
  // A deque that grows at its end leaves its elements in place, so references from earlier
  // LastImage() calls stay valid.
  DisketteImage& image = images_.emplace_back(format);
  const fs::path content = image.Folder() / "content";
  fs::create_directories(content);
  std::string sources;
  for (const std::string& file : files) {
    std::ofstream(content / file) << "x";
    sources += " " + Quote((content / file).string());
  }
  // One mcopy for all: the directory holds them in the order given.
  if (!files.empty()) image.Mtool("mcopy", sources + " ::");
  return image.Path();
}

fs::path BatchFixture::WriteParams(const Params& given) {
  // Static, so the number runs on across fixtures and calls: each call gets its own folder,
  // params1, params2 and so on, while the file name stays INITIAL2.
  static int count = 0;
  const fs::path folder = work.Path() / ("params" + std::to_string(++count));
  fs::create_directories(folder);
  std::ofstream(folder / "INITIAL2", std::ios::binary) << given.FileText();
  return folder / "INITIAL2";
}

std::string BatchFixture::Interactive(const fs::path& driveA, const Params& given,
                                      const LabelChoice& choice) {
  // The folder, not the file, is needed here, as it is mounted as drive C.
  const fs::path programFiles = WriteParams(given).parent_path();
  TestProgram t(std::make_unique<HostDrives>(
      std::map<char, fs::path>{{'A', driveA}, {'C', programFiles}}, 'C'));
  t.machine.date = choice.today;
  // The printer answers with the ready flag on LPT1's status port.
  t.machine.ports[StatusPortOf(1)] = std::stoi(given.readyFlag);
  t.console.Add("z");  // the opening credits
  t.console.Add("c");  // continue at the main menu
  t.console.Add(choice.date ? "y" : "n");
  // No name leaves the field as the program filled it; an empty name still clears it.
  if (choice.name) {
    t.console.Add(ExtendedKey(117));  // Ctrl+End empties the field
    t.console.AddText(*choice.name);
  }
  t.console.Add("\r");
  t.console.Add("a");  // the diskette is in drive A
  // Running out of keys is an accepted end, and what was printed until then is still collected;
  // other exceptions reach the test.
  try {
    RunProgram(t.program, t.state());
  } catch (const ScriptEnded&) {
  }
  std::string printed;
  for (const auto& [port, bytes] : t.printers.received) printed += bytes;
  return printed;
}

std::vector<std::string> BatchFixture::ChoiceArguments(const LabelChoice& choice) const {
  char date[16];
  std::snprintf(date, sizeof date, "%04d-%02d-%02d", choice.today.year, choice.today.month,
                choice.today.day);
  std::vector<std::string> arguments{"--date", date};
  if (!choice.date) arguments.push_back("--no-date");
  if (choice.name) arguments.insert(arguments.end(), {"--name", *choice.name});
  return arguments;
}

BatchRun BatchFixture::Batch(std::vector<std::string> arguments, std::istream* input) {
  // The program's name takes the first place, as in argv; the list is a copy, so the caller's
  // stays unchanged.
  arguments.insert(arguments.begin(), "kestovar-batch");
  std::ostringstream report, errors;
  const fs::path dataFolder = work.Path() / "data";
  const BatchEnvironment environment{.report = report,
                                     .errors = errors,
                                     .input = input,
                                     .progress = nullptr,
                                     .dataFolder = dataFolder,
                                     .shippedData = KESTOVAR_BINARY_DIR "/data",
                                     .cores = 4};
  BatchRun run;
  run.status = RunBatchCommand(arguments, environment);
  run.report = report.str();
  run.errors = errors.str();
  return run;
}

std::vector<fs::path> BatchFixture::FilesIn(const fs::path& folder) const {
  std::vector<fs::path> files;
  for (const auto& entry : fs::directory_iterator(folder)) files.push_back(entry.path());
  // A directory iterator promises no order, so sorting makes the result repeatable.
  std::sort(files.begin(), files.end());
  return files;
}

}  // namespace kestovar::testing
