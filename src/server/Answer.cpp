/*
 * Turns a parsed request head into what the connection sends back. Answer::to tries the refusals
 * first and opens the file only for a GET or HEAD without a fault; of_file then moves the open
 * descriptor into the answer and sets offset and length to the stretch wanted. No byte of the file
 * is read here. Answer::head formats the status line and headers from the same fields, so length
 * must already be that of the body.
 */
#include "server/Answer.hpp"

#include <string_view>

#include "server/AssetFolder.hpp"
#include "server/ByteRange.hpp"
#include "server/RequestHead.hpp"

namespace brenvale {
namespace {

// A status without a case of its own reads "Not Found", so a new one needs its phrase added.
std::string_view reason(int status) {
  switch (status) {
    case 200:
      return "OK";
    case 206:
      return "Partial Content";
    case 400:
      return "Bad Request";
    case 403:
      return "Forbidden";
    case 405:
      return "Method Not Allowed";
    case 408:
      return "Request Timeout";
    case 416:
      return "Range Not Satisfiable";
    case 431:
      return "Request Header Fields Too Large";
    case 505:
      return "HTTP Version Not Supported";
    default:
      return "Not Found";
  }
}

// The file whole, or the part a single satisfiable range asks for; an If-Range we do not
// check means the client must get the whole file.
Answer of_file(AssetFolder::File file, const RequestHead& head) {
  const ByteRange range =
      head.range && !head.if_range ? ByteRange::parse(*head.range, file.size) : ByteRange{};
  const std::string size = std::to_string(file.size);
  if (range.kind == ByteRange::Kind::unsatisfiable) {
    Answer answer = Answer::refusal(416);
    answer.headers.emplace_back("Content-Range", "bytes */" + size);
    return answer;
  }
  Answer answer;
  answer.content_type = std::move(file.content_type);
  answer.file = std::move(file.fd);
  answer.length = file.size;
  answer.headers.emplace_back("Accept-Ranges", "bytes");
  if (range.kind == ByteRange::Kind::part) {
    answer.status = 206;
    answer.offset = range.first;
    answer.length = range.length;
    // Content-Range names the last byte, not the one after it: first 0 and length 100 of a
    // 1000-byte file give "bytes 0-99/1000".
    answer.headers.emplace_back("Content-Range",
                                "bytes " + std::to_string(range.first) + "-" +
                                    std::to_string(range.first + range.length - 1) + "/" + size);
  }
  return answer;
}

}  // namespace

Answer Answer::to(const AssetFolder& folder, const RequestHead& head) {
  Answer answer;
  if (head.error) {
    answer = refusal(head.error);
  } else if (head.method != "GET" && head.method != "HEAD") {
    answer = refusal(405);
    answer.headers.emplace_back("Allow", "GET, HEAD");
  } else if (AssetFolder::File file = folder.open(head.path); file.status != 200) {
    answer = refusal(file.status);
  } else {
    answer = of_file(std::move(file), head);
  }
  // Set after the branches, since each replaces the whole answer. A refused HEAD still announces
  // the length of its text without sending it.
  answer.sends_body = head.method != "HEAD";
  return answer;
}

Answer Answer::refusal(int status) {
  Answer answer;
  answer.status = status;
  answer.content_type = "text/plain; charset=utf-8";
  answer.text = std::to_string(status) + " " + std::string(reason(status)) + "\n";
  // 404 gives "404 Not Found" and a line break, so length is 14.
  answer.length = answer.text.size();
  return answer;
}

std::string Answer::head(bool keep_alive) const {
  std::string out = "HTTP/1.1 " + std::to_string(status) + " " + std::string(reason(status)) +
                    "\r\nContent-Type: " + content_type +
                    "\r\nContent-Length: " + std::to_string(length) + "\r\n";
  for (const auto& [name, value] : headers) out += name + ": " + value + "\r\n";
  out += keep_alive ? "Connection: keep-alive\r\n\r\n" : "Connection: close\r\n\r\n";
  return out;
}

}  // namespace brenvale
