#pragma once

#include <deque>
#include <filesystem>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "support/diskette_image.h"
#include "support/scripted_host.h"
#include "support/temp_folder.h"

namespace kestovar::testing {

// A parameter file in the form the parameter screen writes.
struct Params {
  std::string tab = "0 ";
  std::string type = "1";
  std::string readyFlag = "0  ";
  std::string port = "LPT1";
  std::string monitor = "C";
  std::string FileText() const;
};

// The label options a user gives the interactive program and the batch alike.
struct LabelChoice {
  bool date = true;
  std::optional<std::string> name;  // typed into the label name field
  MachineService::Date today{1987, 5, 18};
};

// One run of kestovar-batch's command, with what it said.
struct BatchRun {
  int status = -1;
  std::string report;
  std::string errors;
};

// The whole of a file's bytes.
std::string FileBytes(const std::filesystem::path& path);
// STEM1.TXT to STEMcount.TXT.
std::vector<std::string> NumberedNames(const std::string& stem, int count);

class BatchFixture {
 public:
  BatchFixture();

  // A folder of empty files, in the order given.
  std::filesystem::path Folder(const std::string& name, const std::vector<std::string>& files);
  // A diskette image made by mtools, its files in the order given. format: mformat's options.
  std::filesystem::path Image(const std::string& format, const std::vector<std::string>& files);
  DisketteImage& LastImage() { return images_.back(); }
  std::filesystem::path WriteParams(const Params& params);

  // What the interactive program prints for one label job on drive A, its keys typed as a
  // user would type them, the printer found ready.
  std::string Interactive(const std::filesystem::path& driveA, const Params& params,
                          const LabelChoice& choice);
  // The batch's arguments for the same choice.
  std::vector<std::string> ChoiceArguments(const LabelChoice& choice) const;

  // input: the batch's standard input (--files-from -); none when null.
  BatchRun Batch(std::vector<std::string> arguments, std::istream* input = nullptr);
  std::vector<std::filesystem::path> FilesIn(const std::filesystem::path& folder) const;

  TempFolder work;
  std::filesystem::path params;  // a default parameter file

 private:
  std::deque<DisketteImage> images_;
};

}  // namespace kestovar::testing
