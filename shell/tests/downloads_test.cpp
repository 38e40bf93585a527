/*
 * Checks the two steps that give a download its destination: download_file_name picks and cleans a
 * name, and claim_download_path looks for a free path by adding numbers. The second asks a
 * callback about each candidate and stops at the first that is not taken. Folder plays the part of
 * the disk through that callback, so no real files are touched.
 */
#include "main/downloads.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace tolmur {
namespace {

struct NameCase {
  const char* proposed;
  const char* url_path;
  const char* expected;
};

class DownloadNameTest : public ::testing::TestWithParam<NameCase> {};

TEST_P(DownloadNameTest, PicksAndCleansTheName) {
  EXPECT_EQ(download_file_name(GetParam().proposed, GetParam().url_path), GetParam().expected);
}

// The URL's last segment is used only when no name is proposed, with its percent escapes left as
// they are; if that is empty too, "archivo" stands in. Each forbidden character becomes one
// underscore, so nine of them give nine. Trailing dots and spaces are kept.
INSTANTIATE_TEST_SUITE_P(
    Names, DownloadNameTest,
    ::testing::Values(NameCase{"report.pdf", "/files/other.bin", "report.pdf"},
                      NameCase{"", "/files/informe%20final.pdf", "informe%20final.pdf"},
                      NameCase{"", "/files/", "archivo"},
                      NameCase{"", "", "archivo"},
                      NameCase{"", "x-opaque", "archivo"},
                      NameCase{"a:b?.txt", "", "a_b_.txt"},
                      NameCase{"/\\:*?\"<>|", "", "_________"},
                      NameCase{"con. ", "", "con. "},
                      NameCase{"ñandú.png", "", "ñandú.png"}));

// The folder as the test sees it: a listed name is taken, an unlisted one is claimed (and from then
// on taken), a name in `undecided` cannot be told.
struct Folder {
  std::set<std::string> names;
  std::set<std::string> undecided = {};
  std::vector<std::string> asked = {};

  // The function refers to this Folder, so it must not outlive it; copies of the function share
  // the same names.
  std::function<PathClaim(const std::filesystem::path&)> claim() {
    return [this](const std::filesystem::path& p) {
      std::string name = p.filename().string();
      asked.push_back(name);
      // Comes before the insertion, so an undecided name is never recorded as taken.
      if (undecided.count(name)) return PathClaim::Undecided;
      // Checks and claims in one step: insert() reports true only when the name was not there yet.
      return names.insert(name).second ? PathClaim::Claimed : PathClaim::Taken;
    };
  }
};

TEST(ClaimDownloadPath, ClaimsTheNameWhenFree) {
  Folder folder{{}};
  DownloadPath got = claim_download_path("/d", "report.pdf", folder.claim());
  EXPECT_EQ(got.path, std::filesystem::path("/d/report.pdf"));
  EXPECT_TRUE(got.claimed);
}

TEST(ClaimDownloadPath, NumbersPastEveryTakenName) {
  Folder folder{{"report.pdf", "report (1).pdf"}};
  EXPECT_EQ(claim_download_path("/d", "report.pdf", folder.claim()).path, std::filesystem::path("/d/report (2).pdf"));
  // The plain name is asked first, then numbers from 1 upwards, and nothing after the first free
  // one.
  EXPECT_EQ(folder.asked, (std::vector<std::string>{"report.pdf", "report (1).pdf", "report (2).pdf"}));
}

// Two downloads of one name that ask at the same moment: the first claim makes the name taken for
// the second, so they never share a destination.
TEST(ClaimDownloadPath, ASecondDownloadOfTheSameNameGetsTheNextOne) {
  Folder folder{{}};
  auto claim = folder.claim();
  EXPECT_EQ(claim_download_path("/d", "race.pdf", claim).path, std::filesystem::path("/d/race.pdf"));
  EXPECT_EQ(claim_download_path("/d", "race.pdf", claim).path, std::filesystem::path("/d/race (1).pdf"));
}

TEST(ClaimDownloadPath, APathThatCannotBeToldCountsAsFreeButUnclaimed) {
  // The taken name leads to "report (1).pdf", whose state is unknown. The search ends there
  // instead of going on to 2, and claimed stays false so that the caller can tell the difference.
  Folder folder{{"report.pdf"}, {"report (1).pdf"}};
  DownloadPath got = claim_download_path("/d", "report.pdf", folder.claim());
  EXPECT_EQ(got.path, std::filesystem::path("/d/report (1).pdf"));
  EXPECT_FALSE(got.claimed);
}

TEST(ClaimDownloadPath, SplitsAtTheLastDotOnly) {
  Folder folder{{"a.tar.gz"}};
  EXPECT_EQ(claim_download_path("/d", "a.tar.gz", folder.claim()).path, std::filesystem::path("/d/a.tar (1).gz"));
}

TEST(ClaimDownloadPath, ANameWithoutExtensionGetsTheNumberAtTheEnd) {
  // The leading dot of ".bashrc" does not begin an extension, so the number goes after the whole
  // name.
  Folder folder{{"README", ".bashrc"}};
  EXPECT_EQ(claim_download_path("/d", "README", folder.claim()).path, std::filesystem::path("/d/README (1)"));
  EXPECT_EQ(claim_download_path("/d", ".bashrc", folder.claim()).path, std::filesystem::path("/d/.bashrc (1)"));
}

TEST(DownloadNotice, TellsTheOutcome) {
  EXPECT_EQ(download_notice_body(true), "Quedó en tu carpeta Descargas.");
  EXPECT_EQ(download_notice_body(false), "No se pudo descargar el archivo.");
}

TEST(ClaimDownloadPath, ShortensANameTooLongForTheFileSystemKeepingItsExtension) {
  // The name has 296 + 4 = 300 bytes against a limit of 255, so the stem is cut to 255 - 4 = 251.
  // The second download also needs 4 bytes for " (1)", which leaves 247; the cut is therefore
  // worked out anew for each number.
  const std::string stem(296, 'a');
  Folder folder{{}};
  DownloadPath first = claim_download_path("/d", stem + ".pdf", folder.claim());
  EXPECT_EQ(first.path.filename().string(), std::string(251, 'a') + ".pdf");
  DownloadPath second = claim_download_path("/d", stem + ".pdf", folder.claim());
  EXPECT_EQ(second.path.filename().string(), std::string(247, 'a') + " (1).pdf");
}

TEST(ClaimDownloadPath, ShortensNeverInsideACharacter) {
  std::string stem;
  for (int i = 0; i < 150; ++i) stem += "ñ";  // two bytes each
  Folder folder{{}};
  const std::string got = claim_download_path("/d", "x" + stem + ".txt", folder.claim()).path.filename().string();
  // 255 - 4 leaves 251 bytes: the "x" and 125 whole letters, not half of the 126th.
  EXPECT_EQ(got, "x" + stem.substr(0, 250) + ".txt");
}

TEST(ClaimDownloadPath, CutsAWholeNameWhoseEndingIsTooLongForAnExtension) {
  // Everything after the only dot is 298 bytes long, so keeping it as an extension would leave no
  // room for a stem. The name is cut as a whole to 255 bytes instead.
  const std::string name = "a." + std::string(298, 'b');
  Folder folder{{}};
  EXPECT_EQ(claim_download_path("/d", name, folder.claim()).path.filename().string(), name.substr(0, 255));
}

}  // namespace
}  // namespace tolmur
