#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "stock/label_template.h"

namespace kestovar::stock {

struct PaperSize {
  double width = 0;  // inches
  double height = 0;
};

// What one XML file of templates or of paper sizes holds; `problem` says why it cannot be
// read at all (then it holds nothing).
struct TemplateFile {
  std::vector<LabelTemplate> templates;
  std::map<std::string, PaperSize> papers;  // by id
  std::string problem;
};

// Reads the file as XML without reaching the network or loading what it names: a template
// file is read as data, whoever wrote it.
TemplateFile ReadTemplateFile(const std::filesystem::path& path);
TemplateFile ReadTemplateText(const std::string& text);

}  // namespace kestovar::stock
