/*
 * Checks how a request path is resolved to an embedded file, and how its stored bytes are
 * unpacked. Results are compared by address, so a lookup must return a pointer into the table and
 * not a copy.
 */
#include "main/embedded_files.h"

#include <gtest/gtest.h>

#include <array>

namespace tolmur {
namespace {

using namespace std::string_view_literals;

// "hola tolmur", brotli-compressed.
constexpr std::string_view kHola = "\x0f\x05\x80\x68\x6f\x6c\x61\x20\x74\x6f\x6c\x6d\x75\x72\x03"sv;

// The tests refer to these entries by index, so a new entry in the middle shifts their
// expectations.
constexpr std::array<EmbeddedFile, 4> kFiles{{
    {"assets/app.js", "text/javascript", kHola},
    {"assets/informe final.pdf", "application/pdf", kHola},
    {"broken.txt", "text/plain", "\x01\x02\x03"sv},
    {"index.html", "text/html", kHola},
}};
const EmbeddedFileTable kTable{kFiles};

TEST(EmbeddedFiles, ResolvesRequestPaths) {
  EXPECT_EQ(resolve_page_request(kTable, "/"), &kFiles[3]);
  EXPECT_EQ(resolve_page_request(kTable, "/index.html"), &kFiles[3]);
  EXPECT_EQ(resolve_page_request(kTable, "/assets/app.js"), &kFiles[0]);
  // The path is percent-decoded before the lookup, since the table holds the name with a real
  // space.
  EXPECT_EQ(resolve_page_request(kTable, "/assets/informe%20final.pdf"), &kFiles[1]);
}

TEST(EmbeddedFiles, RoutesOfTheClientGetThePage) {
  EXPECT_EQ(resolve_page_request(kTable, "/conversaciones/abc"), &kFiles[3]);
  EXPECT_EQ(resolve_page_request(kTable, "/auth/sso"), &kFiles[3]);
}

TEST(EmbeddedFiles, MissingFilesAreNotFound) {
  EXPECT_EQ(resolve_page_request(kTable, "/assets/missing.js"), nullptr);
  EXPECT_EQ(resolve_page_request(kTable, "/../index.html"), nullptr);
  EXPECT_EQ(resolve_page_request(kTable, "/bad%zz.js"), nullptr);
  // A broken escape rejects the whole path, even though the part before it names an existing file.
  EXPECT_EQ(resolve_page_request(kTable, "/assets/app.js%"), nullptr);
}

TEST(EmbeddedFiles, DecompressesTheStoredBytes) {
  EXPECT_EQ(decompress(kFiles[0]), "hola tolmur");
  // Bytes that are not a valid brotli stream give nullopt, not partial text.
  EXPECT_EQ(decompress(kFiles[2]), std::nullopt);
}

}  // namespace
}  // namespace tolmur
