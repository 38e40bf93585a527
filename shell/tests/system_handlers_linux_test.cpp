/*
 * Checks that claiming a path leaves an empty file there, so that downloads of one name running at
 * once get different paths. claim_new_file answers Claimed, Taken or Undecided, and
 * claim_download_path is handed it as the probe for a folder and a wanted name. Each test works in
 * a scratch folder that the fixture makes and removes.
 */
#include "platform/linux/system_handlers.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <thread>
#include <vector>

namespace tolmur::gtk {
namespace {

class ClaimNewFile : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test processes running side by side out of each other's folder.
    dir_ = std::filesystem::temp_directory_path() / ("tolmur-claim-test-" + std::to_string(::getpid()));
    // A killed run skips TearDown, and a reused id would find its files.
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }
  std::filesystem::path dir_;
};

TEST_F(ClaimNewFile, MakesAnEmptyFileAtAFreePath) {
  EXPECT_EQ(claim_new_file(dir_ / "report.pdf"), PathClaim::Claimed);
  EXPECT_TRUE(std::filesystem::is_regular_file(dir_ / "report.pdf"));
  EXPECT_EQ(std::filesystem::file_size(dir_ / "report.pdf"), 0u);
}

TEST_F(ClaimNewFile, FindsAnythingAlreadyThereTakenAndLeavesItAlone) {
  std::ofstream(dir_ / "file.pdf") << "mine";
  std::filesystem::create_directory(dir_ / "folder.pdf");
  // The link's target doesn't exist, so a check that follows links would call this name free.
  std::filesystem::create_symlink(dir_ / "nowhere", dir_ / "dangling.pdf");
  for (const char* name : {"file.pdf", "folder.pdf", "dangling.pdf"}) {
    EXPECT_EQ(claim_new_file(dir_ / name), PathClaim::Taken) << name;
  }
  EXPECT_EQ(std::filesystem::file_size(dir_ / "file.pdf"), 4u);
  EXPECT_FALSE(std::filesystem::exists(dir_ / "nowhere"));
}

TEST_F(ClaimNewFile, CannotTellWhereThereIsNoFolder) {
  EXPECT_EQ(claim_new_file(dir_ / "missing" / "report.pdf"), PathClaim::Undecided);
}

// Ten downloads of one name at once, each on its own thread: ten different files.
TEST_F(ClaimNewFile, TenClaimsAtOnceGetTenPaths) {
  std::vector<std::filesystem::path> got(10);
  std::vector<std::thread> threads;
  for (size_t i = 0; i < got.size(); ++i) {
    // Each thread writes only its own element and got never grows, so the vector needs no lock.
    threads.emplace_back([&, i] { got[i] = claim_download_path(dir_, "race.pdf", claim_new_file).path; });
  }
  for (auto& t : threads) t.join();
  std::sort(got.begin(), got.end());
  // unique only spots equal neighbours, hence the sort.
  EXPECT_EQ(std::unique(got.begin(), got.end()), got.end());
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir_), std::filesystem::directory_iterator()), 10);
}

}  // namespace
}  // namespace tolmur::gtk
