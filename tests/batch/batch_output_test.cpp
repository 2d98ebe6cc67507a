// Where the labels go: what the batch refuses to replace, descriptors written in place, an
// output that fails part way, and the names a list gives.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>

#include "archive/diskette_extensions.h"
#include "batch_fixture.h"
#include "files/unique_fd.h"
#include "support/ordinary_user.h"
#include "support/pdf_text.h"

namespace kestovar::testing {
namespace {

namespace fs = std::filesystem;

std::string Content(const fs::path& path) {
  std::ifstream file(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(file), {});
}

std::string Checksum(const fs::path& path) {
  return RunTool("sha256sum " + Quote(path.string())).substr(0, 64);
}

// Every file in the folder, by name, with its checksum: what must survive a refused batch.
std::map<std::string, std::string> Survey(const fs::path& folder) {
  std::map<std::string, std::string> files;
  for (const auto& entry : fs::directory_iterator(folder)) {
    const std::string name = entry.path().filename().string();
    files[name] = entry.is_regular_file() && !entry.is_symlink() ? Checksum(entry.path()) : "";
  }
  return files;
}

void ExpectOneComplaint(const BatchRun& run, const std::string& says) {
  EXPECT_EQ(run.status, 2);
  EXPECT_TRUE(run.errors.starts_with("kestovar-batch: ")) << run.errors;
  EXPECT_NE(run.errors.find(says), std::string::npos) << run.errors;
  EXPECT_EQ(std::count(run.errors.begin(), run.errors.end(), '\n'), 1) << run.errors;
  EXPECT_TRUE(run.report.empty()) << run.report;
}

class BatchOutput : public BatchFixture, public ::testing::Test {
 protected:
  fs::path disk = Folder("disk", {"A.TXT"});
  fs::path outputs = work.Path() / "outputs";
  BatchOutput() { fs::create_directories(outputs); }

  std::vector<std::string> Arguments(const std::string& output) const {
    return {"--params", params.string(), "--date", "1987-05-18", "-o", output, disk.string()};
  }
  std::string Stream() { return Interactive(disk, Params{}, LabelChoice{}); }
};

// An output name that is a diskette image or an archive of them, or could be one, is a slip
// (-o *.img, -o *.zip): refused before anything is written, and every file stays as it was.
TEST_F(BatchOutput, AnOutputThatIsNoFileTheBatchWritesIsRefused) {
  const fs::path image = Image("-f 720", {"KEEP.TXT"});
  fs::copy_file(image, outputs / "image.img");
  fs::copy_file(image, outputs / "disk.bin");
  fs::create_symlink(outputs / "image.img", outputs / "link.prn");
  std::ofstream(outputs / "read-only.prn") << "earlier labels";
  std::ofstream(outputs / "read-only.pdf") << "%PDF- earlier labels";
  fs::permissions(outputs / "read-only.prn", fs::perms(0444));
  fs::permissions(outputs / "read-only.pdf", fs::perms(0444));
  // A later page of an earlier picture: the drawing would replace or remove it.
  std::ofstream(outputs / "pages.png") << "page 1";
  std::ofstream(outputs / "pages-2.png") << "page 2";
  std::ofstream(outputs / "pages-3.png") << "page 3";
  fs::permissions(outputs / "pages-3.png", fs::perms(0444));
  struct Case {
    std::string output;
    std::string says;
  };
  std::vector<Case> cases = {
      {"image.img", "image.img: a diskette image's name"},
      {"disk.bin", "disk.bin: a diskette image, never replaced"},
      {"link.prn", "link.prn: a diskette image's name"},
      {"new.vfd", "new.vfd: a diskette image's name"},
      {"read-only.prn", "read-only.prn: a read-only file, never replaced"},
      {"read-only.pdf", "read-only.pdf: a read-only file, never replaced"},
      {"pages.png", "pages-3.png: a read-only file, never replaced"},
  };
  // Any image's extension, in any case, whatever the file holds.
  std::vector<std::string> extensions = {".IMG", ".Dsk"};
  extensions.insert(extensions.end(), archive::kImageExtensions.begin(),
                    archive::kImageExtensions.end());
  for (const std::string& extension : extensions) {
    std::ofstream(outputs / ("damaged" + extension)) << "not a FAT volume any more";
    cases.push_back({"damaged" + extension, "a diskette image's name"});
  }
  // The archives that hold images (-o *.zip), whatever they hold.
  RunTool("cd " + Quote(outputs.string()) + " && zip -q disks.zip image.img");
  std::vector<std::string> archives = {"disks.tar.gz", "disks.TGZ", "disk.img.gz", "disks.tar.xz",
                                       "disk.img.bz2"};
  for (const std::string_view extension : archive::kArchiveExtensions) {
    archives.push_back("disks" + std::string(extension));
  }
  for (const std::string& archive : archives) {
    if (!fs::exists(outputs / archive)) std::ofstream(outputs / archive) << "archived images";
    cases.push_back({archive, archive + ": an archive's name"});
  }
  // A drive, when the test may make a node for one.
  if (::mknod((outputs / "drive").c_str(), S_IFBLK | 0600, makedev(7, 0)) == 0) {
    cases.push_back({"drive", "drive: a drive, never replaced"});
  }
  const auto before = Survey(outputs);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.output);
    ExpectOneComplaint(Batch(Arguments((outputs / c.output).string())), c.says);
    EXPECT_EQ(Survey(outputs), before);
  }
  EXPECT_TRUE(LastImage().Clean());
}

