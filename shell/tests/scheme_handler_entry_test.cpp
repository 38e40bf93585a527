/*
 * Checks the text functions behind scheme registration: building a desktop entry, escaping the
 * program path for its Exec line, and setting or reading a default in the text of a mimeapps.list.
 * They take strings and give back strings, so no file is touched and the expected results are
 * compared literally.
 */
#include "main/scheme_handler_entry.h"

#include <vector>

#include <gtest/gtest.h>

namespace tolmur {
namespace {

TEST(SchemeHandlerEntry, ExecNamesTheExecutableAndEndsWithTheUrlCode) {
  const std::vector<std::string> schemes{"tolmur"};
  const auto entry = scheme_handler_desktop_entry("/opt/tolmur app/tolmur", schemes);
  EXPECT_TRUE(entry.starts_with("[Desktop Entry]\n"));
  // The newlines around each searched text make it match a whole line, not a part of a longer one.
  EXPECT_NE(entry.find("\nType=Application\n"), std::string::npos);
  EXPECT_NE(entry.find("\nExec=\"/opt/tolmur app/tolmur\" %u\n"), std::string::npos);
  EXPECT_NE(entry.find("\nMimeType=x-scheme-handler/tolmur;\n"), std::string::npos);
  // A path with nothing reserved stays unquoted; the one with a space above is quoted, with %u
  // left outside the quotes.
  EXPECT_NE(scheme_handler_desktop_entry("/usr/bin/tolmur", schemes).find("\nExec=/usr/bin/tolmur %u\n"), std::string::npos);
  EXPECT_NE(entry.find("\nNoDisplay=true\n"), std::string::npos);
}

TEST(SchemeHandlerEntry, EscapesWhatTheLauncherWouldReadOtherwise) {
  struct Case {
    const char* path;
    const char* argument;
  };
  // A real newline in the path is expected as a single backslash and an n, because only the file's
  // string syntax escapes it.
  for (const auto& [path, argument] : std::vector<Case>{
           {"/usr/bin/tolmur", "/usr/bin/tolmur"},      // nothing reserved: no quotes
           {"/home/ana/.local/bin/tolmur-1.2_x+y=z,@", "/home/ana/.local/bin/tolmur-1.2_x+y=z,@"},
           {"/opt/ana~/tolmur", R"("/opt/ana~/tolmur")"},
           {R"(/a"b)", R"("/a\\"b")"},        // quote: \" , whose backslash the file escapes again
           {"/a$b`c", R"("/a\\$b\\`c")"},
           {R"(/a\b)", R"("/a\\\\b")"},        // a literal backslash takes four
           {"/100%/x", "/100%%/x"},          // not a field code, and not reserved
           {"/a b%", R"("/a b%%")"},
           {"/a;b&c|d", R"("/a;b&c|d")"},
           {"/a*b?c#d", R"("/a*b?c#d")"},
           {"/a<b>", R"("/a<b>")"},
           {"/a\nb", R"("/a\nb")"},
           {"/it's (new)", R"x("/it's (new)")x"},  // safe inside double quotes
       }) {
    EXPECT_EQ(desktop_exec_argument(path), argument) << path;
  }
}

TEST(MimeappsList, AddsTheGroupToAnEmptyOrForeignFile) {
  EXPECT_EQ(mimeapps_with_default("", "x-scheme-handler/tolmur", "tolmur-handler.desktop"),
            "[Default Applications]\nx-scheme-handler/tolmur=tolmur-handler.desktop\n");
  // The input lacks a final newline, so its last line must be ended first; a blank line then sets
  // the new group apart.
  EXPECT_EQ(mimeapps_with_default("[Added Associations]\ntext/plain=a.desktop;", "x-scheme-handler/tolmur", "t.desktop"),
            "[Added Associations]\ntext/plain=a.desktop;\n\n[Default Applications]\nx-scheme-handler/tolmur=t.desktop\n");
}

TEST(MimeappsList, ReplacesOrAddsOnlyOurLine) {
  // The same key stands in two groups, and the one to replace has spaces around its equals sign.
  const std::string before =
      "# mine\n[Default Applications]\ntext/html=firefox.desktop\nx-scheme-handler/tolmur = old.desktop\n\n"
      "[Added Associations]\nx-scheme-handler/tolmur=other.desktop;\n";
  // The spaced line is recognised and rewritten in place without the spaces, while the line under
  // Added Associations stays.
  EXPECT_EQ(mimeapps_with_default(before, "x-scheme-handler/tolmur", "t.desktop"),
            "# mine\n[Default Applications]\ntext/html=firefox.desktop\nx-scheme-handler/tolmur=t.desktop\n\n"
            "[Added Associations]\nx-scheme-handler/tolmur=other.desktop;\n");
  // The key under [Other] does not count as present, so a line is added. It goes after the group's
  // last entry, before the blank line that precedes the next group.
  const std::string without = "[Default Applications]\ntext/html=firefox.desktop\n\n[Other]\nx-scheme-handler/tolmur=o\n";
  EXPECT_EQ(mimeapps_with_default(without, "x-scheme-handler/tolmur", "t.desktop"),
            "[Default Applications]\ntext/html=firefox.desktop\nx-scheme-handler/tolmur=t.desktop\n\n"
            "[Other]\nx-scheme-handler/tolmur=o\n");
  // A type that merely begins like ours is another type.
  EXPECT_EQ(mimeapps_with_default("[Default Applications]\nx-scheme-handler/tolmurx=o\n", "x-scheme-handler/tolmur", "t"),
            "[Default Applications]\nx-scheme-handler/tolmurx=o\nx-scheme-handler/tolmur=t\n");
  // Written once, the same call changes nothing.
  const auto once = mimeapps_with_default(before, "x-scheme-handler/tolmur", "t.desktop");
  EXPECT_EQ(mimeapps_with_default(once, "x-scheme-handler/tolmur", "t.desktop"), once);
}

TEST(SchemeHandlerEntry, ReadsTheDefaultOfOneType) {
  // Decoys surround the real line: the same key in an earlier group and again in a comment.
  const std::string mimeapps =
      "[Added Associations]\nx-scheme-handler/tolmur=added.desktop\n"
      "[Default Applications]\n# x-scheme-handler/tolmur=commented.desktop\ntext/html=firefox.desktop\n"
      " x-scheme-handler/tolmur = first.desktop;second.desktop;\n";
  // The spaces around key and value are dropped, and only the first name of the list is answered.
  EXPECT_EQ(mimeapps_default(mimeapps, "x-scheme-handler/tolmur"), "first.desktop");
  EXPECT_EQ(mimeapps_default(mimeapps, "text/html"), "firefox.desktop");
  EXPECT_EQ(mimeapps_default(mimeapps, "x-scheme-handler/mailto"), std::nullopt);
  EXPECT_EQ(mimeapps_default("[Added Associations]\nx-scheme-handler/tolmur=added.desktop\n", "x-scheme-handler/tolmur"),
            std::nullopt);
  // A key with an empty value counts as having no default.
  EXPECT_EQ(mimeapps_default("[Default Applications]\nx-scheme-handler/tolmur=\n", "x-scheme-handler/tolmur"),
            std::nullopt);
}

}  // namespace
}  // namespace tolmur
