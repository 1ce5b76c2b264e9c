/*
 * Implements the lenient readers of PlistValue and the lookup index of its dictionary. The readers
 * switch on the stored kind and convert where that makes sense; otherwise they return zero, false
 * or a shared empty object. Dict keeps its entries in insertion order, and both find and set go
 * through indexOf, which scans the entries until the slot table exists and probes that table
 * afterwards.
 */
#include "engine/base/TextParse.h"
#include "engine/io/PlistValue.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <limits>

namespace eng {
namespace {

bool numberFromText(const std::string& s, double& out) {
    const char* b = s.data();
    const char* e = b + s.size();
    while (b != e && (*b == ' ' || *b == '\t' || *b == '\n' || *b == '\r')) ++b;
    while (e != b && (e[-1] == ' ' || e[-1] == '\t' || e[-1] == '\n' || e[-1] == '\r')) --e;
    return parseNumber(std::string_view(b, static_cast<size_t>(e - b)), out);
}

// Converting a double outside the int64_t range is undefined, so the ends are cut off first: 1e19
// gives the largest integer. The limit lies a little inside the true range of about 9.22e18. NaN
// needs its own test because it fails both comparisons.
int64_t truncateToInt(double d) {
    if (std::isnan(d)) return 0;
    if (d >= 9.2e18) return std::numeric_limits<int64_t>::max();
    if (d <= -9.2e18) return std::numeric_limits<int64_t>::min();
    return static_cast<int64_t>(d);
}

}  // namespace

size_t PlistValue::Dict::indexOf(std::string_view key) const {
    if (slots_.empty()) {
        for (size_t i = 0; i < entries_.size(); ++i)
            if (entries_[i].first == key) return i;
        return entries_.size();
    }
    // The slot count is a power of two, so the mask keeps a hash in range and wraps the probe at
    // the end. At least half the slots are free, so a search for an absent key meets a free one
    // and stops.
    const size_t mask = slots_.size() - 1;
    for (size_t i = std::hash<std::string_view>{}(key) & mask;; i = (i + 1) & mask) {
        const uint32_t at = slots_[i];
        if (at == kFree) return entries_.size();
        if (entries_[at].first == key) return at;
    }
}

// The entry must already be in entries_, as its key is hashed from there, and must not be indexed
// yet, as no duplicate check is made.
void PlistValue::Dict::indexEntry(uint32_t position) {
    const size_t mask = slots_.size() - 1;
    size_t i = std::hash<std::string_view>{}(entries_[position].first) & mask;
    while (slots_[i] != kFree) i = (i + 1) & mask;
    slots_[i] = position;
}

void PlistValue::Dict::rebuildIndex(size_t slotCount) {
    slots_.assign(slotCount, kFree);
    for (size_t i = 0; i < entries_.size(); ++i) indexEntry(static_cast<uint32_t>(i));
}

const PlistValue* PlistValue::Dict::find(std::string_view key) const {
    const size_t at = indexOf(key);
    // Points into entries_, so a later set that adds a key may leave the pointer dangling.
    return at < entries_.size() ? &entries_[at].second : nullptr;
}

void PlistValue::Dict::set(std::string key, PlistValue value) {
    const size_t at = indexOf(key);
    if (at < entries_.size()) {
        entries_[at].second = std::move(value);
        return;
    }
    entries_.emplace_back(std::move(key), std::move(value));
    const size_t n = entries_.size();
    if (n <= kLinearLimit) return;
    // The ninth key builds the first table: 32 slots are fewer than 9 * 4, so it gets 64. That
    // lasts up to 32 keys; the 33rd needs at least 132 slots and gets 256.
    if (n * 2 > slots_.size()) {
        size_t slots = 32;
        while (slots < n * 4) slots *= 2;
        rebuildIndex(slots);
    } else {
        indexEntry(static_cast<uint32_t>(n - 1));
    }
}

const std::string& PlistValue::asString() const {
    static const std::string empty;
    const std::string* s = std::get_if<std::string>(&v_);
    return s ? *s : empty;
}

int64_t PlistValue::asInt() const {
    switch (type()) {
        case Type::Integer: return std::get<int64_t>(v_);
        case Type::Real: return truncateToInt(std::get<double>(v_));
        case Type::Bool: return std::get<bool>(v_) ? 1 : 0;
        case Type::String: {
            const std::string& s = std::get<std::string>(v_);
            // Doubles cannot hold every whole number above 2^53: 9007199254740993 would come back
            // as 9007199254740992.
            int64_t i;
            // A bare integer text keeps every digit; anything else goes through double.
            if (!s.empty() && s.front() != '+' && parseNumber(s, i)) return i;
            double d;
            return numberFromText(s, d) ? truncateToInt(d) : 0;
        }
        default: return 0;
    }
}

double PlistValue::asDouble() const {
    switch (type()) {
        case Type::Integer: return static_cast<double>(std::get<int64_t>(v_));
        case Type::Real: return std::get<double>(v_);
        case Type::Bool: return std::get<bool>(v_) ? 1.0 : 0.0;
        case Type::String: {
            double d;
            return numberFromText(std::get<std::string>(v_), d) ? d : 0.0;
        }
        default: return 0.0;
    }
}

bool PlistValue::asBool() const {
    switch (type()) {
        case Type::Bool: return std::get<bool>(v_);
        case Type::Integer: return std::get<int64_t>(v_) != 0;
        case Type::Real: return std::get<double>(v_) != 0.0;
        case Type::String: {
            // Compared whole and with case, so "Yes" and "2" read as false, although the Integer 2
            // reads as true.
            const std::string& s = std::get<std::string>(v_);
            return s == "true" || s == "YES" || s == "yes" || s == "1";
        }
        default: return false;
    }
}

const PlistValue::Data& PlistValue::asData() const {
    static const Data empty;
    const Data* d = std::get_if<Data>(&v_);
    return d ? *d : empty;
}

const PlistValue::Array& PlistValue::asArray() const {
    static const Array empty;
    const Array* a = std::get_if<Array>(&v_);
    return a ? *a : empty;
}

const PlistValue::Dict& PlistValue::asDict() const {
    // The shared empty dictionary lets PlistValue::find run on a value of any kind and return null
    // when it is not a dictionary.
    static const Dict empty;
    const Dict* d = std::get_if<Dict>(&v_);
    return d ? *d : empty;
}

}  // namespace eng