// The manual names the extensions that an output may not have, as the batch refuses them.
TEST(BatchOutputNames, TheManualNamesEveryExtensionOfAnImageOrAnArchive) {
  std::ifstream page(KESTOVAR_SOURCE_DIR "/man/kestovar-batch.1");
  std::set<std::string> named;
  bool inList = false;
  const std::regex extension(R"(^\.[RB]+ \(? ?(\.[a-z0-9]+))");
  for (std::string line; std::getline(page, line);) {
    if (line.find("a name with a diskette image's extension") != std::string::npos) inList = true;
    if (line.starts_with("in any case")) inList = false;
    std::smatch match;
    if (inList && std::regex_search(line, match, extension)) named.insert(match[1]);
  }
  std::set<std::string> listed(archive::kImageExtensions.begin(), archive::kImageExtensions.end());
  listed.insert(archive::kArchiveExtensions.begin(), archive::kArchiveExtensions.end());
  EXPECT_EQ(named, listed);
}

// The permission bits bind an ordinary user, as the shell's > does; and as the tests above
// show, they bind root too.
TEST_F(BatchOutput, AReadOnlyOutputIsRefusedForAnOrdinaryUser) {
  std::ofstream(outputs / "labels.prn") << "earlier labels";
  fs::permissions(outputs / "labels.prn", fs::perms(0444));
  const int status = AsOrdinaryUser(work.Path(), [&] {
    const BatchRun run = Batch(Arguments((outputs / "labels.prn").string()));
    return run.status == 2 && run.errors.find("a read-only file") != std::string::npos ? 0 : 1;
  });
  EXPECT_EQ(status, 0);
  EXPECT_EQ(Content(outputs / "labels.prn"), "earlier labels");
  EXPECT_EQ(FilesIn(outputs).size(), 1u);
}

// What an earlier run wrote is the batch's own, and a later run replaces it.
TEST_F(BatchOutput, AnEarlierStreamOrPictureIsReplaced) {
  for (const char* name : {"labels.prn", "labels.pdf", "labels.png", "labels.svg"}) {
    SCOPED_TRACE(name);
    const fs::path output = outputs / name;
    ASSERT_EQ(Batch(Arguments(output.string())).status, 0);
    const std::string earlier = Content(output);
    std::ofstream(output, std::ios::app) << "the earlier run's end";
    const BatchRun run = Batch(Arguments(output.string()));
    EXPECT_EQ(run.status, 0) << run.errors;
    EXPECT_EQ(Content(output).size(), earlier.size());
  }
}

// A descriptor is written where it stands and as it was opened: appended to here, never
// replaced by another file of its name.
TEST_F(BatchOutput, ADescriptorIsWrittenInPlace) {
  const fs::path appended = outputs / "appended.prn";
  std::ofstream(appended) << "earlier\n";
  UniqueFd file(::open(appended.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC));
  ASSERT_TRUE(file.Valid());
  struct stat before {};
  ASSERT_EQ(::stat(appended.c_str(), &before), 0);
  const std::string number = std::to_string(file.Get());
  fs::create_symlink("/dev/fd/" + number, outputs / "to-descriptor.prn");
  std::string expected = "earlier\n";
  for (const std::string& name :
       {"/dev/fd/" + number, "/proc/self/fd/" + number, (outputs / "to-descriptor.prn").string()}) {
    SCOPED_TRACE(name);
    const BatchRun run = Batch(Arguments(name));
    EXPECT_EQ(run.status, 0) << run.errors;
    expected += Stream();
    EXPECT_EQ(Content(appended), expected);
  }
  struct stat after {};
  ASSERT_EQ(::stat(appended.c_str(), &after), 0);
  EXPECT_EQ(after.st_ino, before.st_ino) << "never renamed over";
  EXPECT_EQ(FilesIn(outputs).size(), 2u) << "no temporary file, no file of the name";
}

