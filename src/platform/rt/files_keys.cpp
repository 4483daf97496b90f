// Keys of data files. A key's order is worked out from the records (by its fields, then by record
// number, so equal keys keep record order); its key file beside the data file holds that order as
// record numbers behind a short header. OPEN compares each key file with the order the records
// give: a missing key file is 46 KEY FILE MUST BE REBUILT, one that differs 56 KEY AND FILE
// MISMATCH; BUILD writes them anew. Every change of a record rewrites the key files.
//
// Key file: "KVKEY", 1Ah, 01h, 0; word record length; word number of parts; dword number of
// entries; per part: word offset, word size, byte kind, byte descending; then the record numbers,
// dword each, in key order.

#include <algorithm>
#include <array>
#include <numeric>

#include "platform/rt/errors.h"
#include "platform/rt/files.h"
#include "platform/rt/runtime.h"

namespace rt {

namespace {
constexpr std::array<std::uint8_t, 8> kKeySignature{'K', 'V', 'K', 'E', 'Y', 0x1A, 0x01, 0};

void put_le(std::vector<std::uint8_t>& b, std::uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) b.push_back(std::uint8_t(v >> (8 * i)));
}
}  // namespace

std::optional<std::size_t> DataFile::key_index(std::string_view key) const {
    for (std::size_t k = 0; k < decl_.keys.size(); ++k)
        if (equal_text(decl_.keys[k].name, key)) return k;
    return std::nullopt;
}

std::strong_ordering DataFile::compare_key(std::size_t k, std::span<const std::uint8_t> a,
                                           std::span<const std::uint8_t> b) const {
    for (const auto& part : decl_.keys[k].parts) {
        const auto i = record_.find(part.field);
        if (!i) continue;
        const FieldDef& f = record_.layout()[*i];
        auto view = [&](std::span<const std::uint8_t> rec) {
            return VarRef{f.kind, const_cast<std::uint8_t*>(rec.data()) + f.offset, f.size, f.digits, f.places};
        };
        auto c = compare(view(a), view(b));
        if (part.descending) c = 0 <=> c;
        if (c != 0) return c;
    }
    return std::strong_ordering::equal;
}

std::vector<std::int32_t> DataFile::key_order(std::size_t k) const {
    std::vector<std::int32_t> order;
    for (std::size_t i = 0; i < slots_.size(); ++i)
        if (slots_[i].status == datafile::kLive) order.push_back(std::int32_t(i + 1));
    std::stable_sort(order.begin(), order.end(), [&](std::int32_t x, std::int32_t y) {
        return compare_key(k, slots_[std::size_t(x - 1)].data, slots_[std::size_t(y - 1)].data) < 0;
    });
    return order;
}

std::vector<std::uint8_t> DataFile::key_image(std::size_t k) const {
    const auto order = key_order(k);
    const auto& parts = decl_.keys[k].parts;
    std::vector<std::uint8_t> b(kKeySignature.begin(), kKeySignature.end());
    put_le(b, decl_.record_size, 2);
    put_le(b, std::uint32_t(parts.size()), 2);
    put_le(b, std::uint32_t(order.size()), 4);
    for (const auto& part : parts) {
        const auto i = record_.find(part.field);
        const FieldDef f = i ? record_.layout()[*i] : FieldDef{};
        put_le(b, f.offset, 2);
        put_le(b, f.size, 2);
        put_le(b, std::uint32_t(f.kind), 1);
        put_le(b, part.descending ? 1 : 0, 1);
    }
    for (const auto n : order) put_le(b, std::uint32_t(n), 4);
    return b;
}

int DataFile::check_keys() {
    auto& io = files_.io();
    int result = err::none;
    for (std::size_t k = 0; k < decl_.keys.size(); ++k) {
        if (!key_handles_[k]) {
            result = err::key_must_be_rebuilt;
            continue;
        }
        std::uint32_t size = 0;
        if (io.size(*key_handles_[k], size) || io.seek(*key_handles_[k], 0)) return err::key_file_mismatch;
        std::vector<std::uint8_t> stored(size);
        std::size_t got = 0;
        io.read(*key_handles_[k], stored, got);
        if (got != size || stored != key_image(k)) {
            if (result == err::none) result = err::key_file_mismatch;
        }
    }
    return result;
}

int DataFile::write_keys() {
    auto& io = files_.io();
    for (std::size_t k = 0; k < decl_.keys.size(); ++k) {
        if (!key_handles_[k]) continue;  // stays missing until BUILD
        const auto h = *key_handles_[k];
        if (const auto e = io.seek(h, 0)) return e;
        if (const auto e = io.write(h, key_image(k))) return e;
        if (const auto e = io.truncate(h)) return e;
        if (const auto e = io.commit(h)) return e;
    }
    return err::none;
}

bool DataFile::duplicate(std::span<const std::uint8_t> data, std::int32_t except) const {
    for (std::size_t k = 0; k < decl_.keys.size(); ++k) {
        if (!decl_.keys[k].unique) continue;
        for (std::size_t i = 0; i < slots_.size(); ++i) {
            if (std::int32_t(i + 1) == except || slots_[i].status != datafile::kLive) continue;
            if (compare_key(k, data, slots_[i].data) == 0) return true;
        }
    }
    return false;
}

}  // namespace rt
