#pragma once
// Memory queues: entries of one record layout in memory, and one entry buffer. A lookup copies an
// entry into the buffer; adding or rewriting copies the buffer into the queue. Positions count
// from 1. Every operation leaves its error code in ERRORCODE(): 0, or 30 ENTRY NOT FOUND.

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "platform/rt/values.h"

namespace rt {

class Runtime;

class Queue {
public:
    Queue(Runtime& rt, std::size_t entry_size, std::span<const FieldDef> layout);

    Record& buffer() { return buffer_; }
    const Record& buffer() const { return buffer_; }
    VarRef field(std::string_view name);
    void clear() { buffer_.clear(); }  // CLEAR of the buffer

    // ADD: append; at a position (1 inserts ahead of all entries; past the end appends); or in the
    // order of a key field or group, behind the entries with an equal key.
    void add();
    void add(std::int32_t position);
    void add_by(std::string_view key);
    // GET: by position, or the first entry in queue order whose key equals the buffer's.
    void get(std::int32_t position);
    void get_by(std::string_view key);
    // PUT and DELETE act on the entry last read; after DELETE the later entries move up one.
    void put();
    void erase();
    // SORT by a field or a group; entries with equal keys keep their order.
    void sort(std::string_view key);
    void free();  // FREE: empty the queue

    std::int32_t records() const { return std::int32_t(entries_.size()); }
    // The position of the entry last read or added, 0 when there is none.
    std::int32_t pointer() const;

    // How many entries the queue may hold; beyond it ADD gives 8 INSUFFICIENT MEMORY.
    void set_capacity(std::size_t n) { capacity_ = n; }

private:
    struct Entry {
        std::uint64_t id;
        std::vector<std::uint8_t> bytes;
    };
    void set_error(int code);
    const FieldDef* key_field(std::string_view key) const;
    std::strong_ordering compare(const FieldDef& f, std::span<const std::uint8_t> a,
                                 std::span<const std::uint8_t> b) const;
    void insert_at(std::size_t index);

    Runtime& rt_;
    Record buffer_;
    std::vector<Entry> entries_;
    std::uint64_t next_id_ = 1;
    std::uint64_t last_ = 0;  // id of the entry last read or added
    std::size_t capacity_ = 65535;
};

}  // namespace rt