TEST_F(BatchOutput, ADescriptorThatCannotTakeTheLabelsIsRefused) {
  const fs::path text = outputs / "read.prn";
  std::ofstream(text) << "earlier";
  UniqueFd reading(::open(text.c_str(), O_RDONLY | O_CLOEXEC));
  const std::string readable = "/dev/fd/" + std::to_string(reading.Get());
  const fs::path image = Image("-f 720", {"KEEP.TXT"});
  const std::string imageSum = Checksum(image);
  UniqueFd onImage(::open(image.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC));
  const std::string onImageName = "/dev/fd/" + std::to_string(onImage.Get());
  const struct {
    std::vector<std::string> extra;
    std::string output;
    std::string says;
  } cases[] = {
      {{}, "/dev/fd/987", "/dev/fd/987: Bad file descriptor"},
      {{}, readable, "not open for writing"},
      {{}, onImageName, "a diskette image, never written"},
      {{"--format", "png"}, "/dev/stderr", "a PNG is a file for each page"},
      {{"--sheet", "a4-2x8"}, "/dev/stderr", "--sheet: a sheet layout is for"},
      {{"--format", "pdf"}, (outputs / "named.svg").string(), "not of the PDF --format asks for"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.says);
    std::vector<std::string> arguments = Arguments(c.output);
    arguments.insert(arguments.end(), c.extra.begin(), c.extra.end());
    ExpectOneComplaint(Batch(arguments), c.says);
  }
  EXPECT_EQ(Content(text), "earlier");
  EXPECT_EQ(Checksum(image), imageSum);
  EXPECT_EQ(FilesIn(outputs).size(), 1u);
}

// A PDF for a print pipeline: drawn whole, then sent to the descriptor.
TEST_F(BatchOutput, APdfGoesToADescriptor) {
  const fs::path pdf = outputs / "piped.pdf";
  UniqueFd file(::open(pdf.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644));
  std::vector<std::string> arguments = Arguments("/dev/fd/" + std::to_string(file.Get()));
  arguments.insert(arguments.end(), {"--format", "pdf"});
  const BatchRun run = Batch(arguments);
  EXPECT_EQ(run.status, 0) << run.errors;
  EXPECT_EQ(PdfPageCount(pdf), 1);
  EXPECT_NE(PdfText(pdf, 1).find("A.TXT"), std::string::npos);
}

// A full disk, where the labels go as they are made: the batch stops at once and says so in
// the system's words; the summary counts what reached the output, nothing more.
TEST_F(BatchOutput, AnOutputThatFailsStopsTheBatch) {
  const fs::path other = Folder("other", {"B.TXT"});
  const BatchRun run =
      Batch({"--params", params.string(), "-o", "/dev/full", disk.string(), other.string()});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.errors,
            "kestovar-batch: cannot write /dev/full: No space left on device; stopped at image 1 "
            "of 2, 0 labels written\n");
  EXPECT_EQ(run.report, "0 of 2 images, 0 labels, 0 refused\n");
}

// One run takes the names of a list, after those given: one a line, or NUL-ended.
TEST_F(BatchOutput, TheImagesOfAListAreLabelledInItsOrder) {
  const fs::path spaced = Folder("with blanks", {"B.TXT"});
  const fs::path twoLines = Folder("two\nlines", {"C.TXT"});
  const fs::path out = outputs / "labels.prn";
  const std::string expected = Stream() + Interactive(spaced, Params{}, LabelChoice{}) +
                               Interactive(twoLines, Params{}, LabelChoice{});
  std::ofstream(work.Path() / "list") << spaced.string() << "\n\n" << disk.string() << "\n";
  std::ofstream(work.Path() / "list0") << spaced.string() << '\0' << twoLines.string() << '\0';
  const struct {
    std::vector<std::string> list;
    std::string input;
  } cases[] = {
      // A name with a line end can only be given NUL-ended; as a line it names two folders.
      {{"--files-from", "-", "--null"},
       spaced.string() + std::string(1, '\0') + twoLines.string() + std::string(1, '\0')},
      {{"--null", "--files-from", (work.Path() / "list0").string()}, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.list[1]);
    std::vector<std::string> arguments = Arguments(out.string());
    arguments.insert(arguments.end(), c.list.begin(), c.list.end());
    std::istringstream input(c.input);
    const BatchRun run = Batch(arguments, &input);
    EXPECT_EQ(run.status, 0) << run.errors;
    EXPECT_EQ(run.report, "3 images, 3 labels, 0 refused\n");
    EXPECT_EQ(Content(out), expected);
  }
  const BatchRun lines = Batch({"--params", params.string(), "--date", "1987-05-18", "-o",
                                out.string(), "--files-from", (work.Path() / "list").string()});
  EXPECT_EQ(lines.status, 0) << lines.errors;
  EXPECT_EQ(lines.report, "2 images, 2 labels, 0 refused\n") << "the blank line names nothing";
  EXPECT_EQ(Content(out), Interactive(spaced, Params{}, LabelChoice{}) + Stream());
}

