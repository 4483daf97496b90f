#pragma once
// The run time's value types: fixed-length texts, the numeric kinds, packed decimals, records with an
// exact byte layout, and typed references to variables of any kind (what screen fields and extension
// modules bind to).
//
// Texts are code page 437 bytes held in std::string. A text of declared length n is blank-padded on
// assignment and cut at n; trailing blanks do not count in comparisons. Numbers convert to text as
// their plain decimal form ("1", "-3", "2.50" for two places) and text converts to a number by its
// leading numeric part (blanks skipped, no digits: 0). Integer kinds take a number truncated toward
// zero and wrapped to their width, as the 8086 stores it.

#include <bit>
#include <compare>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace rt {

static_assert(std::endian::native == std::endian::little, "records are little-endian in memory");

using BYTE = std::uint8_t;
using SHORT = std::int16_t;
using LONG = std::int32_t;
using REAL = double;

// The field number that stands for the current field wherever a field number is expected.
inline constexpr SHORT kCurrentField = -16384;

// Text rules shared by every text kind.
std::string_view clip(std::string_view s);  // without trailing blanks
// Trailing blanks ignored; bytes compare unsigned.
std::strong_ordering compare_text(std::string_view a, std::string_view b);
bool equal_text(std::string_view a, std::string_view b);
std::string pad_text(std::string_view s, std::size_t n);  // blank-padded and cut to n

// Conversions of assignment and argument passing.
double text_number(std::string_view s);
std::string number_text(double v, int places = -1);  // places -1: as few as the value needs
std::int64_t truncate_number(double v);             // toward zero; huge values saturate
template <class Int>
Int number_as(double v) {
    return static_cast<Int>(static_cast<std::uint64_t>(truncate_number(v)));
}

// A fixed-length text that lives elsewhere: a variable's storage or a field of a record.
// Assignment writes the content (blank-padded, cut); copying the view refers to the same bytes.
class TextRef {
public:
    TextRef(std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
    TextRef(const TextRef&) = default;
    TextRef& operator=(const TextRef& o) { return assign(o.view()); }
    TextRef& operator=(std::string_view s) { return assign(s); }
    TextRef& assign(std::string_view s);

    std::size_t size() const { return size_; }  // the declared length (LEN)
    std::string_view view() const { return {reinterpret_cast<const char*>(data_), size_}; }
    operator std::string_view() const { return view(); }
    std::string str() const { return std::string(view()); }
    std::string_view clip() const { return rt::clip(view()); }
    std::uint8_t at(std::size_t i) const { return i < size_ ? data_[i] : std::uint8_t(' '); }
    void set(std::size_t i, std::uint8_t c) {
        if (i < size_) data_[i] = c;
    }
    void clear() { assign({}); }
    std::uint8_t* data() const { return data_; }

    friend bool operator==(const TextRef& a, std::string_view b) { return equal_text(a.view(), b); }
    friend std::strong_ordering operator<=>(const TextRef& a, std::string_view b) {
        return compare_text(a.view(), b);
    }

private:
    std::uint8_t* data_;
    std::size_t size_;
};

// A text variable of declared length n that owns its bytes.
class Text {
public:
    explicit Text(std::size_t n, std::string_view init = {}) : bytes_(n, ' ') { ref().assign(init); }
    Text(const Text&) = default;
    Text& operator=(const Text& o) {
        ref().assign(o.view());
        return *this;
    }
    Text& operator=(std::string_view s) {
        ref().assign(s);
        return *this;
    }

    TextRef ref() { return {bytes_.data(), bytes_.size()}; }
    std::size_t size() const { return bytes_.size(); }
    std::string_view view() const { return {reinterpret_cast<const char*>(bytes_.data()), bytes_.size()}; }
    operator std::string_view() const { return view(); }
    std::string str() const { return std::string(view()); }
    std::string_view clip() const { return rt::clip(view()); }
    std::uint8_t at(std::size_t i) const { return i < size() ? bytes_[i] : std::uint8_t(' '); }
    void set(std::size_t i, std::uint8_t c) {
        if (i < size()) bytes_[i] = c;
    }
    void clear() { ref().clear(); }
    std::uint8_t* data() { return bytes_.data(); }

