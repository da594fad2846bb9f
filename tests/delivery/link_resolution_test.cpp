#include "delivery/link_resolution.h"

#include <gtest/gtest.h>

namespace tavi {
namespace {

TEST(LinkResolution, RelativeLinksResolveAsABrowserResolvesThem) {
  const std::string base = "http://h.example/blog/post/x.html?q=1#frag";
  const struct {
    const char* link;
    const char* resolved;
  } rows[] = {
      {"y.html", "http://h.example/blog/post/y.html"},
      {"/root", "http://h.example/root"},
      {"../up", "http://h.example/blog/up"},
      {"../../../../beyond", "http://h.example/beyond"},    // no climbing above the host
      {"//cdn.example/i.png", "http://cdn.example/i.png"},  // the base's scheme
      {"?page=2", "http://h.example/blog/post/x.html?page=2"},
      {" \t\r\nspaced.html \n", "http://h.example/blog/post/spaced.html"},
      {"a b.html", "http://h.example/blog/post/a%20b.html"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.link);
    EXPECT_EQ(ResolveLink(row.link, base), row.resolved);
  }
  EXPECT_EQ(ResolveLink("//cdn.example/i.png", "https://h.example/"), "https://cdn.example/i.png");
}

TEST(LinkResolution, LinksThatMeanTheSameEverywhereStayAsWritten) {
  const char* links[] = {
      "http://other.example/x",
      "HTTPS://Other.Example",  // would come back normalised if it were resolved
      " http://other.example/spaced ",
      "mailto:ann@example.com",
      "data:image/png;base64,iVBORw0KGgo=",
      "javascript:alert(1)",
      "magnet:?xt=urn:btih:0",  // a scheme libcurl does not know
      "#top",
      "",
      " \t\n",
  };
  for (const char* link : links) {
    SCOPED_TRACE(link);
    EXPECT_EQ(ResolveLink(link, "http://h.example/a/"), std::nullopt);
  }
  // Without a base nothing relative can be resolved.
  EXPECT_EQ(ResolveLink("y.html", ""), std::nullopt);
  EXPECT_EQ(ResolveLink("y.html", "not an address"), std::nullopt);
}

TEST(LinkResolution, NestedXmlBasesBuildOnEachOtherAndOnTheDocument) {
  using Bases = std::vector<std::string>;
  const struct {
    const char* document_url;
    Bases xml_bases;
    const char* base;
  } rows[] = {
      {"http://h.example/feed.xml", {}, "http://h.example/feed.xml"},
      {"http://h.example/feeds/f.xml", {"/blog/", "2026/"}, "http://h.example/blog/2026/"},
      {"http://h.example/f", {"http://other.example/a/", "../b/"}, "http://other.example/b/"},
      {"", {"http://a.example/x/", "y/"}, "http://a.example/x/y/"},
      // A relative value with nothing to build on is passed over.
      {"", {"y/", "http://a.example/"}, "http://a.example/"},
      {"", {"y/"}, ""},
      // Values that name no place for links are passed over.
      {"http://h.example/f", {"javascript:alert(1)", "mailto:a@b.example"}, "http://h.example/f"},
      // The reader's user name and password stay with the feed.
      {"http://me:secret@h.example/f.xml", {"posts/"}, "http://h.example/posts/"},
      {"https://me@h.example/f.xml", {}, "https://h.example/f.xml"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.base);
    EXPECT_EQ(BaseUrlOf(row.document_url, row.xml_bases), row.base);
  }
}

}  // namespace
}  // namespace tavi
