/*
 * Converts, compares and stores the run time's values, whatever their kind. VarRef is the centre:
 * it switches on the kind and passes to the text rules, to the native integers and reals, or to
 * packed decimals, with double as the common form for numbers and a string for texts. Decimal and
 * VarRef share the same rounding and packing, so a variable and a record field hold the same
 * bytes. Record owns a byte buffer and hands out VarRefs into it, which are good only as long as
 * that buffer.
 */
#include "platform/rt/values.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>

namespace rt {

std::string_view clip(std::string_view s) {
    while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
    return s;
}

// The shorter text is read as if filled with blanks, so "AB" equals "AB  ", while "AB" followed by
// byte 1 sorts before "AB". The casts make bytes from 80h up sort after the ASCII ones.
std::strong_ordering compare_text(std::string_view a, std::string_view b) {
    const std::size_t n = std::max(a.size(), b.size());
    for (std::size_t i = 0; i < n; ++i) {
        const auto ca = i < a.size() ? std::uint8_t(a[i]) : std::uint8_t(' ');
        const auto cb = i < b.size() ? std::uint8_t(b[i]) : std::uint8_t(' ');
        if (ca != cb) return ca <=> cb;
    }
    return std::strong_ordering::equal;
}

bool equal_text(std::string_view a, std::string_view b) { return compare_text(a, b) == 0; }

std::string pad_text(std::string_view s, std::size_t n) {
    std::string out(s.substr(0, std::min(s.size(), n)));
    out.resize(n, ' ');
    return out;
}

// Takes blanks, one sign, digits and a fraction, and stops at the first character that does not
// fit: "  -12.5x" gives -12.5. Exponents are not read, so "1e3" gives 1.
double text_number(std::string_view s) {
    std::size_t i = 0;
    while (i < s.size() && s[i] == ' ') ++i;
    bool negative = false;
    if (i < s.size() && (s[i] == '-' || s[i] == '+')) negative = s[i++] == '-';
    double v = 0;
    while (i < s.size() && s[i] >= '0' && s[i] <= '9') v = v * 10 + (s[i++] - '0');
    if (i < s.size() && s[i] == '.') {
        double scale = 0.1;
        for (++i; i < s.size() && s[i] >= '0' && s[i] <= '9'; ++i, scale /= 10) v += (s[i] - '0') * scale;
    }
    return negative ? -v : v;
}

std::string number_text(double v, int places) {
    char buf[64];
    std::to_chars_result r{};
    if (places >= 0) {
        r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, places);
    } else if (std::trunc(v) == v && std::fabs(v) < 1e15) {
        // Whole values go through an integer because the shortest form of a double may have an
        // exponent, such as 1e+10.
        r = std::to_chars(buf, buf + sizeof buf, static_cast<long long>(v));
    } else {
        r = std::to_chars(buf, buf + sizeof buf, v);
    }
    std::string out(buf, r.ptr);
    // Rounding -0.4 to no places leaves a minus sign on zero.
    if (out == "-0") out = "0";
    return out;
}

std::int64_t truncate_number(double v) {
    if (std::isnan(v)) return 0;
    // Just below 2^63, about 9.22e18, so the cast at the end cannot overflow. number_as() then
    // wraps the result: 40000 becomes -25536 as a SHORT.
    constexpr double lim = 9.2e18;
    if (v >= lim) return std::numeric_limits<std::int64_t>::max();
    if (v <= -lim) return std::numeric_limits<std::int64_t>::min();
    return static_cast<std::int64_t>(std::trunc(v));
}

TextRef& TextRef::assign(std::string_view s) {
    // Copy first: the source may overlap the destination.
    const std::string v = pad_text(s, size_);
    std::memcpy(data_, v.data(), size_);
    return *this;
}

