/*
 * Gathers the label templates of the user's folder and the library's folders into one list and
 * answers lookups from it. The constructor does all the filling; the lookups change nothing, so
 * pointers into the list stay good. Order in the list decides: the first template with a matching
 * key wins, which lets a user's template stand in for a library one of the same name. Equiv links
 * are followed before SheetOf makes the sheet, and failures come back as refusals in words.
 */
#include "stock/stock_library.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "stock/stock_names.h"

namespace kestovar::stock {
namespace {

constexpr std::size_t kNearestShown = 3;
// An equiv that names another equiv is followed this far: a loop is a damaged library.
constexpr int kMostEquivSteps = 8;
// Sizes less than half a point (about 0.007 in) apart count as one paper, so a size rounded in its
// conversion still finds its name.
constexpr double kSamePaper = 0.5 / 72;

// Without the library's paper sizes, a file of one's own still names the two common papers.
std::map<std::string, PaperSize> CommonPapers() {
  return {{"A4", {210 / 25.4, 297 / 25.4}}, {"US-Letter", {8.5, 11}}};
}

// The file's problem, empty when it was read.
std::string Append(std::vector<LabelTemplate>& templates, const std::filesystem::path& file,
                   std::map<std::string, PaperSize>* papers) {
  TemplateFile read = ReadTemplateFile(file);
  for (LabelTemplate& found : read.templates) templates.push_back(std::move(found));
  if (papers != nullptr) papers->insert(read.papers.begin(), read.papers.end());
  return read.problem;
}

}  // namespace

StockLibrary::StockLibrary(const TemplateFolders& folders) : papers_(CommonPapers()) {
  if (!folders.user.empty()) {
    for (const std::filesystem::path& file : TemplateFilesIn(folders.user)) {
      // Papers in the user's files are passed over: null asks for templates only. The first
      // problem is kept for the refusals of Find to show.
      const std::string problem = Append(templates_, file, nullptr);
      if (!problem.empty() && unreadable_.empty()) unreadable_ = file.string() + ": " + problem;
    }
  }
  std::map<std::string, PaperSize> libraryPapers;
  for (const std::filesystem::path& folder : folders.library) {
    const std::vector<std::filesystem::path> files = TemplateFilesIn(folder);
    installed_ = installed_ || !files.empty();
    for (const std::filesystem::path& file : files) Append(templates_, file, nullptr);
    std::error_code failure;
    if (std::filesystem::is_regular_file(folder / "paper-sizes.xml", failure)) {
      Append(templates_, folder / "paper-sizes.xml", &libraryPapers);
    }
  }
  // The library's sizes hold over the common ones.
  for (auto& [id, size] : libraryPapers) papers_[id] = size;
}

const LabelTemplate* StockLibrary::Named(std::string_view brand, std::string_view part) const {
  const std::string key = NameKey(StockName(brand, part));
  for (const LabelTemplate& found : templates_) {
    if (NameKey(StockName(found.brand, found.part)) == key) return &found;
  }
  return nullptr;
}

StockSheet StockLibrary::SheetOfTemplate(const LabelTemplate& found,
                                         const std::string& name) const {
  const LabelTemplate* labels = &found;
  // Each link is looked up under the brand of the template that holds it. Eight links may be
  // followed and a ninth is refused, so two templates that name each other end here instead of
  // looping.
  for (int step = 0; !labels->equiv.empty(); ++step) {
    const LabelTemplate* next = Named(labels->brand, labels->equiv);
    if (next == nullptr || step == kMostEquivSteps) {
      return Refused("it is another name for " + StockName(labels->brand, labels->equiv) +
                     ", which is not installed");
    }
    labels = next;
  }
  // The labels come from the last template of the chain, but the sheet keeps the name it was asked
  // for by.
  return SheetOf(*labels, name, papers_);
}

StockSheet StockLibrary::Find(std::string_view name) const {
  if (!installed_ && templates_.empty()) {
    return Refused("no label templates are installed; the package glabels-data brings them" +
                   (unreadable_.empty() ? "" : "; " + unreadable_));
  }
  const std::string key = NameKey(name);
  for (const LabelTemplate& found : templates_) {
    const std::string stock = StockName(found.brand, found.part);
    // A name without letters or digits, such as "--", has an empty key and must not match a
    // template whose own key is empty.
    if (NameKey(stock) == key && !key.empty()) return SheetOfTemplate(found, stock);
  }
  std::vector<std::string> names;
  for (const drawing::SheetLayout& layout : drawing::SheetLayouts()) names.push_back(layout.name);
  for (const StockEntry& entry : Stocks()) {
    if (entry.found.sheet) names.push_back(entry.name);
  }
  std::string nearest;
  for (const std::string& near : NearestNames(name, names, kNearestShown)) {
    nearest += (nearest.empty() ? "" : ", ") + near;
  }
  return Refused("no label stock of that name is installed" +
                 (nearest.empty() ? std::string() : "; the nearest names: " + nearest) +
                 (installed_ ? "" : " (the package glabels-data brings the library's)") +
                 // The user's own template may be the one sought, and mistyped inside.
                 (unreadable_.empty() ? "" : "; " + unreadable_));
}

StockSheet StockLibrary::FromFile(const std::filesystem::path& file, std::string_view part) const {
  const TemplateFile read = ReadTemplateFile(file);
  if (!read.problem.empty()) return Refused(read.problem);
  std::vector<const LabelTemplate*> chosen;
  for (const LabelTemplate& found : read.templates) {
    // A part may be given alone or with its brand: "5196" and "Avery 5196" both pick Avery's 5196.
    // An empty part picks every template, which goes through only when the file holds just one.
    const bool picked = part.empty() || NameKey(found.part) == NameKey(part) ||
                        NameKey(StockName(found.brand, found.part)) == NameKey(part);
    if (picked) chosen.push_back(&found);
  }
  if (chosen.size() == 1) {
    const LabelTemplate& found = *chosen.front();
    // An equiv names a part of the same file, or else one installed.
    for (const LabelTemplate& other : read.templates) {
      if (!found.equiv.empty() && NameKey(other.brand) == NameKey(found.brand) &&
          NameKey(other.part) == NameKey(found.equiv)) {
        return SheetOf(other, StockName(found.brand, found.part), papers_);
      }
    }
    return SheetOfTemplate(found, StockName(found.brand, found.part));
  }
  std::string parts;
  for (const LabelTemplate& found : read.templates) {
    parts += (parts.empty() ? "" : ", ") + found.part;
  }
  if (chosen.empty() && !part.empty())
    return Refused("it holds no part '" + std::string(part) + "', only " + parts);
  return Refused("it holds " + std::to_string(read.templates.size()) +
                 " templates: choose one with --part (" + parts + ")");
}

std::vector<StockEntry> StockLibrary::Stocks() const {
  std::vector<StockEntry> stocks;
  std::set<std::string> seen;
  for (const LabelTemplate& found : templates_) {
    std::string name = StockName(found.brand, found.part);
    const std::string key = NameKey(name);
    // A later template with a key already seen is dropped, as Find would never reach it; so the
    // list and Find speak of the same template.
    if (key.empty() || !seen.insert(key).second) continue;
    stocks.push_back({name, SheetOfTemplate(found, name)});
  }
  std::sort(stocks.begin(), stocks.end(),
            [](const StockEntry& a, const StockEntry& b) { return a.name < b.name; });
  return stocks;
}

std::string StockLibrary::PaperName(double width, double height) const {
  // The map runs in order of id, so of two ids that both match, the first by id gives the name.
  // Width is held against width only: a sheet on its side does not take the upright paper's name.
  for (const auto& [id, size] : papers_) {
    if (std::abs(size.width - width) < kSamePaper && std::abs(size.height - height) < kSamePaper) {
      return id;
    }
  }
  return SizeText(width, height, false);
}

}  // namespace kestovar::stock
