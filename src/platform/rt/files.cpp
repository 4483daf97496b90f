// Data files in the run time's format (docs/datafiles.md): a 32-byte header with the signature and
// the record length, then one slot per record: a status byte, the record's bytes, their CRC-32.
// The header is written once, with the first record; the record count follows from the file size.
// A write cut short leaves the torn tail of an ADD, which OPEN cuts off, or a slot that the
// rollback file beside the data file puts back (files_rollback.cpp); anything else that does not
// fit is refused rather than read wrong.

#include "platform/rt/files.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cstring>

#include "platform/rt/errors.h"
#include "platform/rt/runtime.h"

namespace rt {

namespace {
constexpr std::array<std::uint8_t, 8> kSignature{'K', 'V', 'D', 'A', 'T', 'A', 0x1A, 0x01};
constexpr std::uint16_t kOffRecordSize = 8;
constexpr std::uint16_t kOffHeaderSize = 10;
constexpr std::uint16_t kOffSlotSize = 12;
}  // namespace

std::uint32_t datafile::crc32(std::span<const std::uint8_t> bytes) {
    std::uint32_t c = 0xFFFFFFFFu;
    for (const auto b : bytes) {
        c ^= b;
        for (int k = 0; k < 8; ++k) c = (c >> 1) ^ (0xEDB88320u & (0u - (c & 1u)));
    }
    return ~c;
}

// --- Files ---------------------------------------------------------------------------------------

Files::Files(Runtime& rt) : rt_(rt), io_(rt.machine()) {}

Files::~Files() {
    close_all();
    for (Closable* c : users_) c->detached_ = true;
}

void Files::leave(Closable* c) {
    std::erase(users_, c);
    withdraw(c);
}

void Files::enroll(Closable* c) {
    if (std::find(open_.begin(), open_.end(), c) == open_.end()) open_.push_back(c);
}

void Files::withdraw(Closable* c) { std::erase(open_, c); }

void Files::close_all() {
    // Closing withdraws each from the list.
    while (!open_.empty()) {
        Closable* c = open_.back();
        c->close_for_exit();
        withdraw(c);
    }
}

// --- DataFile ------------------------------------------------------------------------------------

DataFile::DataFile(Files& files, FileDecl decl)
    : files_(files), decl_(std::move(decl)), record_(decl_.record_size, decl_.layout) {
    files_.join(this);
}

DataFile::~DataFile() {
    if (detached()) return;
    release();
    files_.leave(this);
}

VarRef DataFile::field(std::string_view name) {
    const auto i = record_.find(name);
    return i ? record_.field(*i) : VarRef{};
}

void DataFile::set_error(int code) { files_.runtime().set_errorcode(std::int16_t(code)); }

std::string DataFile::sibling(std::string_view ext) const {
    std::string base = decl_.name;
    const auto sep = base.find_last_of("\\/:");
    const auto dot = base.rfind('.');
    if (dot != std::string::npos && (sep == std::string::npos || dot > sep)) base.resize(dot);
    return base + "." + std::string(ext);
}

std::string DataFile::key_file_name(std::size_t k) const {
    const char digits[] = {'K', char('0' + (k + 1) / 10 % 10), char('0' + (k + 1) % 10), 0};
    return sibling(digits);
}

std::vector<std::uint8_t> DataFile::header() const {
    std::vector<std::uint8_t> h(datafile::kHeaderSize, 0);
    std::copy(kSignature.begin(), kSignature.end(), h.begin());
    datafile::put_le(h, kOffRecordSize, decl_.record_size, 2);
    datafile::put_le(h, kOffHeaderSize, datafile::kHeaderSize, 2);
    datafile::put_le(h, kOffSlotSize, std::uint32_t(slot_size()), 2);
    return h;
}

std::vector<std::uint8_t> DataFile::slot_bytes(std::uint8_t status, std::span<const std::uint8_t> data) const {
    std::vector<std::uint8_t> s;
    s.reserve(slot_size());
    s.push_back(status);
    s.insert(s.end(), data.begin(), data.end());
    const std::uint32_t crc = datafile::crc32(data);
    for (int i = 0; i < 4; ++i) s.push_back(std::uint8_t(crc >> (8 * i)));
    return s;
}

int DataFile::open_shared(const std::string& name, std::uint16_t& handle) {
    auto& io = files_.io();
    auto& m = files_.runtime().machine();
    const auto until = m.clock().now() + std::chrono::seconds(files_.file_wait());
    for (;;) {
        const auto e = io.open(name, DosIo::kReadWriteDenyWrite, handle);
        const bool locked = e == err::sharing_violation || e == err::lock_violation;
        if (!locked || m.clock().now() >= until) return e;
        m.sleep(std::min<pc::Micros>(std::chrono::seconds(1), until - m.clock().now()));
    }
}

int DataFile::check_shape(std::span<const std::uint8_t> bytes, std::uint32_t& whole_end) const {
    const auto size = std::uint32_t(bytes.size());
    whole_end = 0;
    if (size < datafile::kHeaderSize) {
        // The first ADD of a file of zero bytes writes the header and the slot at once.
        const auto h = header();
        return std::equal(bytes.begin(), bytes.end(), h.begin()) ? 0 : err::invalid_data_file;
    }
    if (!std::equal(kSignature.begin(), kSignature.end(), bytes.begin())) return err::invalid_data_file;
    if (datafile::get_le(bytes, kOffHeaderSize, 2) != datafile::kHeaderSize) return err::invalid_data_file;
    if (datafile::get_le(bytes, kOffRecordSize, 2) != decl_.record_size ||
        datafile::get_le(bytes, kOffSlotSize, 2) != slot_size())
        return err::invalid_record_declaration;
    const auto torn = std::uint32_t((size - datafile::kHeaderSize) % slot_size());
    whole_end = size - torn;
    if (torn != 0 && bytes[whole_end] != datafile::kLive) return err::invalid_data_file;
    return 0;
}

int DataFile::load(Rollback& rb) {
    auto& io = files_.io();
    std::uint32_t size = 0;
    if (const auto e = io.size(*handle_, size)) return e;
    std::vector<std::uint8_t> bytes(size);
    std::size_t got = 0;
    if (const auto e = io.seek(*handle_, 0)) return e;
    if (const auto e = io.read(*handle_, bytes, got)) return e;
    if (got != size) return err::invalid_data_file;
    std::uint32_t whole_end = 0;
    if (const int e = check_shape(bytes, whole_end)) return e;
    if (const int e = read_rollback(rb)) return e;
    if (rb.state == Rollback::State::foreign) return err::invalid_data_file;

    // A slot that the rollback file covers holds, byte for byte, what it was or what was being
    // written; only then is it this file's, and it goes back unless the write got through whole.
    const bool covers = rb.state == Rollback::State::ours && rb.number != 0;
    bool undo = false;
    if (covers) {
        const std::size_t slots =
            whole_end < datafile::kHeaderSize ? 0 : (whole_end - datafile::kHeaderSize) / slot_size();
        if (rb.number < 1 || std::size_t(rb.number) > slots) return err::invalid_data_file;
        const std::uint32_t at = slot_offset(rb.number);
        const auto slot = std::span<const std::uint8_t>(bytes).subspan(at, slot_size());
        for (std::size_t i = 0; i < slot.size(); ++i)
            if (slot[i] != rb.before[i] && slot[i] != rb.after[i]) return err::invalid_data_file;
        undo = !std::equal(slot.begin(), slot.end(), rb.after.begin());
        if (undo) std::copy(rb.before.begin(), rb.before.end(), bytes.begin() + at);
    }

    slots_.clear();
    for (std::size_t at = datafile::kHeaderSize; at < whole_end; at += slot_size()) {
        Slot s;
        s.status = bytes[at];
        s.data.assign(bytes.begin() + std::ptrdiff_t(at + 1),
                      bytes.begin() + std::ptrdiff_t(at + 1 + decl_.record_size));
        const std::uint32_t crc = datafile::get_le(bytes, at + 1 + decl_.record_size, 4);
        if (s.status != datafile::kLive && s.status != datafile::kDeleted) return err::invalid_data_file;
        if (crc != datafile::crc32(s.data)) return err::invalid_data_file;
        slots_.push_back(std::move(s));
    }

    // The file checks: now mend it. The slot goes back first, then the torn tail goes.
    if (undo) {
        if (const auto e = io.seek(*handle_, slot_offset(rb.number))) return e;
        if (const auto e = io.write(*handle_, rb.before)) return e;
    }
    if (whole_end != size) {
        if (const auto e = io.seek(*handle_, whole_end)) return e;
        if (const auto e = io.truncate(*handle_)) return e;
    }
    if (undo || whole_end != size) {
        if (const auto e = commit_data()) return e;
    }
    has_header_ = whole_end != 0;
    return 0;
}

void DataFile::release() {
    auto& io = files_.io();
    if (handle_) io.close(*handle_);
    for (const auto h : key_handles_)
        if (h) io.close(*h);
    handle_.reset();
    key_handles_.clear();
    slots_.clear();
    order_.clear();
    next_ = 0;
    current_ = 0;
    has_header_ = false;
}

void DataFile::open() {
    if (is_open()) return set_error(err::file_already_open);
    std::uint16_t h = 0;
    if (const int e = open_shared(decl_.name, h)) return set_error(e);
    handle_ = h;
    Rollback rb;
    if (const int e = load(rb)) {
        release();
        return set_error(e);
    }
    // Key files are held like the data file; one that is missing is made when the keys are built.
    key_handles_.assign(decl_.keys.size(), std::nullopt);
    for (std::size_t k = 0; k < decl_.keys.size(); ++k) {
        std::uint16_t kh = 0;
        const int e = open_shared(key_file_name(k), kh);
        if (e == err::file_not_found) continue;
        if (e) {
            release();
            return set_error(e);
        }
        key_handles_[k] = kh;
    }
    // An operation cut short may have left its key files half written; they follow the records.
    if (rb.state != Rollback::State::none) {
        int e = rb.state == Rollback::State::ours ? write_keys() : 0;
        if (!e) e = remove_rollback();
        if (e) {
            release();
            return set_error(e);
        }
    }
    files_.enroll(this);
    set_error(check_keys());
}

void DataFile::close() {
    release();
    files_.withdraw(this);
    set_error(err::none);
}

void DataFile::create() {
    if (is_open()) return set_error(err::file_already_open);
    auto& io = files_.io();
    // Held from the start like an open file, and emptied only once a rollback file of the old
    // records can no longer be taken for one of the new.
    std::uint16_t h = 0;
    auto e = io.open(decl_.name, DosIo::kReadWriteDenyWrite, h);
    if (e == err::file_not_found) e = io.create(decl_.name, h);
    if (e) return set_error(e);
    Rollback rb;
    e = std::uint16_t(read_rollback(rb));
    if (!e && rb.state != Rollback::State::none && rb.state != Rollback::State::foreign)
        e = std::uint16_t(write_rollback(0, {}, {}));
    if (!e) e = io.truncate(h);
    if (!e) e = io.write(h, header());
    if (!e) e = io.commit(h);
    io.close(h);
    if (e) return set_error(e);
    for (std::size_t k = 0; k < decl_.keys.size(); ++k) {
        if (const auto ke = io.create(key_file_name(k), h)) return set_error(ke);
        io.close(h);
    }
    open();
    if (!is_open()) return;
    set_error(write_keys());
}

void DataFile::build() {
    if (!is_open()) {
        open();
        if (!is_open()) return;
    }
    // Key files that did not exist are made now.
    auto& io = files_.io();
    for (std::size_t k = 0; k < decl_.keys.size(); ++k) {
        if (key_handles_[k]) continue;
        std::uint16_t h = 0;
        if (const auto e = io.create(key_file_name(k), h)) return set_error(e);
        io.close(h);
        if (const int e = open_shared(key_file_name(k), h)) return set_error(e);
        key_handles_[k] = h;
    }
    set_error(write_keys());
}

std::int32_t DataFile::records() const {
    if (!is_open()) {
        files_.runtime().set_errorcode(err::file_not_open);
        return 0;
    }
    return std::int32_t(std::count_if(slots_.begin(), slots_.end(),
                                      [](const Slot& s) { return s.status == datafile::kLive; }));
}

void DataFile::get(std::int32_t number) {
    if (!is_open()) return set_error(err::file_not_open);
    if (number < 1 || std::size_t(number) > slots_.size() || slots_[std::size_t(number - 1)].status != datafile::kLive)
        return set_error(err::record_not_found);
    // Read from the disk, and take it only when it checks.
    auto& io = files_.io();
    std::vector<std::uint8_t> s(slot_size());
    std::size_t got = 0;
    if (const auto e = io.seek(*handle_, slot_offset(number))) return set_error(e);
    if (const auto e = io.read(*handle_, s, got)) return set_error(e);
    if (got != s.size() || s[0] != datafile::kLive) return set_error(err::invalid_data_file);
    const auto data = std::span<const std::uint8_t>(s).subspan(1, decl_.record_size);
    if (datafile::get_le(s, 1 + std::size_t(decl_.record_size), 4) != datafile::crc32(data))
        return set_error(err::invalid_data_file);
    std::copy(data.begin(), data.end(), record_.bytes().begin());
    current_ = number;
    set_error(err::none);
}

// ADD, PUT and DELETE return once DOS has committed what they wrote. PUT and DELETE write over a
// slot, so its old and new images go to the rollback file first; for a keyed file an ADD has one
// too, so that OPEN writes key files again that a cut left half written.
void DataFile::add() {
    if (!is_open()) return set_error(err::file_not_open);
    const auto data = record_.bytes();
    if (duplicate(data, 0)) return set_error(err::duplicate_key);
    auto& io = files_.io();
    const bool keyed = !decl_.keys.empty();
    if (keyed) {
        if (const int e = write_rollback(0, {}, {})) return set_error(e);
    }
    // The first record of a file of zero bytes goes out with the header, in the same write.
    std::vector<std::uint8_t> out = has_header_ ? std::vector<std::uint8_t>{} : header();
    const auto slot = slot_bytes(datafile::kLive, data);
    out.insert(out.end(), slot.begin(), slot.end());
    const auto number = std::int32_t(slots_.size() + 1);
    if (const auto e = io.seek(*handle_, has_header_ ? slot_offset(number) : 0)) return set_error(e);
    if (const auto e = io.write(*handle_, out)) return set_error(e);
    if (const auto e = commit_data()) return set_error(e);
    has_header_ = true;
    slots_.push_back({datafile::kLive, {data.begin(), data.end()}});
    current_ = number;
    if (const int e = write_keys()) return set_error(e);
    // Once all is committed the rollback file has served; if it cannot go, OPEN finds it done.
    if (keyed) remove_rollback();
    set_error(err::none);
}

void DataFile::put() {
    if (!is_open()) return set_error(err::file_not_open);
    if (current_ == 0) return set_error(err::record_not_available);
    const auto data = record_.bytes();
    if (duplicate(data, current_)) return set_error(err::duplicate_key);
    Slot& s = slots_[std::size_t(current_ - 1)];
    const auto before = slot_bytes(s.status, s.data);
    const auto after = slot_bytes(s.status, data);
    if (const int e = write_rollback(current_, before, after)) return set_error(e);
    // The status byte stays as it is: only the record and its CRC are written.
    auto& io = files_.io();
    if (const auto e = io.seek(*handle_, slot_offset(current_) + 1)) return set_error(e);
    if (const auto e = io.write(*handle_, std::span<const std::uint8_t>(after).subspan(1))) return set_error(e);
    if (const auto e = commit_data()) return set_error(e);
    s.data.assign(data.begin(), data.end());
    if (const int e = write_keys()) return set_error(e);
    remove_rollback();
    set_error(err::none);
}

void DataFile::erase() {
    if (!is_open()) return set_error(err::file_not_open);
    if (current_ == 0) return set_error(err::record_not_available);
    Slot& s = slots_[std::size_t(current_ - 1)];
    const auto before = slot_bytes(s.status, s.data);
    const auto after = slot_bytes(datafile::kDeleted, s.data);
    if (const int e = write_rollback(current_, before, after)) return set_error(e);
    auto& io = files_.io();
    if (const auto e = io.seek(*handle_, slot_offset(current_))) return set_error(e);
    if (const auto e = io.write(*handle_, std::span<const std::uint8_t>(after).first(1))) return set_error(e);
    if (const auto e = commit_data()) return set_error(e);
    s.status = datafile::kDeleted;
    current_ = 0;
    if (const int e = write_keys()) return set_error(e);
    remove_rollback();
    set_error(err::none);
}

void DataFile::set() {
    if (!is_open()) return set_error(err::file_not_open);
    order_.clear();
    for (std::size_t i = 0; i < slots_.size(); ++i)
        if (slots_[i].status == datafile::kLive) order_.push_back(std::int32_t(i + 1));
    next_ = 0;
    set_error(err::none);
}

void DataFile::set(std::string_view key) {
    if (!is_open()) return set_error(err::file_not_open);
    const auto k = key_index(key);
    if (!k) return set_error(err::invalid_data);
    order_ = key_order(*k);
    next_ = 0;
    set_error(err::none);
}

void DataFile::next() {
    if (!is_open()) return set_error(err::file_not_open);
    // Records deleted since SET are passed over.
    while (next_ < order_.size()) {
        const auto n = order_[next_++];
        if (slots_[std::size_t(n - 1)].status != datafile::kLive) continue;
        get(n);
        return;
    }
    set_error(err::record_not_available);
}

}  // namespace rt
