#include "platform/services/media/JpegScan.hpp"

#include <algorithm>
#include <optional>
#include <utility>

namespace brenvale {

namespace {

constexpr int kFastBits = 11;

std::size_t u16_at(std::span<const std::uint8_t> b, std::size_t at) {
  return (std::size_t{b[at]} << 8) | b[at + 1];
}

// The scan's bits, most significant first, with the stuffed zero after each 0xff byte taken
// out. At a marker or the end it goes on with zeros and remembers how many it made up.
class BitReader {
 public:
  explicit BitReader(std::span<const std::uint8_t> data)
      : p_(data.data()), end_(data.data() + data.size()) {}

  // At least 32 bits ready after this: a code and its extra bits.
  void fill() {
    if (count_ >= 32) return;
    while (count_ <= 56) {
      std::uint64_t byte = 0;
      if (p_ < end_ && *p_ != 0xff) {
        byte = *p_++;
      } else if (end_ - p_ >= 2 && p_[1] == 0x00) {
        byte = 0xff;
        p_ += 2;
      } else {
        made_up_ += 8;
      }
      bits_ |= byte << (56 - count_);
      count_ += 8;
    }
  }
  unsigned peek(int n) const { return static_cast<unsigned>(bits_ >> (64 - n)); }
  void skip(int n) {
    bits_ <<= n;
    count_ -= n;
  }
  unsigned take(int n) {
    if (n == 0) return 0;
    const unsigned value = peek(n);
    skip(n);
    return value;
  }
  // True once a made-up bit has been taken.
  bool overrun() const { return count_ < made_up_; }

 private:
  const std::uint8_t* p_;
  const std::uint8_t* end_;
  std::uint64_t bits_ = 0;
  int count_ = 0;
  int made_up_ = 0;
};

// A symbol as the scan keeps it: symbol << 21 | extra bit count << 16 | extra bits.
constexpr std::uint32_t pack(unsigned symbol, unsigned extra_bits, unsigned extra) {
  return symbol << 21 | extra_bits << 16 | extra;
}
constexpr std::uint32_t kNoCode = 0xffffffff;
constexpr int kLargestDc = 11;  // the largest DC difference of 8-bit samples takes 11 bits

// Decodes one table's symbols with their extra bits. One look-up at the next kFastBits bits
// finds a short code and, when they fit too, its extra bits; longer codes are found by
// JPEG's canonical order.
class Decoder {
 public:
  Decoder(const HuffmanTable& table, bool dc) : values_(&table.values), dc_(dc) {
    int code = 0, k = 0;
    for (int l = 1; l <= 16; ++l) {
      for (int i = 0; i < table.bits[l]; ++i, ++code, ++k) {
        if (l <= kFastBits) add_fast(code, l, table.values[k]);
      }
      offset_[l] = k - code;
      max_code_[l] = table.bits[l] ? code - 1 : -1;
      code <<= 1;
    }
  }

  // The next symbol packed with its extra bits, or kNoCode for bits that are no code.
  std::uint32_t decode(BitReader& r) const {
    const std::uint32_t entry = fast_[r.peek(kFastBits)];
    if (entry & kWhole) {
      r.skip(static_cast<int>(entry >> 22 & 0x1f) + static_cast<int>(entry >> 18 & 0xf));
      return pack(entry >> 10 & 0xff, entry >> 18 & 0xf, entry & 0x3ff);
    }
    int symbol = -1, length = 0;
    if (entry != 0) {
      symbol = static_cast<int>(entry >> 10 & 0xff);
      length = static_cast<int>(entry >> 22 & 0x1f);
    } else {
      for (int l = kFastBits + 1; l <= 16 && symbol < 0; ++l) {
        if (const int code = static_cast<int>(r.peek(l)); code <= max_code_[l]) {
          // The offset may be negative; the sum is an index and the cast only drops the sign.
          // NOLINTNEXTLINE(bugprone-misplaced-widening-cast): nothing is widened here
          symbol = (*values_)[static_cast<std::size_t>(code + offset_[l])];
          length = l;
        }
      }
    }
    const int extra_bits = extra_bits_of(symbol);
    if (symbol < 0 || extra_bits > 15) return kNoCode;
    r.skip(length);
    return pack(static_cast<unsigned>(symbol), static_cast<unsigned>(extra_bits),
                r.take(extra_bits));
  }

