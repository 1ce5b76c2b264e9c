#include "engine/io/Inflate.h"

#include <array>

namespace eng {
namespace {

constexpr int kMaxBits = 15;
constexpr int kLiteralCodes = 288;
constexpr int kDistanceCodes = 30;

constexpr std::array<uint16_t, 29> kLengthBase{3,  4,  5,  6,  7,  8,  9,  10, 11,  13,  15,  17,  19,  23, 27,
                                               31, 35, 43, 51, 59, 67, 83, 99, 115, 131, 163, 195, 227, 258};
constexpr std::array<uint8_t, 29> kLengthExtra{0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                                               2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
constexpr std::array<uint16_t, 30> kDistanceBase{1,   2,   3,   4,   5,   7,    9,    13,   17,   25,
                                                 33,  49,  65,  97,  129, 193,  257,  385,  513,  769,
                                                 1025, 1537, 2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577};
constexpr std::array<uint8_t, 30> kDistanceExtra{0, 0, 0, 0, 1, 1, 2, 2,  3,  3,  4,  4,  5,  5,  6,
                                                 6, 7, 7, 8, 8, 9, 9, 10, 10, 11, 11, 12, 12, 13, 13};

// Deflate packs bits from the least significant end of each byte.
class BitReader {
public:
    BitReader(const uint8_t* data, size_t size) : data_(data), size_(size) {}

    // Reading past the end yields zeros and sets the overrun flag; callers check it once per
    // symbol, which keeps the decoding loops free of error plumbing.
    uint32_t bits(int count) {
        uint32_t value = buffer_;
        while (held_ < count) {
            if (pos_ >= size_) {
                overrun_ = true;
                return 0;
            }
            value |= uint32_t(data_[pos_++]) << held_;
            held_ += 8;
        }
        buffer_ = value >> count;
        held_ -= count;
        return value & ((1u << count) - 1);
    }
    void alignToByte() {
        buffer_ = 0;
        held_ = 0;
    }
    bool overrun() const { return overrun_; }
    size_t bytePos() const { return pos_; }
    const uint8_t* data() const { return data_; }
    size_t size() const { return size_; }
    void skipBytes(size_t n) { pos_ += n; }

private:
    const uint8_t* data_;
    size_t size_;
    size_t pos_ = 0;
    uint32_t buffer_ = 0;
    int held_ = 0;
    bool overrun_ = false;
};

// A canonical prefix code: how many codes each length has, and the symbols in code order.
struct Huffman {
    std::array<uint16_t, kMaxBits + 1> counts{};
    std::array<uint16_t, kLiteralCodes> symbols{};

    // False for an over-subscribed set of lengths. Incomplete sets are allowed (a lone
    // distance code is legal); a code that falls into the hole fails at decode time.
    bool build(const uint8_t* lengths, int n) {
        counts.fill(0);
        for (int i = 0; i < n; ++i) ++counts[lengths[i]];
        int left = 1;
        for (int len = 1; len <= kMaxBits; ++len) {
            left = (left << 1) - counts[len];
            if (left < 0) return false;
        }
        std::array<uint16_t, kMaxBits + 2> offsets{};
        for (int len = 1; len <= kMaxBits; ++len) offsets[len + 1] = offsets[len] + counts[len];
        for (int i = 0; i < n; ++i)
            if (lengths[i]) symbols[offsets[lengths[i]]++] = static_cast<uint16_t>(i);
        return true;
    }

    // Walks the code one bit at a time: codes of each length form a contiguous range that
    // starts where the previous length's range ended, doubled.
    int decode(BitReader& in) const {
        int code = 0, first = 0, index = 0;
        for (int len = 1; len <= kMaxBits; ++len) {
            code |= static_cast<int>(in.bits(1));
            if (in.overrun()) return -1;
            int count = counts[len];
            if (code - first < count) return symbols[index + code - first];
            index += count;
            first = (first + count) << 1;
            code <<= 1;
        }
        return -1;
    }
};

class Inflater {
public:
    Inflater(BitReader& in, std::vector<uint8_t>& out, size_t maxOutput) : in_(in), out_(out), max_(maxOutput) {}

    bool run(std::string& why) {
        bool last = false;
        while (!last) {
            last = in_.bits(1) != 0;
            uint32_t type = in_.bits(2);
            if (in_.overrun()) return fail(why, "the stream ends inside a block header");
            bool ok = false;
            switch (type) {
                case 0: ok = stored(why); break;
                case 1: ok = fixed(why); break;
                case 2: ok = dynamic(why); break;
                default: return fail(why, "reserved block type");
            }
            if (!ok) return false;
        }
        return true;
    }

private:
    static bool fail(std::string& why, const char* reason) {
        why = reason;
        return false;
    }

    bool stored(std::string& why) {
        in_.alignToByte();
        size_t p = in_.bytePos();
        if (p + 4 > in_.size()) return fail(why, "the stream ends inside a stored block");
        const uint8_t* d = in_.data() + p;
        unsigned len = d[0] | (d[1] << 8), nlen = d[2] | (d[3] << 8);
        if ((len ^ 0xFFFFu) != nlen) return fail(why, "a stored block's length check does not match");
        if (p + 4 + len > in_.size()) return fail(why, "the stream ends inside a stored block");
        if (out_.size() + len > max_) return fail(why, "the unpacked data is too large");
        out_.insert(out_.end(), d + 4, d + 4 + len);
        in_.skipBytes(4 + len);
        return true;
    }

    bool fixed(std::string& why) {
        std::array<uint8_t, kLiteralCodes + kDistanceCodes> lengths{};
        for (int i = 0; i < 144; ++i) lengths[i] = 8;
        for (int i = 144; i < 256; ++i) lengths[i] = 9;
        for (int i = 256; i < 280; ++i) lengths[i] = 7;
        for (int i = 280; i < kLiteralCodes; ++i) lengths[i] = 8;
        for (int i = 0; i < kDistanceCodes; ++i) lengths[kLiteralCodes + i] = 5;
        Huffman lit, dist;
        lit.build(lengths.data(), kLiteralCodes);
        dist.build(lengths.data() + kLiteralCodes, kDistanceCodes);
        return codes(lit, dist, why);
    }

    bool dynamic(std::string& why) {
        static constexpr std::array<uint8_t, 19> kOrder{16, 17, 18, 0, 8, 7, 9, 6, 10, 5, 11, 4, 12, 3, 13, 2, 14, 1, 15};
        int nlit = static_cast<int>(in_.bits(5)) + 257;
        int ndist = static_cast<int>(in_.bits(5)) + 1;
        int ncode = static_cast<int>(in_.bits(4)) + 4;
        if (in_.overrun()) return fail(why, "the stream ends inside a block header");
        if (nlit > 286 || ndist > kDistanceCodes) return fail(why, "a block declares too many codes");

        std::array<uint8_t, kLiteralCodes + kDistanceCodes> lengths{};
        for (int i = 0; i < ncode; ++i) lengths[kOrder[i]] = static_cast<uint8_t>(in_.bits(3));
        if (in_.overrun()) return fail(why, "the stream ends inside a block header");
        Huffman lencode;
        if (!lencode.build(lengths.data(), 19)) return fail(why, "bad code-length code");

        lengths.fill(0);
        int index = 0;
        while (index < nlit + ndist) {
            int sym = lencode.decode(in_);
            if (sym < 0) return fail(why, "bad code length");
            if (sym < 16) {
                lengths[index++] = static_cast<uint8_t>(sym);
                continue;
            }
            uint8_t value = 0;
            int repeat = 0;
            if (sym == 16) {
                if (index == 0) return fail(why, "a length repeat with nothing to repeat");
                value = lengths[index - 1];
                repeat = 3 + static_cast<int>(in_.bits(2));
            } else if (sym == 17) {
                repeat = 3 + static_cast<int>(in_.bits(3));
            } else {
                repeat = 11 + static_cast<int>(in_.bits(7));
            }
            if (in_.overrun()) return fail(why, "the stream ends inside a block header");
            if (index + repeat > nlit + ndist) return fail(why, "code lengths run past their count");
            while (repeat--) lengths[index++] = value;
        }
        if (lengths[256] == 0) return fail(why, "a block without an end code");

        Huffman lit, dist;
        if (!lit.build(lengths.data(), nlit)) return fail(why, "bad literal code");
        if (!dist.build(lengths.data() + nlit, ndist)) return fail(why, "bad distance code");
        return codes(lit, dist, why);
    }

    bool codes(const Huffman& lit, const Huffman& dist, std::string& why) {
        for (;;) {
            int sym = lit.decode(in_);
            if (sym < 0) return fail(why, "bad literal or length code");
            if (sym < 256) {
                if (out_.size() >= max_) return fail(why, "the unpacked data is too large");
                out_.push_back(static_cast<uint8_t>(sym));
                continue;
            }
            if (sym == 256) return true;
            sym -= 257;
            if (sym >= static_cast<int>(kLengthBase.size())) return fail(why, "bad length code");
            size_t len = kLengthBase[sym] + in_.bits(kLengthExtra[sym]);
            int dsym = dist.decode(in_);
            if (dsym < 0 || dsym >= kDistanceCodes) return fail(why, "bad distance code");
            size_t distance = kDistanceBase[dsym] + in_.bits(kDistanceExtra[dsym]);
            if (in_.overrun()) return fail(why, "the stream ends inside a block");
            if (distance > out_.size()) return fail(why, "a distance reaches before the start");
            if (out_.size() + len > max_) return fail(why, "the unpacked data is too large");
            // Byte by byte: a copy may overlap the bytes it is producing (distance < length).
            size_t from = out_.size() - distance;
            for (size_t i = 0; i < len; ++i) out_.push_back(out_[from + i]);
        }
    }

    BitReader& in_;
    std::vector<uint8_t>& out_;
    size_t max_;
};

bool isGzip(const uint8_t* d, size_t n) { return n >= 2 && d[0] == 0x1F && d[1] == 0x8B; }
bool isZlib(const uint8_t* d, size_t n) { return n >= 2 && (d[0] & 0x0F) == 8 && ((d[0] << 8) | d[1]) % 31 == 0; }

// Where the deflate data starts after a gzip header, or 0 when the header is broken.
size_t gzipBodyStart(const uint8_t* d, size_t n, std::string& why) {
    auto broken = [&why](const char* reason) {
        why = reason;
        return size_t(0);
    };
    if (n < 10 || d[2] != 8) return broken("not a deflate gzip stream");
    const uint8_t flags = d[3];
    size_t p = 10;
    if (flags & 0x04) {  // extra field
        if (p + 2 > n) return broken("truncated gzip header");
        p += 2 + (d[p] | (d[p + 1] << 8));
    }
    for (uint8_t bit : {uint8_t(0x08), uint8_t(0x10)}) {  // file name, comment: zero-terminated
        if (!(flags & bit)) continue;
        while (p < n && d[p] != 0) ++p;
        ++p;
    }
    if (flags & 0x02) p += 2;  // header checksum
    if (p >= n) return broken("truncated gzip header");
    return p;
}

}  // namespace

bool looksDeflateWrapped(const uint8_t* data, size_t size) { return isGzip(data, size) || isZlib(data, size); }

bool inflateWrapped(const uint8_t* data, size_t size, std::vector<uint8_t>& out, std::string& why, size_t maxOutput) {
    out.clear();
    size_t start = 0;
    if (isGzip(data, size)) {
        start = gzipBodyStart(data, size, why);
        if (start == 0) return false;
    } else if (isZlib(data, size)) {
        if (data[1] & 0x20) {
            why = "zlib stream needs a preset dictionary";
            return false;
        }
        start = 2;
    } else {
        why = "neither a gzip nor a zlib stream";
        return false;
    }
    BitReader in(data + start, size - start);
    Inflater inflater(in, out, maxOutput);
    if (!inflater.run(why)) {
        out.clear();
        return false;
    }
    return true;
}

}  // namespace eng
