// The rollback file beside a data file (COLOR.DAT: COLOR.$RB). Before PUT or DELETE writes over a
// slot, the slot as it was and as it will be go here and are committed; the file is deleted once
// the data file and its key files are committed. OPEN that finds one undoes a write cut short
// (docs/datafiles.md has what it does with each kind of leftover).
//
//   0       8   "KVUNDO", 1Ah, 01h
//   8       12  the data file's name, upper case, zero-padded
//   20      2   record length
//   22      2   slot length
//   24      4   the record number of the slot, 0 for none (an ADD or CREATE of a keyed file)
//   28      4   zero
//   32      n   the slot as it was (n: the slot length, 0 for none)
//   32+n    n   the slot as it is written
//   32+2n   4   CRC-32 of the bytes before it

#include <algorithm>
#include <array>

#include "platform/rt/errors.h"
#include "platform/rt/files.h"
#include "platform/rt/functions.h"

namespace rt {

namespace {
constexpr std::array<std::uint8_t, 8> kSignature{'K', 'V', 'U', 'N', 'D', 'O', 0x1A, 0x01};
constexpr std::size_t kOffName = 8, kNameSize = 12;
constexpr std::size_t kOffRecordSize = 20, kOffSlotSize = 22, kOffNumber = 24;
constexpr std::size_t kCrcSize = 4;

// The data file's own name, as the rollback file records it.
std::array<std::uint8_t, kNameSize> own_name(const std::string& declared) {
    const auto sep = declared.find_last_of("\\/:");
    const std::string name = upper(sep == std::string::npos ? declared : declared.substr(sep + 1));
    std::array<std::uint8_t, kNameSize> out{};
    std::copy_n(name.begin(), std::min(name.size(), kNameSize), out.begin());
    return out;
}
}  // namespace

int DataFile::write_rollback(std::int32_t number, std::span<const std::uint8_t> before,
                             std::span<const std::uint8_t> after) {
    const std::size_t n = before.size();
    std::vector<std::uint8_t> b(datafile::kRollbackHeader + 2 * n + kCrcSize, 0);
    std::copy(kSignature.begin(), kSignature.end(), b.begin());
    const auto name = own_name(decl_.name);
    std::copy(name.begin(), name.end(), b.begin() + kOffName);
    datafile::put_le(b, kOffRecordSize, decl_.record_size, 2);
    datafile::put_le(b, kOffSlotSize, std::uint32_t(slot_size()), 2);
    datafile::put_le(b, kOffNumber, std::uint32_t(number), 4);
    std::copy(before.begin(), before.end(), b.begin() + datafile::kRollbackHeader);
    std::copy(after.begin(), after.end(), b.begin() + std::ptrdiff_t(datafile::kRollbackHeader + n));
    const auto body = std::span<const std::uint8_t>(b).first(b.size() - kCrcSize);
    datafile::put_le(b, body.size(), datafile::crc32(body), 4);

    auto& io = files_.io();
    std::uint16_t h = 0;
    if (const auto e = io.create(rollback_file_name(), h)) return e;
    std::uint16_t e = io.write(h, b);
    if (!e) e = io.commit(h);
    io.close(h);
    if (e) io.remove(rollback_file_name());
    return e;
}

int DataFile::remove_rollback() {
    const auto e = files_.io().remove(rollback_file_name());
    return e == err::file_not_found ? 0 : e;
}

int DataFile::read_rollback(Rollback& rb) {
    using State = Rollback::State;
    rb = {};
    auto& io = files_.io();
    std::uint16_t h = 0;
    if (const auto e = io.open(rollback_file_name(), DosIo::kReadOnly, h))
        return e == err::file_not_found ? 0 : e;
    std::uint32_t size = 0;
    std::vector<std::uint8_t> b;
    std::size_t got = 0;
    std::uint16_t e = io.size(h, size);
    if (!e) e = io.seek(h, 0);
    if (!e) {
        b.resize(size);
        e = io.read(h, b, got);
    }
    io.close(h);
    if (e) return e;
    if (got != size) return err::access_denied;

    // A write of it cut short: the data file was not touched yet.
    const std::size_t sig = std::min(b.size(), kSignature.size());
    if (!std::equal(b.begin(), b.begin() + std::ptrdiff_t(sig), kSignature.begin())) {
        rb.state = State::foreign;
        return 0;
    }
    rb.state = State::torn;
    if (b.size() < datafile::kRollbackHeader) return 0;
    const auto number = std::int32_t(datafile::get_le(b, kOffNumber, 4));
    const std::size_t n = number == 0 ? 0 : datafile::get_le(b, kOffSlotSize, 2);
    const std::size_t whole = datafile::kRollbackHeader + 2 * n + kCrcSize;
    if (b.size() < whole) return 0;
    const auto body = std::span<const std::uint8_t>(b).first(whole - kCrcSize);
    if (datafile::get_le(b, body.size(), 4) != datafile::crc32(body)) return 0;

    // Whole: it must be this file's.
    rb.state = State::foreign;
    const auto name = own_name(decl_.name);
    if (b.size() != whole || !std::equal(name.begin(), name.end(), b.begin() + kOffName) ||
        datafile::get_le(b, kOffRecordSize, 2) != decl_.record_size ||
        datafile::get_le(b, kOffSlotSize, 2) != slot_size())
        return 0;
    rb.state = State::ours;
    rb.number = number;
    rb.before.assign(body.begin() + datafile::kRollbackHeader, body.begin() + std::ptrdiff_t(datafile::kRollbackHeader + n));
    rb.after.assign(body.begin() + std::ptrdiff_t(datafile::kRollbackHeader + n), body.end());
    return 0;
}

}  // namespace rt