 private:
  // Fast entries: whole flag << 27 | code length << 22 | extra bit count << 18 | symbol << 10
  // | extra bits; the extra bits only in whole entries.
  static constexpr std::uint32_t kWhole = 1u << 27;

  int extra_bits_of(int symbol) const {
    return dc_ ? (symbol <= kLargestDc ? symbol : 16) : symbol & 0xf;
  }

  void add_fast(int code, int length, int symbol) {
    const int extra_bits = extra_bits_of(symbol);
    const auto base = static_cast<std::uint32_t>(length << 22 | symbol << 10);
    if (length + extra_bits > kFastBits) {
      const int first = code << (kFastBits - length);
      std::fill_n(fast_.begin() + first, 1 << (kFastBits - length), base);
      return;
    }
    const int total = length + extra_bits;
    for (int extra = 0; extra < (1 << extra_bits); ++extra) {
      const int first = ((code << extra_bits) | extra) << (kFastBits - total);
      std::fill_n(fast_.begin() + first, 1 << (kFastBits - total),
                  kWhole | base | static_cast<std::uint32_t>(extra_bits << 18 | extra));
    }
  }

  const std::vector<std::uint8_t>* values_;
  bool dc_;
  std::array<std::uint32_t, 1 << kFastBits> fast_{};
  std::array<int, 17> offset_{};
  std::array<int, 17> max_code_{};
};

// One block's symbols into out, each tagged with its table slot, as at most 64 entries;
// their number, or -1 for bits that are no block.
int read_block(BitReader& r, const Decoder& dc, const Decoder& ac, std::uint32_t dc_tag,
               std::uint32_t ac_tag, std::uint32_t* out) {
  r.fill();
  const std::uint32_t first = dc.decode(r);
  if (first == kNoCode) return -1;
  int n = 0;
  out[n++] = dc_tag | first;
  for (int k = 1; k < 64;) {
    r.fill();
    const std::uint32_t symbol = ac.decode(r);
    if (symbol == kNoCode) return -1;
    out[n++] = ac_tag | symbol;
    const unsigned value = symbol >> 21, run = value >> 4, bits = value & 0xf;
    if (value == 0) break;                            // end of block
    k += bits == 0 ? 16 : static_cast<int>(run) + 1;  // a zero run of 16 or a coefficient
    if (bits == 0 ? run != 15 || k > 63 : k > 64 || bits > 10) return -1;
  }
  return n;
}

// Bits into bytes, most significant first, a zero stuffed after each 0xff.
class BitWriter {
 public:
  explicit BitWriter(std::size_t expected) : out_(std::max<std::size_t>(expected, 64)) {}
  void put(unsigned bits, int length) {
    acc_ = (acc_ << length) | bits;
    count_ += length;
    if (count_ >= 32) emit_word();
  }
  // Pads the last byte with ones and hands the bytes over.
  std::vector<std::uint8_t> finish() {
    if (const int spare = (8 - count_ % 8) % 8; spare != 0) put((1u << spare) - 1, spare);
    make_room();
    emit_bytes();
    out_.resize(size_);
    return std::move(out_);
  }

