/*
 * Runs a real AssetServer on a loopback port and checks the status, headers, body and access lines
 * of its answers. The fixture lays out a scratch folder with files and links, starts the server
 * and hands out httplib clients; tests that need exact bytes, pipelining or a view of the
 * connection closing speak through RawConnection instead. Access lines arrive on server threads
 * and gather under a mutex, so tests that compare them stop the server first. The last two tests
 * do without the fixture: one starts a server on a missing folder, the other runs the command in a
 * forked child.
 */
#include "server/AssetServer.hpp"

#include <fcntl.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <httplib.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <mutex>
#include <thread>

#include "server/RawConnection.hpp"
#include "support/AnswerGate.hpp"
#include "support/TempDir.hpp"

namespace brenvale {
namespace {

namespace fs = std::filesystem;
using test_support::RawConnection;

const std::string kCatalog = R"({"assets":[{"Name":"Fire","Number":1,"locked":false}]})";
// The length is given because the text holds zero bytes: 8 bytes up to the newline, 2 zeros and 6
// letters make 16. Built from the bare literal, the string would end at the first zero, after 8
// bytes.
const std::string kIcon("\x89PNG\r\n\x1a\n\0\0binary", 16);
const std::string kSecret = "outside secret";

// A served folder beside a folder the server must never reveal.
class AssetServerTest : public ::testing::Test {
 protected:
  // Files and links come first and the server last, so it starts on a finished folder. Two links
  // stay inside the root and must be followed; three lead to the outside folder, by a relative
  // climb, an absolute file path and a linked directory, and must be refused.
  void SetUp() override {
    root_ = scratch_.path() / "root";
    scratch_.write("root/catalog.json", kCatalog);
    scratch_.write("root/quenmar/Fire/icon.png", kIcon);
    scratch_.write("root/photo.jpg", "jpg");
    scratch_.write("root/photo.JPEG", "jpeg");
    scratch_.write("root/blob.bin", "bin");
    scratch_.write("root/digits.txt", "0123456789");
    fs::create_directories(root_ / "sub");
    secret_ = scratch_.write("outside/secret.txt", kSecret);
    // A relative target is resolved from the folder that holds the link, so this one means
    // root/catalog.json, and the climbing link below goes up from root to reach outside/.
    fs::create_symlink("catalog.json", root_ / "inside-link.json");
    fs::create_symlink(fs::canonical(root_) / "quenmar", root_ / "inside-dir");
    fs::create_symlink("../outside/secret.txt", root_ / "climbing-link.txt");
    fs::create_symlink(secret_, root_ / "outside-link.txt");
    fs::create_symlink(secret_.parent_path(), root_ / "outside-dir");
    // Port 0 lets the system pick a free port, so tests can run side by side; port() gives the
    // real number after the start.
    server_ = std::make_unique<AssetServer>(root_, "127.0.0.1", 0, record());
    // start() returns an empty string on success and the error text otherwise. A fatal failure
    // here makes gtest skip the test body.
    ASSERT_EQ(server_->start(), "");
  }

  // Keeps a server's access lines for lines().
  AssetServer::AccessLog record() {
    // The callback runs on server threads and holds a bare pointer to the fixture, so a server
    // given this log must stop before the fixture's members go.
    return [this](const std::string& l) {
      std::lock_guard lock(mutex_);
      lines_.push_back(l);
    };
  }

  // Each call builds a new client for the fixture server's current port, so threads can take one
  // each instead of sharing.
  httplib::Client client() const {
    httplib::Client c("127.0.0.1", server_->port());
    c.set_url_encode(false);  // send every path exactly as written
    return c;
  }

  // Returns a copy taken under the lock, so the caller can compare it while server threads may
  // still be appending.
  std::vector<std::string> lines() {
    std::lock_guard lock(mutex_);
    return lines_;
  }

