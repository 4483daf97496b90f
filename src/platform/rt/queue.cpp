/*
 * Holds records of one layout in queue order and exchanges them whole with a single entry buffer.
 * The current entry is remembered by its id, not its position, so it stays current while
 * insertions or a sort move it about. Rewriting and deleting search for that id again, so a
 * successful lookup or addition has to come first. Ordinary failures go to the run time's error
 * code, whereas an unknown key name throws.
 */
#include "platform/rt/queue.h"

#include <algorithm>
#include <stdexcept>

#include "platform/rt/errors.h"
#include "platform/rt/runtime.h"

namespace rt {

Queue::Queue(Runtime& rt, std::size_t entry_size, std::span<const FieldDef> layout)
    : rt_(rt), buffer_(entry_size, layout) {}

VarRef Queue::field(std::string_view name) {
    const auto i = buffer_.find(name);
    return i ? buffer_.field(*i) : VarRef{};
}

void Queue::set_error(int code) { rt_.set_errorcode(std::int16_t(code)); }

const FieldDef* Queue::key_field(std::string_view key) const {
    const auto i = buffer_.find(key);
    if (!i) throw std::invalid_argument("no queue field " + std::string(key));
    return &buffer_.layout()[*i];
}

std::strong_ordering Queue::compare(const FieldDef& f, std::span<const std::uint8_t> a,
                                    std::span<const std::uint8_t> b) const {
    auto view = [&](std::span<const std::uint8_t> e) {
        return VarRef{f.kind, const_cast<std::uint8_t*>(e.data()) + f.offset, f.size, f.digits, f.places};
    };
    return rt::compare(view(a), view(b));
}

void Queue::insert_at(std::size_t index) {
    // A full queue is left as it was, and so is the current entry.
    if (entries_.size() >= capacity_) return set_error(err::insufficient_memory);
    const auto b = buffer_.bytes();
    entries_.insert(entries_.begin() + std::ptrdiff_t(index), Entry{next_id_, {b.begin(), b.end()}});
    last_ = next_id_++;
    set_error(err::none);
}

void Queue::add() { insert_at(entries_.size()); }

void Queue::add(std::int32_t position) {
    // Positions below 1 mean the front. With 3 entries, position 2 gives index 1 and position 9 is
    // cut to index 3, the end.
    const auto at = position < 1 ? 0 : std::min<std::size_t>(std::size_t(position - 1), entries_.size());
    insert_at(at);
}

void Queue::add_by(std::string_view key) {
    const FieldDef& f = *key_field(key);
    const auto b = buffer_.bytes();
    // The search is binary, so the entries must already be in the order of this key. With keys 10,
    // 20, 20, 30 and 20 in the buffer it stops at index 3, behind both equals.
    const auto it = std::upper_bound(entries_.begin(), entries_.end(), 0, [&](int, const Entry& e) {
        return compare(f, b, e.bytes) < 0;
    });
    insert_at(std::size_t(it - entries_.begin()));
}

void Queue::get(std::int32_t position) {
    if (position < 1 || std::size_t(position) > entries_.size()) return set_error(err::entry_not_found);
    const Entry& e = entries_[std::size_t(position - 1)];
    std::copy(e.bytes.begin(), e.bytes.end(), buffer_.bytes().begin());
    last_ = e.id;
    set_error(err::none);
}

void Queue::get_by(std::string_view key) {
    const FieldDef& f = *key_field(key);
    const auto b = buffer_.bytes();
    for (std::size_t i = 0; i < entries_.size(); ++i)
        if (compare(f, b, entries_[i].bytes) == 0) return get(std::int32_t(i + 1));
    // A miss leaves the buffer and the current entry unchanged.
    set_error(err::entry_not_found);
}

std::int32_t Queue::pointer() const {
    for (std::size_t i = 0; i < entries_.size(); ++i)
        if (entries_[i].id == last_) return std::int32_t(i + 1);
    return 0;
}

void Queue::put() {
    const auto p = pointer();
    if (p == 0) return set_error(err::entry_not_found);
    const auto b = buffer_.bytes();
    entries_[std::size_t(p - 1)].bytes.assign(b.begin(), b.end());
    set_error(err::none);
}

void Queue::erase() {
    const auto p = pointer();
    if (p == 0) return set_error(err::entry_not_found);
    entries_.erase(entries_.begin() + (p - 1));
    // Ids start at 1, so 0 matches no entry and a put() straight after this gives entry_not_found.
    last_ = 0;
    set_error(err::none);
}

void Queue::sort(std::string_view key) {
    const FieldDef& f = *key_field(key);
    // Ids travel with their entries, so pointer() gives the current entry's new position
    // afterwards.
    std::stable_sort(entries_.begin(), entries_.end(),
                     [&](const Entry& a, const Entry& b) { return compare(f, a.bytes, b.bytes) < 0; });
    set_error(err::none);
}

void Queue::free() {
    entries_.clear();
    last_ = 0;
    set_error(err::none);
}

}  // namespace rt
