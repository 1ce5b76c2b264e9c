#pragma once
#include <cstdint>
#include <cstddef>
#include <limits>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace eng {

// One value of a property list. Reads of the wrong kind give an empty value rather than
// failing, so a data error in a project-made asset degrades to defaults instead of a crash.
class PlistValue {
public:
    enum class Type { None, String, Integer, Real, Bool, Data, Array, Dict };

    using Array = std::vector<PlistValue>;
    using Data = std::vector<uint8_t>;

    // Keys in file order. A small dictionary (most of them: particle definitions, frames) is
    // searched in a line; past a few keys an index of positions makes a lookup or an insert
    // cost the same however many keys there are (a localisation file has thousands).
    class Dict {
    public:
        using Entry = std::pair<std::string, PlistValue>;

        const PlistValue* find(std::string_view key) const;
        // A repeated key replaces the earlier value where it stood: the first place and the
        // last value win.
        void set(std::string key, PlistValue value);
        size_t size() const { return entries_.size(); }
        bool empty() const { return entries_.empty(); }
        const std::vector<Entry>& entries() const { return entries_; }
        std::vector<Entry>::const_iterator begin() const { return entries_.begin(); }
        std::vector<Entry>::const_iterator end() const { return entries_.end(); }
        void reserve(size_t n) { entries_.reserve(n); }

        // Up to this many keys a search in a line is cheaper than the index.
        static constexpr size_t kLinearLimit = 8;

    private:
        static constexpr uint32_t kFree = UINT32_MAX;
        size_t indexOf(std::string_view key) const;  // position in entries_, or entries_.size()
        void indexEntry(uint32_t position);
        void rebuildIndex(size_t slotCount);

        std::vector<Entry> entries_;
        // Open addressing over positions in entries_ (kFree marks an empty slot), at most half
        // full; positions, not pointers, so copies and moves of the dictionary stay valid.
        std::vector<uint32_t> slots_;
    };

    PlistValue() = default;
    static PlistValue string(std::string s) { return PlistValue(std::move(s)); }
    static PlistValue integer(int64_t i) { return PlistValue(i); }
    static PlistValue real(double d) { return PlistValue(d); }
    static PlistValue boolean(bool b) { return PlistValue(b); }
    static PlistValue data(Data d) { return PlistValue(std::move(d)); }
    static PlistValue array(Array a) { return PlistValue(std::move(a)); }
    static PlistValue dict(Dict d) { return PlistValue(std::move(d)); }

    Type type() const { return static_cast<Type>(v_.index()); }
    bool isNone() const { return type() == Type::None; }

    // Strings only; other kinds read as "".
    const std::string& asString() const;
    // Integers, reals (truncated), booleans (0/1) and numeric strings; otherwise 0.
    int64_t asInt() const;
    // Reals, integers, booleans and numeric strings; otherwise 0.
    double asDouble() const;
    // Past the float range, the largest float of that sign: the plain conversion is undefined.
    float asFloat() const {
        const double d = asDouble();
        if (d > std::numeric_limits<float>::max()) return std::numeric_limits<float>::max();
        if (d < -std::numeric_limits<float>::max()) return -std::numeric_limits<float>::max();
        return static_cast<float>(d);
    }
    // Booleans, numbers (non-zero) and the strings "true"/"yes"/"1"; otherwise false.
    bool asBool() const;
    const Data& asData() const;
    const Array& asArray() const;
    const Dict& asDict() const;

    // Shorthand for asDict().find(key).
    const PlistValue* find(std::string_view key) const { return asDict().find(key); }

private:
    explicit PlistValue(std::string s) : v_(std::in_place_index<1>, std::move(s)) {}
    explicit PlistValue(int64_t i) : v_(std::in_place_index<2>, i) {}
    explicit PlistValue(double d) : v_(std::in_place_index<3>, d) {}
    explicit PlistValue(bool b) : v_(std::in_place_index<4>, b) {}
    explicit PlistValue(Data d) : v_(std::in_place_index<5>, std::move(d)) {}
    explicit PlistValue(Array a) : v_(std::in_place_index<6>, std::move(a)) {}
    explicit PlistValue(Dict d) : v_(std::in_place_index<7>, std::move(d)) {}

    // Index order matches Type.
    std::variant<std::monostate, std::string, int64_t, double, bool, Data, Array, Dict> v_;
};

}  // namespace eng
