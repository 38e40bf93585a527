#include "main/downloads.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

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

// The folder's contents as the test sees them; anything listed exists.
std::function<bool(const std::filesystem::path&)> existing(std::set<std::string> names) {
  return [names = std::move(names)](const std::filesystem::path& p) { return names.count(p.filename().string()) > 0; };
}

TEST(FreeDownloadPath, TakesTheNameWhenFree) {
  EXPECT_EQ(free_download_path("/d", "report.pdf", existing({})), std::filesystem::path("/d/report.pdf"));
}

TEST(FreeDownloadPath, NumbersPastEveryTakenName) {
  EXPECT_EQ(free_download_path("/d", "report.pdf", existing({"report.pdf", "report (1).pdf"})),
            std::filesystem::path("/d/report (2).pdf"));
}

TEST(FreeDownloadPath, SplitsAtTheLastDotOnly) {
  EXPECT_EQ(free_download_path("/d", "a.tar.gz", existing({"a.tar.gz"})), std::filesystem::path("/d/a.tar (1).gz"));
}

TEST(FreeDownloadPath, ANameWithoutExtensionGetsTheNumberAtTheEnd) {
  EXPECT_EQ(free_download_path("/d", "README", existing({"README"})), std::filesystem::path("/d/README (1)"));
  EXPECT_EQ(free_download_path("/d", ".bashrc", existing({".bashrc"})), std::filesystem::path("/d/.bashrc (1)"));
}

TEST(FreeDownloadPath, AFolderInTheWayCountsAsTaken) {
  auto dir = std::filesystem::temp_directory_path() / "tolmur-downloads-test";
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir / "report.pdf");
  auto exists = [](const std::filesystem::path& p) { return std::filesystem::exists(p); };
  EXPECT_EQ(free_download_path(dir, "report.pdf", exists), dir / "report (1).pdf");
  std::filesystem::remove_all(dir);
}

TEST(DownloadNotice, TellsTheOutcome) {
  EXPECT_EQ(download_notice_body(true), "Quedó en tu carpeta Descargas.");
  EXPECT_EQ(download_notice_body(false), "No se pudo descargar el archivo.");
}

}  // namespace
}  // namespace tolmur