TEST_F(BatchOutput, ABadListIsABadArgument) {
  std::ofstream(work.Path() / "empty") << "\n\n";
  // As find -print0 writes it, given without --null: read by lines, it would be one name.
  std::ofstream(work.Path() / "print0") << disk.string() << '\0' << disk.string() << '\0';
  const fs::path out = outputs / "labels.prn";
  const struct {
    std::vector<std::string> arguments;
    std::string says;
  } cases[] = {
      {{"--files-from", (work.Path() / "missing").string()}, "missing: No such file or directory"},
      {{"--files-from", (work.Path() / "empty").string()}, "names no image"},
      {{"--null", disk.string()}, "--null: only with --files-from"},
      {{"--files-from", (work.Path() / "print0").string()}, "give --null for such a list"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.says);
    std::vector<std::string> arguments = {"--params", params.string(), "-o", out.string()};
    arguments.insert(arguments.end(), c.arguments.begin(), c.arguments.end());
    ExpectOneComplaint(Batch(arguments), c.says);
    EXPECT_TRUE(FilesIn(outputs).empty());
  }
}

// A name is shown with its control characters as '?', so that none reaches the terminal; a
// volume label's control bytes never reach the printer.
TEST_F(BatchOutput, OutsideBytesReachNeitherTheTerminalNorThePrinter) {
  const std::string escape = "\x1b[5m";
  const BatchRun missing = Batch(
      {"--params", params.string(), "-o", "out.prn", (work.Path() / (escape + "x.img")).string()});
  // Refused alone, in the summary.
  EXPECT_EQ(missing.status, 1);
  EXPECT_NE(missing.report.find("?[5mx.img: no such image"), std::string::npos) << missing.report;
  EXPECT_EQ(missing.report.find(escape), std::string::npos) << missing.report;
  const BatchRun typed =
      Batch({"--params", params.string(), "-o", "out.prn", "--name", "x\x1b", disk.string()});
  EXPECT_EQ(typed.status, 2);
  EXPECT_NE(typed.errors.find("--name 'x?'"), std::string::npos) << typed.errors;

  const fs::path refused = work.Path() / (escape + "notes\a");
  std::ofstream(refused) << "not a diskette";
  const BatchRun run = Batch(
      {"--params", params.string(), "-o", (outputs / "labels.prn").string(), refused.string()});
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.report.find("refused " + (work.Path() / "?[5mnotes?").string() + ": "),
            std::string::npos)
      << run.report;
  for (const std::string& said : {missing.errors, typed.errors, run.report, run.errors}) {
    EXPECT_EQ(said.find_first_of("\x1b\a"), std::string::npos) << said;
  }
}

TEST_F(BatchOutput, AVolumeLabelsControlBytesAreShownAsQuestionMarks) {
  const fs::path image = Image("-f 1440 -v ABCDEFGH", {"A.TXT"});
  // The label stands in the boot sector and in the root folder; both get the damage.
  const std::string bytes = LastImage().Bytes();
  for (std::size_t at = bytes.find("ABCDEFGH"); at != std::string::npos;
       at = bytes.find("ABCDEFGH", at + 1)) {
    LastImage().Patch(at,
                      "AB\x1b"
                      "E\aF\x7fH");
  }
  const fs::path out = outputs / "labels.prn";
  const BatchRun run = Batch({"--params", params.string(), "--date", "1987-05-18", "--name-from",
                              "volume", "-o", out.string(), image.string()});
  EXPECT_EQ(run.status, 0) << run.errors;
  const std::string stream = Content(out);
  EXPECT_NE(stream.find(" AB?E?F?H "), std::string::npos) << stream;
  EXPECT_EQ(stream.find("AB\x1b"), std::string::npos);
}

}  // namespace
}  // namespace kestovar::testing