namespace packed {

// One nibble for the sign and one for each digit, rounded up to whole bytes: 5 digits take 3
// bytes, and 4 digits also take 3 with one nibble spare.
std::size_t size(int digits) { return std::size_t(std::max(digits, 0) / 2 + 1); }

void store(std::span<std::uint8_t> out, int digits, std::int64_t scaled) {
    const bool negative = scaled < 0;
    // Negated as unsigned, because the lowest 64-bit value has no positive counterpart.
    std::uint64_t mag = negative ? 0 - std::uint64_t(scaled) : std::uint64_t(scaled);
    std::uint64_t limit = 1;
    // Stops at 10^18 so that limit cannot overflow. From 19 digits on nothing is cut, as a 64-bit
    // value has no more than 19.
    for (int i = 0; i < digits && limit < 1'000'000'000'000'000'000ull; ++i) limit *= 10;
    if (digits < 19) mag %= limit;
    // Digit nibbles from the last byte's low nibble backwards; nibble 0 is the sign.
    const std::size_t nibbles = out.size() * 2;
    std::fill(out.begin(), out.end(), std::uint8_t(0));
    // Ends at nibble 1 to keep nibble 0 for the sign. With 3 digits, -1234 is first cut to 234 and
    // then stored as F2 34.
    for (std::size_t n = nibbles - 1; n >= 1 && mag != 0; --n, mag /= 10) {
        const auto d = std::uint8_t(mag % 10);
        out[n / 2] = std::uint8_t(out[n / 2] | ((n % 2) ? d : std::uint8_t(d << 4)));
    }
    if (negative && scaled != 0) out[0] = std::uint8_t(out[0] | 0xF0);
}

std::int64_t load(std::span<const std::uint8_t> in, int digits) {
    (void)digits;
    std::int64_t v = 0;
    const std::size_t nibbles = in.size() * 2;
    // Reads every nibble after the sign, a spare one included. Any sign nibble other than 0 means
    // negative, so F2 34 gives -234.
    for (std::size_t n = 1; n < nibbles; ++n) {
        const int d = (n % 2) ? (in[n / 2] & 0x0F) : (in[n / 2] >> 4);
        v = v * 10 + (d <= 9 ? d : 0);  // a damaged nibble reads as 0
    }
    return (!in.empty() && (in[0] >> 4) != 0) ? -v : v;
}

}  // namespace packed

namespace {
double pow10(int p) {
    double s = 1;
    for (int i = 0; i < p; ++i) s *= 10;
    return s;
}
std::int64_t round_scaled(double v, int places) {
    const double r = v * pow10(places);
    // A nudge so that 2.675 at two places is 268 as written, not 267 as binary has it.
    return truncate_number(std::round(r + std::copysign(1e-9 * std::max(1.0, std::fabs(r)), r)));
}
}  // namespace

Decimal::Decimal(int digits, int places, double init)
    : digits_(digits), places_(places), bytes_(packed::size(digits), 0) {
    set(init);
}

Decimal& Decimal::set(double v) {
    // With 5 digits and 2 places, 12.345 becomes 1235 and is stored as 00 12 35.
    packed::store(bytes(), digits_, round_scaled(v, places_));
    return *this;
}

std::int64_t Decimal::scaled() const { return packed::load(bytes(), digits_); }
double Decimal::value() const { return double(scaled()) / pow10(places_); }

bool is_number(Kind k) { return k != Kind::text && k != Kind::group; }

// The reference points into the Decimal's own bytes, so d must outlive it.
VarRef VarRef::of(Decimal& d) {
    return {Kind::decimal, d.bytes().data(), std::uint16_t(d.bytes().size()), std::uint8_t(d.digits()),
            std::uint8_t(d.places())};
}

namespace {
// Copied byte by byte because a record field can lie at an odd offset, where reading through a
// cast pointer would be misaligned.
template <class T>
T load_native(const std::uint8_t* p) {
    T v;
    std::memcpy(&v, p, sizeof v);
    return v;
}
template <class T>
void store_native(std::uint8_t* p, T v) {
    std::memcpy(p, &v, sizeof v);
}
}  // namespace

std::string VarRef::text() const {
    switch (kind) {
        case Kind::text:
        case Kind::group: return std::string(reinterpret_cast<const char*>(data), size);
        case Kind::decimal:
            // Shows all declared places: 250 at two places is "2.50". Texts and groups, by
            // contrast, come back at full size with their trailing blanks.
            return number_text(double(packed::load({data, size}, digits)) / pow10(places), places);
        default: return number_text(number());
    }
}

