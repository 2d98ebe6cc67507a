/*
 * Checks the pure name and size arithmetic behind the drives, mostly with tables of input and
 * expected output. ParseDosName splits and upper-cases what a program asks for, or throws
 * kBadFileName; ShortNames turns a whole folder's host names into unique 8.3 names, in the order
 * given; DirectoryFields pads such a name into a listing's two fields. DosFreeSpace scales byte
 * counts down to cluster counts that fit sixteen bits. No test here touches a disk.
 */
#include "host/drives/dos_names.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "host/drives/dos_free_space.h"
#include "platform/failure.h"

namespace kestovar {
namespace {

struct ParsedCase {
  std::string text;
  // Empty when the text has no prefix, which differs from naming a drive; a letter given in lower
  // case is expected in upper case.
  std::optional<char> drive;
  std::string name;
};

TEST(DosNamesTest, ParsesNamesWithAndWithoutDrive) {
  // The rows cover the edges of what is accepted: a trailing dot is dropped, "12345678.123" fills
  // both parts to their limits of 8 and 3, and a tail such as "~1" is an ordinary part of a name.
  const std::vector<ParsedCase> cases = {
      {"INITIAL2", std::nullopt, "INITIAL2"},
      {"B:INITIAL2", 'B', "INITIAL2"},
      {"b:initial2", 'B', "INITIAL2"},
      {"f01.hlp", std::nullopt, "F01.HLP"},
      {"A:F10.HLP", 'A', "F10.HLP"},
      {"NOTES.", std::nullopt, "NOTES"},
      {"A_B.C", std::nullopt, "A_B.C"},
      {"MYLONG~1.TEX", std::nullopt, "MYLONG~1.TEX"},
      {"$#&!(){}.'@^", std::nullopt, "$#&!(){}.'@^"},
      {"12345678.123", std::nullopt, "12345678.123"},
  };
  for (const ParsedCase& c : cases) {
    SCOPED_TRACE(c.text);
    const DosName parsed = ParseDosName(c.text);
    EXPECT_EQ(parsed.drive, c.drive);
    EXPECT_EQ(parsed.name, c.name);
  }
}

TEST(DosNamesTest, RefusesWhatDosRefuses) {
  // The rows go by reason: nothing left as a name ("B:" has only a drive), path separators, parts
  // too long, a second dot, a prefix that is not one letter, blanks, wildcards, reserved
  // punctuation, control characters and bytes above 0x7F.
  const std::vector<std::string> refused = {
      "",           "B:",          ".",        "..",        ".TXT",      "A:..",      "../ESCAPE",
      "..\\ESCAPE", "/etc/passwd", "SUB/FILE", "SUB\\FILE", "NINECHARS", "NAME.FOUR", "A.B.C",
      "1:NAME",     "*:NAME",      "AB:NAME",  "NA:ME",     "MY FILE",   " NAME",     "NAME ",
      "WILD*.TXT",  "WHAT?",       "A+B",      "A,B",       "A;B",       "A<B",       "A=B",
      "A>B",        "A[B]",        "A|B",      "QUO\"TE",   "TAB\tX",    "NUL\x01X",  "\x82T\xE9"};
  for (const std::string& text : refused) {
    SCOPED_TRACE(text);
    try {
      ParseDosName(text);
      // Reached only when nothing was thrown. An exception of another type passes the handler
      // below and fails the test as well.
      ADD_FAILURE() << "accepted";
    } catch (const HostFailure& failure) {
      EXPECT_EQ(failure.number, kBadFileName);
    }
  }
}

struct ShortNameCase {
  std::string hostName;
  std::string shortName;
};

TEST(DosNamesTest, ShortNamesOfSingleHostNames) {
  // A change of case alone needs no tail, but a dropped, replaced or cut character does. "My Long
  // Name.text" loses its blanks, keeps MYLONG to leave room for "~1", and its extension is cut to
  // TEX. Only the last dot starts the extension, so "archive.tar.gz" becomes ARCHIV~1.GZ.
  const std::vector<ShortNameCase> cases = {
      {"AUTOEXEC.BAT", "AUTOEXEC.BAT"},
      {"DATA", "DATA"},
      {"A_B.C", "A_B.C"},
      {"readme.txt", "README.TXT"},
      {"My Long Name.text", "MYLONG~1.TEX"},
      {"archive.tar.gz", "ARCHIV~1.GZ"},
      {"my file.txt", "MYFILE~1.TXT"},
      {"a b", "AB~1"},
      {"ninechars", "NINECH~1"},
      {"notes.", "NOTES~1"},
      {"a+b=c.d;e", "A_B_C~1.D_E"},
      {"caf\xC3\xA9.txt", "CAF_~1.TXT"},  // one "_" per character, not per byte
      {"\u20ACuro.doc", "_URO~1.DOC"},    // a three-byte character
      {"bad\377byte", "BAD_BY~1"},        // a byte that is no UTF-8 at all
      {" .profile.old", "PROFIL~1.OLD"},
      {"name.extension", "NAME~1.EXT"},
  };
  for (const ShortNameCase& c : cases) {
    SCOPED_TRACE(c.hostName);
    // Each name is converted alone, so no other name can take its tail and the number is 1
    // throughout.
    EXPECT_EQ(ShortNames({c.hostName}), std::vector<std::string>{c.shortName});
  }
}

TEST(DosNamesTest, TailsKeepNamesUniqueWhateverTheFolderOrder) {
  // LONGFI~1.TXT is already a valid short name and keeps it, though it is not first. The two long
  // names then get the next free tails in byte order: longfilename1 takes ~2 and longfilename2
  // takes ~3. README.TXT likewise wins over readme.txt.
  std::vector<std::string> hostNames = {"longfilename2.txt", "LONGFI~1.TXT", "longfilename1.txt",
                                        "README.TXT", "readme.txt"};
  const std::vector<std::string> expected = {"LONGFI~3.TXT", "LONGFI~1.TXT", "LONGFI~2.TXT",
                                             "README.TXT", "README~1.TXT"};
  EXPECT_EQ(ShortNames(hostNames), expected);

  // The same names in reverse must map to the same short names, since the order in which a folder
  // is read is not fixed.
  std::reverse(hostNames.begin(), hostNames.end());
  std::vector<std::string> reversed = expected;
  std::reverse(reversed.begin(), reversed.end());
  EXPECT_EQ(ShortNames(hostNames), reversed);
}

TEST(DosNamesTest, TwoDigitTailsShortenTheBase) {
  std::vector<std::string> hostNames;
  // The numbers 100 to 110 all have three digits, so their byte order is also their counting
  // order.
  for (int i = 0; i < 11; ++i) hostNames.push_back("longname-" + std::to_string(100 + i));
  const std::vector<std::string> shortNames = ShortNames(hostNames);
  EXPECT_EQ(shortNames[0], "LONGNA~1");
  EXPECT_EQ(shortNames[8], "LONGNA~9");
  // "~10" takes three of the eight characters, so the base shrinks from LONGNA to LONGN.
  EXPECT_EQ(shortNames[9], "LONGN~10");
  EXPECT_EQ(shortNames[10], "LONGN~11");
}

TEST(DosNamesTest, ShorterBasesShareTheTailsTheyCutDownTo) {
  std::vector<std::string> hostNames = {"LONGN~10"};  // a short name already: never a tail
  for (char c = 'a'; c <= 'k'; ++c) hostNames.push_back(std::string("longname-") + c);
  for (char c = 'a'; c <= 'j'; ++c) hostNames.push_back(std::string("longnzzz-") + c);
  const std::vector<std::string> shortNames = ShortNames(hostNames);
  EXPECT_EQ(shortNames[1], "LONGNA~1");
  EXPECT_EQ(shortNames[9], "LONGNA~9");
  // The tenth name of the first group would become LONGN~10, but the first host name owns that, so
  // the count moves on to 11.
  EXPECT_EQ(shortNames[10], "LONGN~11");
  EXPECT_EQ(shortNames[11], "LONGN~12");
  EXPECT_EQ(shortNames[12], "LONGNZ~1");
  EXPECT_EQ(shortNames[20], "LONGNZ~9");
  EXPECT_EQ(shortNames[21], "LONGN~13");  // cut down to the same "LONGN" as the first ones
}

TEST(DosNamesTest, ManySimilarNamesAllGetTheirOwnShortName) {
  std::vector<std::string> hostNames;
  for (int i = 0; i < 20000; ++i)
    hostNames.push_back("Quarterly report " + std::to_string(i) + ".txt");
  const std::vector<std::string> shortNames = ShortNames(hostNames);
  const std::set<std::string> distinct(shortNames.begin(), shortNames.end());
  EXPECT_EQ(distinct.size(), hostNames.size());
  // An empty short name could hide in the count above, as a single one is still distinct.
  EXPECT_FALSE(distinct.contains(""));
  // The tails count up in the byte order of the host names, the base shrinking as they grow.
  std::map<std::string, std::string> byHostName;
  // A std::map sorts its keys by byte, which makes the order the tails follow readable by
  // position.
  for (std::size_t i = 0; i < hostNames.size(); ++i) byHostName[hostNames[i]] = shortNames[i];
  auto nth = byHostName.begin();
  EXPECT_EQ(nth->second, "QUARTE~1.TXT");
  // Position 9998 is the 9999th name. "~9999" takes five characters and leaves three for the base;
  // one name later the tail takes six and leaves two.
  EXPECT_EQ(std::next(nth, 9998)->second, "QUA~9999.TXT");
  EXPECT_EQ(std::next(nth, 9999)->second, "QU~10000.TXT");
  EXPECT_EQ(byHostName.rbegin()->second, "QU~20000.TXT");
}

TEST(DosNamesTest, NameWithNothingLeftHasNoShortName) {
  // Blanks are dropped, so nothing remains to build on. The empty string keeps the name's place,
  // so results still line up with the input.
  EXPECT_EQ(ShortNames({"   ", "ok"}), (std::vector<std::string>{"", "OK"}));
}

TEST(DosNamesTest, DirectoryFieldsArePaddedWithBlanks) {
  const DirectoryEntry readme = DirectoryFields("README.TXT");
  EXPECT_EQ(readme.name, "README  ");
  EXPECT_EQ(readme.extension, "TXT");
  const DirectoryEntry notes = DirectoryFields("NOTES");
  EXPECT_EQ(notes.name, "NOTES   ");
  EXPECT_EQ(notes.extension, "   ");
  const DirectoryEntry gz = DirectoryFields("ARCHIV~1.GZ");
  EXPECT_EQ(gz.name, "ARCHIV~1");
  EXPECT_EQ(gz.extension, "GZ ");
}

struct FreeSpaceCase {
  std::uint64_t totalBytes;
  std::uint64_t availableBytes;
  int sectorsPerCluster;
  int availableClusters;
  int totalClusters;
};

TEST(DosFreeSpaceTest, ClustersFitSixteenBits) {
  // The constant is 64 bits wide because a shift by 40 would overflow an int.
  const std::uint64_t kTerabyte = 1ULL << 40;
  // Sectors per cluster double until the total fits in 65535. 100 MB is 204800 sectors: 102400
  // clusters of two are still too many, 51200 of four fit. At 128 sectors the terabyte would need
  // 16777216 clusters, so both counts stop at 65535. The 360K row counts all 720 sectors, with
  // nothing taken off for a FAT or directory.
  const std::vector<FreeSpaceCase> cases = {
      {368640, 1024, 1, 2, 720},                          // a 360K diskette
      {1474560, 1474560, 1, 2880, 2880},                  // an empty 1.44M diskette
      {65535ULL * 512, 512, 1, 1, 65535},                 // the most clusters of one sector
      {65536ULL * 512, 65536ULL * 512, 2, 32768, 32768},  // one more sector needs two
      {100ULL << 20, 50ULL << 20, 4, 25600, 51200},
      {kTerabyte, kTerabyte / 2, 128, 65535, 65535},  // beyond what DOS can count: clamped
  };
  for (const FreeSpaceCase& c : cases) {
    SCOPED_TRACE(c.totalBytes);
    const FreeSpace space = DosFreeSpace(c.totalBytes, c.availableBytes);
    EXPECT_EQ(space.bytesPerSector, 512);
    EXPECT_EQ(space.sectorsPerCluster, c.sectorsPerCluster);
    EXPECT_EQ(space.availableClusters, c.availableClusters);
    EXPECT_EQ(space.totalClusters, c.totalClusters);
  }
}

}  // namespace
}  // namespace kestovar