    friend bool operator==(const Text& a, std::string_view b) { return equal_text(a.view(), b); }
    friend std::strong_ordering operator<=>(const Text& a, std::string_view b) {
        return compare_text(a.view(), b);
    }

private:
    std::vector<std::uint8_t> bytes_;
};

// STRING(N) as a declaration: rt::String<30> MSG_ADDING{"Adding"}.
template <std::size_t N>
class String : public Text {
public:
    String(std::string_view init = {}) : Text(N, init) {}
    using Text::operator=;
};

// Packed decimal of d digits and p places in d div 2 + 1 bytes: the high nibble of the first byte is
// the sign (0 positive, 0Fh negative), then the digits, most significant first.
namespace packed {
std::size_t size(int digits);
// Value scaled by 10^places; digits beyond d are dropped from the top.
void store(std::span<std::uint8_t> out, int digits, std::int64_t scaled);
std::int64_t load(std::span<const std::uint8_t> in, int digits);
}  // namespace packed

// DECIMAL(d, p) as a variable; holds the packed bytes, so a reference to it is like a record field.
class Decimal {
public:
    Decimal(int digits, int places, double init = 0);
    Decimal(const Decimal&) = default;
    Decimal& operator=(const Decimal& o) { return set(o.value()); }
    Decimal& operator=(double v) { return set(v); }
    Decimal& set(double v);  // rounded half away from zero to p places
    double value() const;
    std::int64_t scaled() const;  // value x 10^places
    int digits() const { return digits_; }
    int places() const { return places_; }
    std::span<std::uint8_t> bytes() { return {bytes_.data(), packed::size(digits_)}; }
    std::span<const std::uint8_t> bytes() const { return {bytes_.data(), packed::size(digits_)}; }

private:
    int digits_, places_;
    std::vector<std::uint8_t> bytes_;
};

// The kinds a variable or a record field can have.
enum class Kind : std::uint8_t { text, byte, short_, long_, decimal, real, group };
bool is_number(Kind k);

// A typed reference to a variable: what screen fields bind to and what extension modules receive.
struct VarRef {
    Kind kind = Kind::text;
    std::uint8_t* data = nullptr;
    std::uint16_t size = 0;  // bytes
    std::uint8_t digits = 0, places = 0;

    static VarRef of(Text& t) { return {Kind::text, t.data(), std::uint16_t(t.size())}; }
    static VarRef of(TextRef t) { return {Kind::text, t.data(), std::uint16_t(t.size())}; }
    static VarRef of(BYTE& v) { return {Kind::byte, &v, 1}; }
    static VarRef of(SHORT& v) { return {Kind::short_, reinterpret_cast<std::uint8_t*>(&v), 2}; }
    static VarRef of(LONG& v) { return {Kind::long_, reinterpret_cast<std::uint8_t*>(&v), 4}; }
    static VarRef of(REAL& v) { return {Kind::real, reinterpret_cast<std::uint8_t*>(&v), 8}; }
    static VarRef of(Decimal& d);

    explicit operator bool() const { return data != nullptr; }
    std::string text() const;   // the value as a text (a number in its plain form)
    double number() const;      // the value as a number (a text by its leading number)
    void assign(std::string_view s);
    void assign(double v);
    void assign(const VarRef& from);  // by kind: numbers as numbers, otherwise as text
    void clear();                     // blanks for texts and groups, zero for numbers
};

// Texts compare with trailing blanks ignored, numbers as numbers; a number against a text as numbers.
std::strong_ordering compare(const VarRef& a, const VarRef& b);

// One field of a record layout. Offsets and sizes are in bytes; a group spans the fields inside it.
struct FieldDef {
    std::string_view name;
    Kind kind;
    std::uint16_t offset;
    std::uint16_t size;
    std::uint8_t digits = 0, places = 0;  // decimals
};

// A record: a byte buffer of exact size with typed views of its fields. A new record holds blanks in
// every text and zeros in every number.
class Record {
public:
    Record(std::size_t size, std::span<const FieldDef> layout);
    std::size_t size() const { return bytes_.size(); }
    std::span<std::uint8_t> bytes() { return bytes_; }
    std::span<const std::uint8_t> bytes() const { return bytes_; }
    std::span<const FieldDef> layout() const { return layout_; }

    VarRef field(std::size_t index);
    std::optional<std::size_t> find(std::string_view name) const;
    TextRef text(std::size_t index);  // a text or group field as text
    void clear();                     // CLEAR of the whole record
    void clear(std::size_t index);    // CLEAR of one field; a group clears every field inside it

private:
    std::vector<std::uint8_t> bytes_;
    std::span<const FieldDef> layout_;
};

}  // namespace rt