 private:
  // Eight bytes free for the next word, even if every byte needs a stuffed zero.
  void make_room() {
    if (size_ + 8 > out_.size()) out_.resize(out_.size() * 2);
  }
  // Four bytes at once unless one of them is 0xff.
  void emit_word() {
    make_room();
    const auto word = static_cast<std::uint32_t>(acc_ >> (count_ - 32));
    const std::uint32_t inverted = ~word;
    if (((inverted - 0x01010101u) & ~inverted & 0x80808080u) != 0) return emit_bytes();
    std::uint8_t* at = out_.data() + size_;
    at[0] = static_cast<std::uint8_t>(word >> 24);
    at[1] = static_cast<std::uint8_t>(word >> 16);
    at[2] = static_cast<std::uint8_t>(word >> 8);
    at[3] = static_cast<std::uint8_t>(word);
    size_ += 4;
    count_ -= 32;
  }
  void emit_bytes() {
    for (; count_ >= 8; count_ -= 8) {
      const auto byte = static_cast<std::uint8_t>(acc_ >> (count_ - 8));
      out_[size_++] = byte;
      if (byte == 0xff) out_[size_++] = 0;
    }
  }
  std::vector<std::uint8_t> out_;
  std::size_t size_ = 0;
  std::uint64_t acc_ = 0;
  int count_ = 0;
};

bool is_other_frame(int marker) {
  return (marker >= 0xc2 && marker <= 0xcf) && marker != 0xc4 && marker != 0xc8 && marker != 0xcc;
}

}  // namespace

JpegScan JpegScan::read(std::span<const std::uint8_t> jpeg) {
  JpegScan scan;
  std::size_t data = 0;
  if (scan.read_segments(jpeg, data)) scan.read_data(jpeg.subspan(data));
  return scan;
}

bool JpegScan::fail(std::string why) {
  error_ = std::move(why);
  return false;
}

bool JpegScan::read_segments(std::span<const std::uint8_t> b, std::size_t& data) {
  if (b.size() < 4 || b[0] != 0xff || b[1] != 0xd8) return fail("not a JPEG");
  headers_.assign(b.begin(), b.begin() + 2);
  std::size_t pos = 2;
  for (;;) {
    if (pos + 4 > b.size()) return fail("the picture ends before its scan");
    if (b[pos] != 0xff) return fail("a damaged segment");
    const int marker = b[pos + 1];
    const std::size_t length = u16_at(b, pos + 2);
    if (length < 2 || pos + 2 + length > b.size()) return fail("a segment runs past the end");
    const auto segment = b.subspan(pos, 2 + length);
    const auto body = segment.subspan(4);
    if (marker == 0xc0 || marker == 0xc1) {
      if (!read_frame(body)) return false;
      height_field_ = headers_.size() + 5;
    } else if (is_other_frame(marker)) {
      return fail("only baseline JPEG can be coded again");
    } else if (marker == 0xc4) {
      if (!read_tables(body)) return false;
    } else if (marker == 0xdd) {
      if (body.size() < 2 || u16_at(body, 0) != 0) return fail("restart markers are not supported");
    } else if (marker == 0xda) {
      if (!read_scan_header(body)) return false;
      scan_header_.assign(segment.begin(), segment.end());
      data = pos + 2 + length;
      return true;
    } else if ((marker >= 0xd0 && marker <= 0xd9) || marker == 0x01 || marker == 0xff) {
      return fail("a damaged segment");
    }
    if (marker != 0xc4 && marker != 0xdd)
      headers_.insert(headers_.end(), segment.begin(), segment.end());
    pos += 2 + length;
  }
}

bool JpegScan::read_frame(std::span<const std::uint8_t> body) {
  if (body.size() < 6 || body[0] != 8) return fail("only 8-bit JPEG can be coded again");
  height_ = static_cast<int>(u16_at(body, 1));
  width_ = static_cast<int>(u16_at(body, 3));
  components_ = body[5];
  if (height_ == 0 || width_ == 0 || components_ < 1 || components_ > 4 ||
      body.size() < 6 + 3 * static_cast<std::size_t>(components_)) {
    return fail("a damaged frame header");
  }
  for (int c = 0; c < components_; ++c) {
    if (body[7 + 3 * c] != 0x11) return fail("only 4:4:4 pictures can be coded again");
  }
  return true;
}

bool JpegScan::read_tables(std::span<const std::uint8_t> body) {
  while (!body.empty()) {
    const int kind = body[0] >> 4, slot = body[0] & 0xf;
    if (kind > 1 || slot > 1 || body.size() < 17) return fail("a damaged Huffman table");
    HuffmanTable table;
    std::size_t total = 0;
    for (int l = 1; l <= 16; ++l) total += table.bits[l] = body[l];
    if (body.size() < 17 + total) return fail("a damaged Huffman table");
    table.values.assign(body.begin() + 17, body.begin() + 17 + static_cast<long>(total));
    if (!table.sound()) return fail("a damaged Huffman table");
    found_[kind * 2 + slot] = std::move(table);
    have_[kind * 2 + slot] = true;
    body = body.subspan(17 + total);
  }
  return true;
}

bool JpegScan::read_scan_header(std::span<const std::uint8_t> body) {
  if (components_ == 0) return fail("the scan comes before the frame header");
  if (body.empty()) return fail("a damaged scan header");
  scan_components_ = body[0];
  const std::size_t n = static_cast<std::size_t>(scan_components_);
  if (scan_components_ != components_ || body.size() < 4 + 2 * n) {
    return fail("only pictures of one scan can be coded again");
  }
  for (std::size_t i = 0; i < n; ++i) {
    const int dc = body[2 + 2 * i] >> 4, ac = body[2 + 2 * i] & 0xf;
    if (dc > 1 || ac > 1 || !have_[dc] || !have_[2 + ac]) {
      return fail("the scan uses a Huffman table the picture lacks");
    }
    dc_of_[i] = static_cast<std::uint32_t>(dc);
    ac_of_[i] = static_cast<std::uint32_t>(2 + ac);
  }
  if (body[1 + 2 * n] != 0 || body[2 + 2 * n] != 63 || body[3 + 2 * n] != 0) {
    return fail("only baseline JPEG can be coded again");
  }
  return true;
}

bool JpegScan::read_data(std::span<const std::uint8_t> data) {
  std::array<std::optional<Decoder>, 4> decoders;
  for (std::size_t s = 0; s < 4; ++s)
    if (have_[s]) decoders[s].emplace(found_[s], s < 2);
  const std::size_t blocks = static_cast<std::size_t>((width_ + 7) / 8) *
                             static_cast<std::size_t>((height_ + 7) / 8) *
                             static_cast<std::size_t>(scan_components_);
  std::vector<std::uint32_t> symbols(2 * blocks + data.size());
  std::size_t used = 0;
  BitReader r(data);
  for (std::size_t b = 0; b < blocks; b += static_cast<std::size_t>(scan_components_)) {
    for (int c = 0; c < scan_components_; ++c) {
      if (used + 64 > symbols.size()) symbols.resize(symbols.size() * 2);
      const int n = read_block(r, *decoders[dc_of_[c]], *decoders[ac_of_[c]], dc_of_[c] << 29,
                               ac_of_[c] << 29, symbols.data() + used);
      if (n < 0) return fail("the scan is damaged");
      used += static_cast<std::size_t>(n);
    }
    if (r.overrun()) return fail("the scan ends early");
  }
  symbols.resize(used);
  symbols_ = std::move(symbols);
  for (const std::uint32_t entry : symbols_) ++counts_[entry >> 29][entry >> 21 & 0xff];
  return true;
}

std::vector<std::uint8_t> JpegScan::code(const Tables& tables, std::string& why) const {
  std::array<HuffmanTable::Codes, 4> codes;
  for (std::size_t s = 0; s < codes.size(); ++s) codes[s] = tables[s].codes();
  BitWriter w(symbols_.size());
  for (const std::uint32_t entry : symbols_) {
    const HuffmanTable::Codes& table = codes[entry >> 29];
    const unsigned symbol = (entry >> 21) & 0xff;
    if (table.length[symbol] == 0) {
      why = "a symbol of the scan has no code";
      return {};
    }
    const int extra_bits = static_cast<int>(entry >> 16 & 0x1f);
    w.put(static_cast<unsigned>(table.code[symbol]) << extra_bits | (entry & 0xffff),
          table.length[symbol] + extra_bits);
  }
  return w.finish();
}

}  // namespace brenvale
