/*
 * Unpacks a gzip or zlib stream in memory, 16 KB at a time, after checking its first bytes. Only a
 * stream that reaches its end marker counts as success; every failure empties the output.
 */
#include "engine/io/Inflate.h"

#include <zlib.h>

namespace eng {

static bool isGzip(const uint8_t* d, size_t n) { return n >= 2 && d[0] == 0x1f && d[1] == 0x8b; }
// The low four bits must name deflate (8), the high four a window of at most 32 KB, and both bytes
// together must divide by 31: 0x78 0x9c is 30876, or 31 * 996.
static bool isZlib(const uint8_t* d, size_t n) {
    return n >= 2 && (d[0] & 0x0f) == 8 && (d[0] >> 4) <= 7 && ((d[0] << 8) | d[1]) % 31 == 0;
}

bool looksDeflateWrapped(const uint8_t* data, size_t size) { return isGzip(data, size) || isZlib(data, size); }

bool inflateWrapped(const uint8_t* data, size_t size, std::vector<uint8_t>& out, std::string& why, size_t maxOutput) {
    out.clear();
    if (!looksDeflateWrapped(data, size)) {
        why = "not a gzip or zlib stream";
        return false;
    }
    z_stream z{};
    // 15 window bits + 32: zlib tells gzip and zlib wrappers apart by their header.
    if (inflateInit2(&z, 15 + 32) != Z_OK) {
        why = "cannot start the unpacker";
        return false;
    }
    z.next_in = const_cast<Bytef*>(data);
    z.avail_in = static_cast<uInt>(size);
    uint8_t chunk[16384];
    int rc = Z_OK;
    while (rc == Z_OK) {
        z.next_out = chunk;
        z.avail_out = sizeof chunk;
        rc = inflate(&z, Z_NO_FLUSH);
        if (rc != Z_OK && rc != Z_STREAM_END) break;
        size_t got = sizeof chunk - z.avail_out;
        // Tested before the append, so the output never grows past maxOutput, not even by one
        // chunk.
        if (out.size() + got > maxOutput) {
            rc = Z_MEM_ERROR;
            why = "unpacked data is larger than allowed";
            break;
        }
        out.insert(out.end(), chunk, chunk + got);
        if (rc == Z_OK && z.avail_in == 0 && got == 0) {
            rc = Z_BUF_ERROR;  // the stream ends before its end marker
            break;
        }
    }
    inflateEnd(&z);
    if (rc != Z_STREAM_END) {
        if (why.empty() || rc != Z_MEM_ERROR) why = rc == Z_BUF_ERROR ? "stream is cut short" : "stream is corrupt";
        out.clear();
        return false;
    }
    return true;
}

}  // namespace eng