  // Declared first, so destroyed last: the scratch folder's owner outlives the server that reads
  // from it.
  TempDir scratch_;
  fs::path root_;
  fs::path secret_;
  std::mutex mutex_;
  std::vector<std::string> lines_;
  // Last, so it goes first: its threads may still write access lines until it stops.
  std::unique_ptr<AssetServer> server_;
};

// The extension picks the type whatever its case, and an unlisted one falls back to
// application/octet-stream. Links that stay inside the root are followed, and doubled slashes and
// "." segments are dropped from the path.
TEST_F(AssetServerTest, ServesFilesWithTheirContentTypes) {
  struct Case {
    std::string path, type, body;
  } cases[] = {
      {"/catalog.json", "application/json", kCatalog},
      {"/quenmar/Fire/icon.png", "image/png", kIcon},
      {"/photo.jpg", "image/jpeg", "jpg"},
      {"/photo.JPEG", "image/jpeg", "jpeg"},
      {"/blob.bin", "application/octet-stream", "bin"},
      {"/inside-link.json", "application/json", kCatalog},
      {"/inside-dir/Fire/icon.png", "image/png", kIcon},
      {"/quenmar//Fire/./icon.png", "image/png", kIcon},
  };
  auto c = client();
  for (const auto& one : cases) {
    auto res = c.Get(one.path.c_str());
    ASSERT_TRUE(res) << one.path;
    EXPECT_EQ(res->status, 200) << one.path;
    EXPECT_EQ(res->get_header_value("Content-Type"), one.type) << one.path;
    EXPECT_EQ(res->body, one.body) << one.path;
  }
}

// The status tells how a path failed. One that climbs or links out of the root gets 403, whether
// its dots and slashes are plain or percent-encoded. An absolute path after the leading slash is
// taken as a name below the root, where nothing matches, so it gets 404. An encoded zero byte gets
// 400.
TEST_F(AssetServerTest, NothingOutsideTheFolderIsServed) {
  const std::string outside = secret_.string();
  struct Case {
    std::string path;
    int status;
  } cases[] = {
      {"/../outside/secret.txt", 403},
      {"/quenmar/../../outside/secret.txt", 403},
      {"/%2e%2e/outside/secret.txt", 403},
      {"/%2E%2E/outside/secret.txt", 403},
      {"/quenmar/%2e%2e/%2e%2e/outside/secret.txt", 403},
      {"/..%2foutside%2fsecret.txt", 403},
      {"/" + outside, 404},
      {"//" + outside, 404},
      {"/%2F" + outside.substr(1), 404},
      {"/outside-link.txt", 403},
      {"/outside-dir/secret.txt", 403},
      {"/climbing-link.txt", 403},
      {"/catalog.json%00.png", 400},
  };
  auto c = client();
  for (const auto& one : cases) {
    auto res = c.Get(one.path.c_str());
    ASSERT_TRUE(res) << one.path;
    EXPECT_EQ(res->status, one.status) << one.path;
    // Checked besides the status, since a refusal with the right number could still carry the
    // file's text.
    EXPECT_EQ(res->body.find(kSecret), std::string::npos) << one.path;
  }
}

// A served folder is swapped for a link to a folder outside, over and over, while clients
// ask for a file in it: an answer holds the served file or a refusal, never the one outside.
TEST_F(AssetServerTest, AFolderSwappedForALinkNeverHandsOutWhatLiesOutside) {
  using namespace std::chrono_literals;
  const std::string canary = "canary from outside the folder";
  scratch_.write("root/swapped/file.txt", "served");
  scratch_.write("elsewhere/file.txt", canary);
  fs::create_directory_symlink(scratch_.path() / "elsewhere", root_ / "swapped-in");
  std::atomic<bool> swapping = true;
  // RENAME_EXCHANGE swaps the two names in one atomic step, so "swapped" exists throughout, now as
  // the real folder and now as the link. Both names must exist beforehand, hence the link made
  // above.
  std::thread swapper([&] {
    const auto until = std::chrono::steady_clock::now() + 1500ms;
    while (std::chrono::steady_clock::now() < until)
      ::renameat2(AT_FDCWD, (root_ / "swapped").c_str(), AT_FDCWD, (root_ / "swapped-in").c_str(),
                  RENAME_EXCHANGE);
    swapping = false;
  });
  // Answers are counted as well as leaks: if no request were answered, zero leaks would prove
  // nothing.
  std::atomic<int> answers = 0, leaks = 0;
  std::vector<std::thread> clients;
  for (int i = 0; i < 4; ++i)
    clients.emplace_back([&] {
      auto c = std::make_unique<RawConnection>(server_->port());
      while (swapping) {
        c->send("GET /swapped/file.txt HTTP/1.1\r\nHost: x\r\n\r\n");
        auto answer = c->read_answer();
        if (answer) ++answers;
        if (answer && answer->body.find(canary) != std::string::npos) ++leaks;
        // A connection is reused until an answer fails to arrive or announces a close; then a new
        // one replaces it and the loop goes on.
        if (!answer || answer->header("connection") == "close")
          c = std::make_unique<RawConnection>(server_->port());
      }
    });
  // The swapper clears the flag as it ends, which lets the client loops finish after their current
  // request.
  swapper.join();
  for (auto& t : clients) t.join();
  EXPECT_GT(answers, 0);
  EXPECT_EQ(leaks, 0) << "of " << answers << " answers";
}

// A folder is answered like a missing file, with or without a trailing slash: no listing, no index
// page and no redirect.
TEST_F(AssetServerTest, FoldersAndMissingFilesAreNotFound) {
  auto c = client();
  for (const char* path : {"/", "/sub", "/sub/", "/quenmar/Fire", "/nope.json", "/quenmar/x"}) {
    auto res = c.Get(path);
    ASSERT_TRUE(res) << path;
    EXPECT_EQ(res->status, 404) << path;
  }
}

TEST_F(AssetServerTest, HeadGivesTheLengthAndNoBody) {
  auto c = client();
  c.set_keep_alive(true);  // a stray body would corrupt the next answer on the connection
  auto head = c.Head("/quenmar/Fire/icon.png");
  ASSERT_TRUE(head);
  EXPECT_EQ(head->status, 200);
  EXPECT_EQ(head->get_header_value("Content-Length"), std::to_string(kIcon.size()));
  EXPECT_EQ(head->get_header_value("Content-Type"), "image/png");
  EXPECT_TRUE(head->body.empty());
  auto get = c.Get("/catalog.json");
  ASSERT_TRUE(get);
  EXPECT_EQ(get->body, kCatalog);
}

TEST_F(AssetServerTest, OnlyGetAndHeadAreAllowed) {
  auto c = client();
  std::vector<httplib::Result> results;
  results.push_back(c.Post("/catalog.json", "{}", "application/json"));
  results.push_back(c.Put("/catalog.json", "{}", "application/json"));
  results.push_back(c.Patch("/catalog.json", "{}", "application/json"));
  results.push_back(c.Delete("/catalog.json"));
  results.push_back(c.Options("/catalog.json"));
  for (const auto& res : results) {
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 405);
    EXPECT_EQ(res->get_header_value("Allow"), "GET, HEAD");
  }
  // The file is still there unchanged, so the refused DELETE, PUT and the others had no effect on
  // it.
  EXPECT_EQ(c.Get("/catalog.json")->body, kCatalog);
}

// A line holds the method, the decoded path, the status and the count of body bytes sent. HEAD
// therefore logs 0 although its Content-Length names the full size, and refusals log the size of
// their short text.
TEST_F(AssetServerTest, WritesOneAccessLinePerRequest) {
  auto c = client();
  c.Get("/catalog.json");
  c.Head("/catalog.json");
  c.Get("/nope.json");
  c.Post("/catalog.json", "x", "text/plain");
  // %0A decodes to a line break, which the log writes as "?", so one request cannot spread over
  // two lines.
  c.Get("/a%0Ab");
  server_->stop();  // joins the server threads, so every line is written
  EXPECT_THAT(lines(), ::testing::UnorderedElementsAre(
                           "GET /catalog.json 200 " + std::to_string(kCatalog.size()),
                           "HEAD /catalog.json 200 0", "GET /nope.json 404 14",
                           "POST /catalog.json 405 23", "GET /a?b 404 14"));
}

TEST_F(AssetServerTest, ManyPicturesAtOnceAllArrive) {
  // Sized before the threads start, so the references they hold stay valid, and each thread writes
  // to its own element without a lock.
  std::vector<int> statuses(50);
  std::vector<std::thread> threads;
  for (auto& status : statuses)
    threads.emplace_back([&] {
      auto res = client().Get("/quenmar/Fire/icon.png");
      // A missing answer or a wrong body becomes -1, so the single check for 200 at the end covers
      // status and content together.
      status = res && res->body == kIcon ? res->status : -1;
    });
  for (auto& t : threads) t.join();
  EXPECT_THAT(statuses, ::testing::Each(200));
}

TEST_F(AssetServerTest, ATakenPortIsReportedAndStopEndsServing) {
  EXPECT_NE(server_->port(), 0);
  AssetServer second(root_, "127.0.0.1", server_->port(), [](const std::string&) {});
  EXPECT_THAT(second.start(), ::testing::HasSubstr("cannot listen on 127.0.0.1:" +
                                                   std::to_string(server_->port())));
  server_->stop();
  // A second stop must do no harm, since a caller may stop a server that has already ended.
  server_->stop();
  EXPECT_FALSE(client().Get("/catalog.json"));
}

// Both ends of a range are inclusive, so 0-3 is four bytes. "-3" means the last three: 10 - 3 = 7,
// giving 7-9. An end past the file is clipped, 8-100 to 8-9, while a start at or past the size, or
// a suffix of zero, gets 416 with the size alone.
TEST_F(AssetServerTest, ARangeGetsItsPartUnder206OrTheWholeFileOrA416) {
  const std::string digits = "0123456789";
  struct Case {
    std::string range;
    int status;
    std::string content_range, body;
  } cases[] = {
      {"bytes=0-3", 206, "bytes 0-3/10", "0123"},
      {"bytes=4-", 206, "bytes 4-9/10", "456789"},
      {"bytes=-3", 206, "bytes 7-9/10", "789"},
      {"bytes=8-100", 206, "bytes 8-9/10", "89"},
      {"bytes=9-9", 206, "bytes 9-9/10", "9"},
      {"bytes=10-", 416, "bytes */10", ""},
      {"bytes=-0", 416, "bytes */10", ""},
      // Several ranges, overlapping or not, and ranges we cannot read: the whole file.
      {"bytes=0-3,5-7", 200, "", digits},
      {"bytes=0-,0-", 200, "", digits},
      {"bytes=5-2", 200, "", digits},
      {"bytes=x-y", 200, "", digits},
      {"bytes=1-2-3", 200, "", digits},
      {"items=0-3", 200, "", digits},
  };
  for (const auto& one : cases) {
    RawConnection c(server_->port());
    ASSERT_TRUE(c.send("GET /digits.txt HTTP/1.1\r\nHost: x\r\nRange: " + one.range + "\r\n\r\n"));
    auto answer = c.read_answer();
    ASSERT_TRUE(answer) << one.range;
    EXPECT_EQ(answer->status, one.status) << one.range;
    EXPECT_EQ(answer->header("content-range"), one.content_range) << one.range;
    // The comparison above reads an absent header as an empty string, so presence is checked
    // separately: a 200 must not carry Content-Range at all.
    EXPECT_EQ(answer->has("content-range"), !one.content_range.empty()) << one.range;
    if (one.status == 416) {
      EXPECT_EQ(answer->body.find(digits), std::string::npos) << one.range;
    } else {
      EXPECT_EQ(answer->body, one.body) << one.range;
    }
  }
}

// One small request naming a range thousands of times once made the server build the file
// once per range in memory.
TEST_F(AssetServerTest, ThousandsOfRangesGetTheWholeFileOnce) {
  std::string ranges = "bytes=0-";
  // The value grows to 8 + 2500 * 3 = 7508 bytes, shorter than the 9000-byte header that gets a
  // 431 in another test, so the size of the head does not decide this answer.
  for (int i = 0; i < 2500; ++i) ranges += ",0-";
  RawConnection c(server_->port());
  ASSERT_TRUE(
      c.send("GET /quenmar/Fire/icon.png HTTP/1.1\r\nHost: x\r\nRange: " + ranges + "\r\n\r\n"));
  auto head = c.read_head();
  ASSERT_TRUE(head);
  EXPECT_EQ(head->status, 200);
  EXPECT_EQ(head->content_length(), kIcon.size());
  EXPECT_FALSE(head->has("content-range"));
}

TEST_F(AssetServerTest, PipelinedRequestsAreAnsweredInOrder) {
  RawConnection c(server_->port());
  ASSERT_TRUE(
      c.send("GET /catalog.json HTTP/1.1\r\nHost: x\r\n\r\n"
             "HEAD /quenmar/Fire/icon.png HTTP/1.1\r\nHost: x\r\n\r\n"
             "GET /quenmar/Fire/icon.png HTTP/1.1\r\nHost: x\r\nRange: bytes=0-3\r\n\r\n"
             "GET /nope.json HTTP/1.1\r\nHost: x\r\n\r\n"));
  auto first = c.read_answer();
  // A HEAD answer names 16 bytes but sends none, so the reader is told to expect no body;
  // otherwise it would take the third answer's first bytes for it.
  auto second = c.read_answer(false);
  auto third = c.read_answer();
  auto fourth = c.read_answer();
  ASSERT_TRUE(first && second && third && fourth);
  EXPECT_EQ(first->body, kCatalog);
  EXPECT_EQ(second->status, 200);
  EXPECT_EQ(second->content_length(), kIcon.size());
  EXPECT_EQ(third->status, 206);
  EXPECT_EQ(third->body, kIcon.substr(0, 4));
  EXPECT_EQ(fourth->status, 404);
}

// The hold that tests use to choose the order of downloads: a held answer, and the ones
// pipelined behind it, wait for the release while other connections are answered.
TEST_F(AssetServerTest, AHeldAnswerWaitsForItsReleaseWhileOthersAreAnswered) {
  // A separate server, because the gate has to be in place before the start and the fixture's
  // server is already running. The gate is declared after it and so is destroyed first, while the
  // server it refers to still exists.
  auto held = std::make_unique<AssetServer>(root_, "127.0.0.1", 0, record());
  test_support::AnswerGate gate(*held);
  gate.hold("/digits.txt");
  ASSERT_EQ(held->start(), "");
  RawConnection waiting(held->port());
  ASSERT_TRUE(
      waiting.send("GET /digits.txt HTTP/1.1\r\nHost: x\r\n\r\n"
                   "GET /catalog.json HTTP/1.1\r\nHost: x\r\n\r\n"));
  RawConnection other(held->port());
  ASSERT_TRUE(other.send("GET /catalog.json HTTP/1.1\r\nHost: x\r\n\r\n"));
  auto answer = other.read_answer();
  ASSERT_TRUE(answer);
  EXPECT_EQ(answer->body, kCatalog);
  gate.release("/digits.txt");
  auto first = waiting.read_answer();
  auto second = waiting.read_answer();
  ASSERT_TRUE(first && second);
  EXPECT_EQ(first->body, "0123456789");
  EXPECT_EQ(second->body, kCatalog);
  held->stop();
  const std::string catalog = "GET /catalog.json 200 " + std::to_string(kCatalog.size());
  // The order matters here: a line is written when its answer goes out, not when the request
  // arrives. The held request was sent first but is logged second, followed by the one pipelined
  // behind it.
  EXPECT_EQ(lines(), (std::vector<std::string>{catalog, "GET /digits.txt 200 10", catalog}));
}

TEST_F(AssetServerTest, RequestsAfterAConnectionCloseAreNotAnswered) {
  RawConnection c(server_->port());
  ASSERT_TRUE(
      c.send("GET /catalog.json HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n"
             "GET /quenmar/Fire/icon.png HTTP/1.1\r\nHost: x\r\n\r\n"));
  auto first = c.read_answer();
  ASSERT_TRUE(first);
  EXPECT_EQ(first->body, kCatalog);
  EXPECT_EQ(first->header("connection"), "close");
  EXPECT_TRUE(c.closed_within(std::chrono::seconds(5)));
}

// A body the server has no use for is skipped by its length, so the next request on the
// connection is read from where it starts; a body it cannot measure ends the connection.
TEST_F(AssetServerTest, ARequestBodyIsSkippedOrTheConnectionEnds) {
  const std::string next = "GET /catalog.json HTTP/1.1\r\nHost: x\r\n\r\n";
  RawConnection measured(server_->port());
  // The body is exactly 22 bytes and looks like a request line itself. If it were not skipped, the
  // server would run it together with the real GET that follows and the second answer would not be
  // the catalog.
  ASSERT_TRUE(measured.send("POST /catalog.json HTTP/1.1\r\nHost: x\r\nContent-Length: 22\r\n\r\n" +
                            std::string("GET /blob.bin HTTP/1.1") + next));
  auto refused = measured.read_answer();
  auto after = measured.read_answer();
  ASSERT_TRUE(refused && after);
  EXPECT_EQ(refused->status, 405);
  EXPECT_EQ(after->body, kCatalog);

  RawConnection chunked(server_->port());
  // Both GETs after the head are there to tempt the server: the chunked body is not decoded, so
  // where the next request starts is unknown, and the one answer must be the 405.
  ASSERT_TRUE(
      chunked.send("POST /catalog.json HTTP/1.1\r\nHost: x\r\nTransfer-Encoding: chunked"
                   "\r\n\r\n" +
                   next + "\r\n" + next));
  auto only = chunked.read_answer();
  ASSERT_TRUE(only);
  EXPECT_EQ(only->status, 405);
  EXPECT_EQ(only->header("connection"), "close");
  EXPECT_TRUE(chunked.closed_within(std::chrono::seconds(5)));
}

// Broken syntax gets 400, another major version 505 and an oversized header 431. "get" is a
// well-formed method, but methods are case-sensitive, so it gets 405. The last four rows are
// tolerated: a leading blank line, a query string, an absolute URL as target and bare line feeds.
// A missing Host header is accepted too.
TEST_F(AssetServerTest, MalformedRequestsGetACleanRefusal) {
  struct Case {
    std::string request;
    int status;
  } cases[] = {
      {"GARBAGE\r\n\r\n", 400},
      {"GET /catalog.json\r\n\r\n", 400},
      {"GET catalog.json HTTP/1.1\r\n\r\n", 400},
      {"GET /catalog.json HTTP/1.1 extra\r\n\r\n", 400},
      {"GET /catalog.json HTTP/2.0\r\n\r\n", 505},
      {"GET /catalog.json HTTP/1.1\r\nNo colon here\r\n\r\n", 400},
      {"GET /catalog.json HTTP/1.1\r\nBad name: x\r\n\r\n", 400},
      {"GET /catalog.json HTTP/1.1\r\nX: a\r\n folded\r\n\r\n", 400},
      {"GET /catalog.json HTTP/1.1\r\nContent-Length: ten\r\n\r\n", 400},
      {"GET /catalog.json HTTP/1.1\r\nContent-Length: 1\r\nContent-Length: 2\r\n\r\n", 400},
      {"GET /%zz HTTP/1.1\r\n\r\n", 400},
      {"GET /catalog%2 HTTP/1.1\r\n\r\n", 400},
      {"GET /catalog.json HTTP/1.1\r\nX: " + std::string(9000, 'a') + "\r\n\r\n", 431},
      {"get /catalog.json HTTP/1.1\r\n\r\n", 405},
      {"\r\nGET /catalog.json HTTP/1.1\r\n\r\n", 200},
      {"GET /catalog.json?v=1 HTTP/1.1\r\n\r\n", 200},
      {"GET http://127.0.0.1/catalog.json HTTP/1.1\r\n\r\n", 200},
      {"GET /catalog.json HTTP/1.0\n\n", 200},
  };
  for (const auto& one : cases) {
    RawConnection c(server_->port());
    ASSERT_TRUE(c.send(one.request)) << one.request;
    auto answer = c.read_answer();
    ASSERT_TRUE(answer) << one.request;
    EXPECT_EQ(answer->status, one.status) << one.request;
    EXPECT_EQ(answer->body.size(), answer->content_length()) << one.request;
  }
}

// The start of a TLS hello, as an https client sends it: no line break ever comes.
TEST_F(AssetServerTest, ATlsHelloIsRefusedBeforeTheHeadDeadline) {
  // Waiting 3 seconds, well under the 10-second head deadline, means an answer can only come from
  // the server judging the first bytes, not from a timeout.
  RawConnection c(server_->port(), std::chrono::seconds(3));
  ASSERT_TRUE(c.send(std::string("\x16\x03\x01\x02\x00\x01\x00\x01\xfc\x03\x03", 11)));
  auto answer = c.read_answer();
  ASSERT_TRUE(answer) << "no answer within 3 s; the head deadline is 10 s";
  EXPECT_EQ(answer->status, 400);
  EXPECT_TRUE(c.closed_within(std::chrono::seconds(3)));
}

TEST_F(AssetServerTest, ALargeFileAndAPartOfItArriveByteExact) {
  std::string big(3 << 20, '\0');
  // Spreads the index over the byte values so that a shifted, repeated or lost block shows up. For
  // i = 1 the product shifted by 13 is 324027, whose low 8 bits are 187.
  for (std::size_t i = 0; i < big.size(); ++i) big[i] = static_cast<char>((i * 2654435761u) >> 13);
  scratch_.write("root/big.bin", big);
  auto whole = client().Get("/big.bin");
  ASSERT_TRUE(whole);
  EXPECT_EQ(whole->status, 200);
  // Compared inside EXPECT_TRUE so that a failure does not print megabytes of binary data.
  EXPECT_TRUE(whole->body == big);
  RawConnection c(server_->port());
  // Inclusive ends give 2999999 - 1000000 + 1 = 2000000 bytes, and the end lies below the file's
  // 3145728, so nothing is clipped.
  ASSERT_TRUE(c.send("GET /big.bin HTTP/1.1\r\nHost: x\r\nRange: bytes=1000000-2999999\r\n\r\n"));
  auto part = c.read_answer();
  ASSERT_TRUE(part);
  EXPECT_EQ(part->status, 206);
  EXPECT_TRUE(part->body == big.substr(1000000, 2000000));
}

TEST(AssetServer, AMissingFolderIsReported) {
  TempDir scratch;
  // The constructor accepts a folder that does not exist; the problem comes back as text from
  // start().
  AssetServer server(scratch.path() / "none", "127.0.0.1", 0, [](const std::string&) {});
  EXPECT_THAT(server.start(),
              ::testing::HasSubstr("cannot serve " + (scratch.path() / "none").string()));
}

// Reads byte by byte so that nothing after the line break is taken from the pipe and the next call
// begins at the next line. At end of file or on an error it returns what it has so far.
std::string read_line(int fd) {
  std::string line;
  char c = 0;
  while (::read(fd, &c, 1) == 1 && c != '\n') line += c;
  return line;
}

// The command in a child process: it prints its address, serves, and a SIGTERM stops it.
TEST(AssetServer, ServeCommandPrintsItsAddressAndStopsOnSigterm) {
  TempDir scratch;
  scratch.write("catalog.json", kCatalog);
  int out[2];
  ASSERT_EQ(::pipe(out), 0);
  pid_t child = ::fork();
  ASSERT_GE(child, 0);
  // The child's standard output becomes the pipe. It leaves through _exit, which skips the exit
  // handlers and buffered output copied from the parent's test run.
  if (child == 0) {
    ::dup2(out[1], STDOUT_FILENO);
    ::close(out[0]);
    ::_exit(AssetServer::run_command({scratch.path().string(), "127.0.0.1", 0}));
  }
  ::close(out[1]);
  // The parent has closed its own write end, so if the child dies early this read meets end of
  // file instead of waiting forever.
  const std::string first = read_line(out[0]);
  const std::string lead = "serving " + scratch.path().string() + " at http://127.0.0.1:";
  ASSERT_THAT(first, ::testing::StartsWith(lead));
  ASSERT_THAT(first, ::testing::EndsWith("/"));
  // The port was chosen by the system, so it is read from the printed address; stoi stops at the
  // closing slash.
  const int port = std::stoi(first.substr(lead.size()));
  auto res = httplib::Client("127.0.0.1", port).Get("/catalog.json");
  ASSERT_TRUE(res);
  EXPECT_EQ(res->body, kCatalog);
  // Read while the child is still serving, so the command must flush its access lines as it goes.
  EXPECT_EQ(read_line(out[0]), "GET /catalog.json 200 " + std::to_string(kCatalog.size()));
  ::kill(child, SIGTERM);
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  // True when the child returned from the command by itself; a process killed by the signal would
  // fail here.
  EXPECT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  ::close(out[0]);
}

}  // namespace
}  // namespace brenvale