double VarRef::number() const {
    switch (kind) {
        case Kind::byte: return *data;
        case Kind::short_: return load_native<SHORT>(data);
        case Kind::long_: return load_native<LONG>(data);
        case Kind::real: return load_native<REAL>(data);
        case Kind::decimal: return double(packed::load({data, size}, digits)) / pow10(places);
        case Kind::text:
        case Kind::group: break;
    }
    return text_number(std::string_view(reinterpret_cast<const char*>(data), size));
}

void VarRef::assign(std::string_view s) {
    // A numeric target takes the leading number of the text, so "12abc" stores 12.
    if (is_number(kind)) return assign(text_number(s));
    TextRef(data, size).assign(s);
}

void VarRef::assign(double v) {
    switch (kind) {
        case Kind::byte: *data = number_as<BYTE>(v); break;
        case Kind::short_: store_native(data, number_as<SHORT>(v)); break;
        case Kind::long_: store_native(data, number_as<LONG>(v)); break;
        case Kind::real: store_native(data, v); break;
        case Kind::decimal: packed::store({data, size}, digits, round_scaled(v, places)); break;
        case Kind::text:
        case Kind::group: TextRef(data, size).assign(number_text(v)); break;
    }
}

void VarRef::assign(const VarRef& from) {
    if (is_number(from.kind) && is_number(kind)) return assign(from.number());
    // Going through text keeps a decimal's places: 2.50 arrives in a text as "2.50", where
    // assign(double) would write "2.5". text() returns a copy, so source and target may overlap.
    assign(std::string_view(from.text()));
}

void VarRef::clear() {
    // All bits zero is the value 0 in every numeric kind, packed decimals included.
    if (is_number(kind))
        std::memset(data, 0, size);
    else
        std::memset(data, ' ', size);
}

std::strong_ordering compare(const VarRef& a, const VarRef& b) {
    // One number is enough to compare as numbers: the text "10" is greater than 9, and "abc"
    // equals 0.
    if (is_number(a.kind) || is_number(b.kind)) {
        const double x = a.number(), y = b.number();
        if (x < y) return std::strong_ordering::less;
        if (x > y) return std::strong_ordering::greater;
        return std::strong_ordering::equal;
    }
    return compare_text(a.text(), b.text());
}

// Only a view of the layout is kept, so the table must outlive the record.
Record::Record(std::size_t size, std::span<const FieldDef> layout) : bytes_(size, 0), layout_(layout) {
    clear();
}

VarRef Record::field(std::size_t index) {
    const FieldDef& f = layout_[index];
    // A field is cut to the buffer: in a record of 10 bytes, a text at offset 8 with size 4 gets 2
    // bytes, and one that starts past the end gets none. The index itself is not checked.
    const std::size_t end = std::min<std::size_t>(f.offset + f.size, bytes_.size());
    const std::size_t start = std::min<std::size_t>(f.offset, end);
    return {f.kind, bytes_.data() + start, std::uint16_t(end - start), f.digits, f.places};
}

std::optional<std::size_t> Record::find(std::string_view name) const {
    for (std::size_t i = 0; i < layout_.size(); ++i)
        if (layout_[i].name == name) return i;
    return std::nullopt;
}

// The kind is ignored, so the field's raw bytes are seen as text.
TextRef Record::text(std::size_t index) {
    const VarRef v = field(index);
    return {v.data, v.size};
}

void Record::clear() {
    // Groups are skipped below, since blanking one could overwrite numbers already set to zero.
    // Bytes that belong to no field stay 0.
    std::fill(bytes_.begin(), bytes_.end(), std::uint8_t(0));
    for (std::size_t i = 0; i < layout_.size(); ++i)
        if (layout_[i].kind != Kind::group) field(i).clear();
}

void Record::clear(std::size_t index) {
    const FieldDef& g = layout_[index];
    field(index).clear();
    if (g.kind != Kind::group) return;
    // A group blanks as a text; the numbers inside it then go to zero.
    for (std::size_t i = 0; i < layout_.size(); ++i) {
        const FieldDef& f = layout_[i];
        // Only numbers wholly inside the group are cleared: for a group at offset 4 with size 6, a
        // two-byte number at 8 is, one at 9 is not.
        if (is_number(f.kind) && f.offset >= g.offset && f.offset + f.size <= g.offset + g.size) field(i).clear();
    }
}

}  // namespace rt
