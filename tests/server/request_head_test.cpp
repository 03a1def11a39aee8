/*
 * Feeds literal request bytes to RequestHead::measure and RequestHead::parse and compares the head
 * length, or the parsed fields, with the expected ones.
 */
#include "server/RequestHead.hpp"

#include <gtest/gtest.h>

namespace brenvale {
namespace {

TEST(RequestHead, AHeadEndsAtItsFirstBlankLine) {
  struct Case {
    std::string bytes;
    // The blank line counts towards the length: 14 bytes of request line and two CRLFs make 18,
    // two bare LFs make 16. Bytes after it are ignored, and 0 means the head has not ended yet.
    std::size_t length;
  } cases[] = {
      {"GET / HTTP/1.1\r\n\r\n", 18},
      {"GET / HTTP/1.1\r\n\r\nGET / HTTP/1.1\r\n\r\n", 18},
      {"GET / HTTP/1.1\n\nrest", 16},
      {"GET / HTTP/1.1\r\nHost: x\n\r\n", 26},
      {"GET / HTTP/1.1\r\nHost: x\r\n", 0},
      {"GET / HTTP/1.1\r\n\r", 0},
      {"", 0},
  };
  for (const Case& one : cases) EXPECT_EQ(RequestHead::measure(one.bytes), one.length) << one.bytes;
}

TEST(RequestHead, KeepAliveFollowsTheVersionAndTheConnectionHeader) {
  struct Case {
    std::string head;
    // HTTP/1.1 keeps the connection unless close is among the comma-separated tokens, in any
    // letter case; HTTP/1.0 drops it unless keep-alive is asked for.
    bool keep_alive;
  } cases[] = {
      {"GET / HTTP/1.1\r\n\r\n", true},
      {"GET / HTTP/1.1\r\nConnection: close\r\n\r\n", false},
      {"GET / HTTP/1.1\r\nConnection: keep-alive, Close\r\n\r\n", false},
      {"GET / HTTP/1.0\r\n\r\n", false},
      {"GET / HTTP/1.0\r\nConnection: Keep-Alive\r\n\r\n", true},
  };
  for (const Case& one : cases) {
    const RequestHead head = RequestHead::parse(one.head);
    EXPECT_EQ(head.error, 0) << one.head;
    EXPECT_EQ(head.keep_alive, one.keep_alive) << one.head;
  }
}

TEST(RequestHead, KeepsTheHeadersAStaticServerActsOn) {
  const RequestHead head = RequestHead::parse(
      "GET /a%20b/c.png?v=2 HTTP/1.1\r\nHost: x\r\nContent-Length: 5\r\ncontent-length: 5\r\n"
      "Range: bytes=0-1\r\nIf-Range: \"tag\"\r\nX-Other:\r\n\r\n");
  EXPECT_EQ(head.error, 0);
  EXPECT_EQ(head.method, "GET");
  EXPECT_EQ(head.path, "/a b/c.png");
  // A repeated length is accepted here because both values agree; the names differ only in case.
  EXPECT_EQ(head.content_length, 5u);
  EXPECT_EQ(head.range, "bytes=0-1");
  EXPECT_TRUE(head.if_range);
  EXPECT_FALSE(head.unframed_body);

  const RequestHead chunked =
      RequestHead::parse("POST / HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\n");
  EXPECT_TRUE(chunked.unframed_body);
  // A second Range header leaves range empty rather than keeping either value.
  const RequestHead two_ranges =
      RequestHead::parse("GET / HTTP/1.1\r\nRange: bytes=0-1\r\nRange: bytes=2-3\r\n\r\n");
  EXPECT_EQ(two_ranges.range, "");
}

}  // namespace
}  // namespace brenvale
