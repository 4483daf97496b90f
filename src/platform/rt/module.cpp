// The run time's side of the extension-module interface: loading a module into a DOS memory block,
// binding calls by routine name, filling the parameter slots, and taking the result.

#include "platform/rt/module.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <stdexcept>
#include <utility>

#include "platform/rt/errors.h"
#include "platform/rt/functions.h"
#include "platform/rt/runtime.h"

namespace rt {

namespace ml = module_layout;

namespace {

constexpr std::uint16_t kTempCell = 281;  // a value argument's cell
constexpr std::size_t kMaxStringResult = 255;

// Rounds up to whole 16-byte paragraphs, the unit in which DOS hands out memory: 16 bytes give 1,
// 17 give 2, and a 281-byte cell gives 18, which is 288 bytes.
std::uint16_t paragraphs(std::size_t bytes) { return std::uint16_t((bytes + 15) / 16); }

// Conventional memory from DOS (INT 21h 48h and 49h); 0 when there is none.
std::uint16_t alloc_block(pc::Machine& m, std::size_t bytes) {
    pc::Regs r;
    r.ax.x = 0x4800;
    // A request of 0 bytes still asks for one paragraph, so a variable of size 0 gets a block and
    // a segment of its own.
    r.bx.x = std::max<std::uint16_t>(1, paragraphs(bytes));
    m.interrupt(0x21, r);
    if (r.carry() || r.ax.x == 0x4800) return 0;
    return r.ax.x;
}

void free_block(pc::Machine& m, std::uint16_t seg) {
    // Segment 0 stands for no block. Moved-from cells and a module table that never loaded
    // anything rely on this when they are destroyed.
    if (!seg) return;
    pc::Regs r;
    r.ax.x = 0x4900;
    r.es = seg;
    m.interrupt(0x21, r);
}

// A temporary cell for one call, given back when the call is over.
class Cell {
public:
    Cell(pc::Machine& m, std::size_t bytes) : m_(&m), seg_(alloc_block(m, bytes)) {
        if (!seg_) throw FatalError(err::insufficient_memory, error_text(err::insufficient_memory));
    }
    // The source is left with segment 0, so its destructor frees nothing and the block is given
    // back exactly once.
    Cell(Cell&& o) noexcept : m_(o.m_), seg_(std::exchange(o.seg_, 0)) {}
    Cell& operator=(Cell&&) = delete;
    ~Cell() { free_block(*m_, seg_); }
    pc::FarPtr ptr() const { return {seg_, 0}; }

private:
    pc::Machine* m_;
    std::uint16_t seg_;
};

// Names match in any case; compared in place, since a call looks its routine up every time.
bool same_name(std::string_view a, std::string_view b) {
    // Equal lengths are checked first, which also keeps the index valid for both views in the
    // loop.
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (upper(a[i]) != upper(b[i])) return false;
    return true;
}

// Decides whether a variable goes to the routine as a variable or only as a converted value.
// Numeric kinds must match exactly: a SHORT variable given to a LONG parameter does not match, so
// the routine gets a converted copy and what it writes there never reaches the variable. A group
// counts as a STRING.
bool kind_matches(Kind var, SlotKind slot) {
    switch (slot) {
        case SlotKind::string: return var == Kind::text || var == Kind::group;
        case SlotKind::short_: return var == Kind::short_;
        case SlotKind::long_: return var == Kind::long_;
        case SlotKind::real: return var == Kind::real;
    }
    return false;
}

SlotKind slot_kind(std::uint8_t b) {
    switch (b) {
        case 0: return SlotKind::string;
        case 1: return SlotKind::short_;
        case 2: return SlotKind::long_;
        // Every byte other than 0, 1 and 2 reads as REAL, which covers both REAL codes of the slot
        // layout. The result kind in AL goes through the same mapping.
        default: return SlotKind::real;
    }
}

// A variable's value read from the emulated memory by its kind.
VarRef view_in_memory(pc::Memory& mem, const Arg::At& a, std::vector<std::uint8_t>& scratch) {
    // The returned reference points into scratch, so scratch must outlive it and stay unchanged
    // while it is used. call() declares both in the same pass of its loop for this reason.
    scratch = mem.bytes(a.ptr, a.size);
    return VarRef{a.kind, scratch.data(), a.size};
}

// The bytes of a value converted to a slot kind; a text keeps its true length.
std::vector<std::uint8_t> encode(SlotKind kind, const std::string* text, double number) {
    std::vector<std::uint8_t> out;
    auto put = [&](const void* p, std::size_t n) {
        const auto* b = static_cast<const std::uint8_t*>(p);
        out.assign(b, b + n);
    };
    // A non-null text is the source and number is then ignored; with a null text the number is the
    // source. An argument of 7 for a LONG slot arrives as the double 7.0 and leaves as four bytes,
    // while for a STRING slot it leaves as its digits from number_text.
    switch (kind) {
        case SlotKind::string: {
            std::string s = text ? *text : number_text(number);
            // A longer text is cut to the size of the temporary cell, because call() writes all
            // these bytes into a cell of that size. The slot's length is then 281, not the length
            // of the text the caller gave.
            if (s.size() > kTempCell) s.resize(kTempCell);
            out.assign(s.begin(), s.end());
            break;
        }
        case SlotKind::short_: {
            const auto v = number_as<std::int16_t>(text ? text_number(*text) : number);
            put(&v, sizeof v);
            break;
        }
        case SlotKind::long_: {
            // A double holds every 32-bit integer exactly, so a LONG loses nothing by travelling
            // as number.
            const auto v = number_as<std::int32_t>(text ? text_number(*text) : number);
            put(&v, sizeof v);
            break;
        }
        case SlotKind::real: {
            const double v = text ? text_number(*text) : number;
            put(&v, sizeof v);
            break;
        }
    }
    return out;
}

}  // namespace

// --- ModuleCall ---------------------------------------------------------------------------------

pc::Machine& ModuleCall::machine() { return table_.machine(); }
pc::Memory& ModuleCall::mem() { return table_.machine().mem(); }

// The count comes from the record in emulated memory, not from the module's definition, as do the
// slot kinds, pointers and lengths below.
std::size_t ModuleCall::params() const {
    return table_.machine().mem().read8(pc::FarPtr{module_.segment(), module_.record(routine_)} +
                                        ml::kParamCount);
}
SlotKind ModuleCall::kind(std::size_t i) const {
    return slot_kind(table_.machine().mem().read8(module_.slot(routine_, i)));
}
// The pointer is meaningful only during a call, once call() has filled the slot. Its target may be
// a temporary cell that is freed when the call ends, so a routine must not keep it.
pc::FarPtr ModuleCall::arg(std::size_t i) const {
    return table_.machine().mem().read_far(module_.slot(routine_, i) + ml::kSlotPtr);
}
std::uint16_t ModuleCall::length(std::size_t i) const {
    return table_.machine().mem().read16(module_.slot(routine_, i) + ml::kSlotLength);
}
std::string ModuleCall::text(std::size_t i) const {
    const auto b = table_.machine().mem().bytes(arg(i), length(i));
    return {b.begin(), b.end()};
}
std::int16_t ModuleCall::short_arg(std::size_t i) const {
    return std::int16_t(table_.machine().mem().read16(arg(i)));
}
std::int32_t ModuleCall::long_arg(std::size_t i) const {
    return std::int32_t(table_.machine().mem().read32(arg(i)));
}
// The eight bytes are copied into a double instead of being read through a cast pointer, since a
// byte buffer carries no promise of a double's alignment.
double ModuleCall::real_arg(std::size_t i) const {
    const auto b = table_.machine().mem().bytes(arg(i), sizeof(double));
    double v;
    std::memcpy(&v, b.data(), sizeof v);
    return v;
}

// Only sets registers. The routine must have put the result in its own segment at this offset, and
// it must still be there when the body returns, because call() reads it only then. The length
// matters for STRING alone.
void ModuleCall::answer(SlotKind k, std::uint16_t offset, std::uint16_t len) {
    regs_.ax.set_l(std::uint8_t(k));
    regs_.bx.x = offset;
    regs_.cx.x = len;
}

void ModuleCall::service(pc::Regs& r, std::span<const std::uint16_t> pushed) {
    // The pointer is read from the header again on each request, so a change to it in emulated
    // memory takes effect. 0:0 marks a module loaded without a service pointer; any other value
    // must equal this table's own entry before the request is served.
    const pc::FarPtr entry = mem().read_far(module_.base() + ml::kServicePtr);
    if (entry == pc::FarPtr{}) throw std::logic_error(module_.file_name() + " has no service entry");
    if (entry != table_.service_entry())
        throw std::logic_error(module_.file_name() + " calls a service entry of another program");
    table_.serve(r, pushed);
}

// Uses a fresh register set, so the registers of the routine's own call, including an answer
// already given, stay as they are.
pc::FarPtr ModuleCall::data_item(std::uint8_t number) {
    pc::Regs r;
    r.ax.set_l(number);
    r.ax.set_h(1);
    service(r);
    return {r.es, r.di};
}

// --- Result --------------------------------------------------------------------------------------

std::string Result::as_text() const { return kind == SlotKind::string ? text : number_text(number); }
// Only one of text and number is filled, according to kind, so the other must be derived by
// conversion and not read directly.
double Result::as_number() const { return kind == SlotKind::string ? text_number(text) : number; }

// --- Modules -------------------------------------------------------------------------------------

Modules::Modules(Runtime& rt) : rt_(rt) {}

// Goes through the run time's machine to free the blocks, so that machine must still exist when
// the table is destroyed.
Modules::~Modules() {
    for (auto& m : modules_) free_block(machine(), m->segment());
    free_block(machine(), entry_block_);
}

pc::Machine& Modules::machine() { return rt_.machine(); }

const Module& Modules::load(ModuleDef def) {
    auto& mem = machine().mem();
    // Done at the first load only; the modules loaded later share this one entry. It stays
    // allocated until the table is destroyed, even if the rest of this load fails.
    if (!entry_block_) {
        // The service entry is a RETF byte of the run time's own; calls through it are served in C++.
        entry_block_ = alloc_block(machine(), 1);
        if (!entry_block_) throw std::runtime_error("not enough memory for the module service entry");
        service_entry_ = {entry_block_, 0};
        mem.write8(service_entry_, ml::kRetf);
    }

    // Sizes: header, records with their slots, one entry byte per routine, then the data.
    std::size_t size = ml::kRoutines;
    // Names and total size are checked before the module's block is requested, so a rejected
    // definition leaves no block behind. One routine with two parameters and 100 bytes of data
    // gives 10 + 17 + 14 = 41 for the entries, 42 for the data and 142 in all.
    for (const auto& r : def.routines) {
        if (r.name.empty() || r.name.size() > ml::kNameSize)
            throw std::invalid_argument("bad routine name '" + r.name + "' in " + def.file_name);
        size += ml::kSlots + r.params.size() * ml::kSlotSize;
    }
    const std::size_t entries = size;
    size += def.routines.size();
    const std::size_t data = size;
    size += def.data_size;
    // Offsets and the length field are 16-bit words. The sum is kept in size_t until here, so an
    // oversized module is seen before any narrowing could wrap it.
    if (size > 0xFFFF) throw std::invalid_argument(def.file_name + " is larger than a segment");

    const std::uint16_t seg = alloc_block(machine(), size);
    if (!seg) throw std::runtime_error("not enough memory to load " + def.file_name);
    const pc::FarPtr base{seg, 0};

    // DOS memory comes with old contents. Clearing it pads the names with NULs, empties the slots'
    // pointers and lengths, and starts the module's data at zero.
    mem.fill(base, size, 0);
    mem.write_string(base + ml::kSignature, "BIO");
    mem.write_far(base + ml::kServicePtr, def.service_pointer ? service_entry_ : pc::FarPtr{});
    mem.write16(base + ml::kLength, std::uint16_t(size));
    mem.write8(base + ml::kRoutineCount, std::uint8_t(def.routines.size()));
    std::vector<std::uint16_t> records;
    std::uint16_t at = ml::kRoutines;
    for (std::size_t i = 0; i < def.routines.size(); ++i) {
        const auto& rd = def.routines[i];
        // Records vary in size with their parameter count, so their offsets are remembered instead
        // of computed from an index. If the first routine has two parameters, the records start at
        // 10 and 41.
        records.push_back(at);
        const pc::FarPtr rec = base + at;
        mem.write_string(rec, upper(rd.name));
        const auto entry = std::uint16_t(entries + i);
        mem.write16(rec + ml::kEntryOffset, entry);
        mem.write8(base + entry, ml::kRetf);
        mem.write8(rec + ml::kKind, std::uint8_t(rd.kind));
        mem.write8(rec + ml::kParamCount, std::uint8_t(rd.params.size()));
        for (std::size_t p = 0; p < rd.params.size(); ++p)
            mem.write8(rec + std::uint16_t(ml::kSlots + p * ml::kSlotSize), std::uint8_t(rd.params[p]));
        at = std::uint16_t(at + ml::kSlots + rd.params.size() * ml::kSlotSize);
    }

    // def is moved from here on; use the stored module's def() instead. Each module is held by
    // pointer, so references returned by load() and pointers from find() stay valid as the table
    // grows.
    modules_.push_back(std::make_unique<Module>(std::move(def), seg, std::move(records), std::uint16_t(data),
                                                std::uint16_t(size)));
    const Module& m = *modules_.back();
    // Runs last, so init finds the header complete and the data area zeroed.
    if (m.def().init) m.def().init(mem, m);
    return m;
}

// Returns null when no loaded module has the name, unlike bind(), which throws.
const Module* Modules::find(std::string_view file_name) const {
    for (const auto& m : modules_)
        if (same_name(m->file_name(), file_name)) return m.get();
    return nullptr;
}

// Searches in load order, so when two modules define the same routine name, the one loaded first
// is called.
Modules::Bound Modules::bind(std::string_view routine) const {
    for (const auto& m : modules_)
        for (std::size_t i = 0; i < m->routine_count(); ++i)
            if (same_name(m->def().routines[i].name, routine)) return {m.get(), i};
    throw std::invalid_argument("no module routine " + upper(routine));
}

Result Modules::call(std::string_view routine, std::span<const Arg> args) {
    // Checked before any slot is touched. Each routine has a single set of slots, so a nested call
    // of the same routine would overwrite the arguments of the one in progress.
    if (in_service_) throw std::logic_error("a run-time service called back into a module");
    const Bound b = bind(routine);
    const Module& m = *b.module;
    auto& mem = machine().mem();
    const pc::FarPtr rec{m.segment(), m.record(b.index)};
    const std::size_t count = mem.read8(rec + ml::kParamCount);
    if (args.size() != count) throw FatalError(err::bad_parameter_count, error_text(err::bad_parameter_count));

    // Fill every slot: a variable of the slot's kind by its address (a C++ variable through a cell
    // of its size that is copied back), anything else as a value in a temporary cell.
    std::vector<Cell> cells;
    cells.reserve(count);  // a Cell gives its block back when it goes: no moves
    struct CopyBack {
        VarRef var;
        pc::FarPtr cell;
    };
    std::vector<CopyBack> copy_back;
    for (std::size_t i = 0; i < count; ++i) {
        const pc::FarPtr slot = m.slot(b.index, i);
        const SlotKind kind = slot_kind(mem.read8(slot));
        pc::FarPtr ptr{};
        std::uint16_t len = 0;
        bool passed = false;
        const auto& v = args[i].value();
        std::vector<std::uint8_t> scratch;
        std::optional<VarRef> value_of;
        if (const auto* at = std::get_if<Arg::At>(&v)) {
            // The slot gets the variable's own address, so the routine's writes reach it directly
            // and no copying back is needed.
            if (kind_matches(at->kind, kind)) {
                ptr = at->ptr;
                len = at->size;
                passed = true;
            } else {
                value_of = view_in_memory(mem, *at, scratch);
            }
        } else if (const auto* var = std::get_if<VarRef>(&v)) {
            // The routine can only address emulated memory, so a C++ variable is lent to it
            // through a cell and its address is noted for the copy back.
            if (kind_matches(var->kind, kind)) {
                cells.emplace_back(machine(), var->size);
                ptr = cells.back().ptr();
                len = var->size;
                mem.write_block(ptr, std::span<const std::uint8_t>(var->data, var->size));
                copy_back.push_back({*var, ptr});
                passed = true;
            } else {
                // Passed as a value from here on: it is converted below and never enters
                // copy_back.
                value_of = *var;
            }
        }
        if (!passed) {
            std::vector<std::uint8_t> bytes;
            if (value_of) {
                const bool as_text = !is_number(value_of->kind);
                const std::string t = as_text ? value_of->text() : std::string();
                bytes = encode(kind, as_text ? &t : nullptr, as_text ? 0 : value_of->number());
            } else if (const auto* s = std::get_if<std::string>(&v)) {
                bytes = encode(kind, s, 0);
            } else {
                bytes = encode(kind, nullptr, std::get<double>(v));
            }
            cells.emplace_back(machine(), kTempCell);
            ptr = cells.back().ptr();
            // The whole cell is cleared first, so a text shorter than 281 bytes is followed by
            // zero bytes, while the slot still carries its exact length.
            mem.fill(ptr, kTempCell, 0);
            mem.write_block(ptr, bytes);
            len = std::uint16_t(bytes.size());
        }
        // Only pointer and length are rewritten; the kind byte written at load stays, since later
        // calls depend on it.
        mem.write_far(slot + ml::kSlotPtr, ptr);
        mem.write16(slot + ml::kSlotLength, len);
    }

    // The far call at the entry, with DS = the module's segment.
    pc::Regs regs;
    regs.ds = m.segment();
    ModuleCall mc(*this, m, b.index, regs);
    // The body works on regs by reference, which is how its answer gets back here. If it throws,
    // the cells are freed as the stack unwinds and no C++ variable is changed by the copy back.
    m.def().routines[b.index].body(mc);

    // Happens for procedures and functions alike, while the cells still exist. Copies go back in
    // parameter order, so if one variable was passed twice, the cell of the later parameter
    // decides its final value.
    for (const auto& c : copy_back) {
        const auto bytes = mem.bytes(c.cell, c.var.size);
        std::copy(bytes.begin(), bytes.end(), c.var.data);
    }

    Result res;
    // A procedure returns the default result, an empty STRING with number 0, whatever it left in
    // its registers.
    if (RoutineKind(mem.read8(rec + ml::kKind)) != RoutineKind::function) return res;
    // The kind is the one the routine reports at run time; a function may answer with a different
    // kind from one call to the next.
    res.kind = slot_kind(regs.ax.l());
    const pc::FarPtr at{m.segment(), regs.bx.x};
    switch (res.kind) {
        // CX counts for this kind only and is capped: a length of 300 yields the first 255 bytes.
        // The numeric kinds read a fixed 2, 4 or 8 bytes at BX.
        case SlotKind::string: {
            // Copied at once: the result lies in the module's own buffer.
            const auto b2 = mem.bytes(at, std::min<std::size_t>(regs.cx.x, kMaxStringResult));
            res.text.assign(b2.begin(), b2.end());
            break;
        }
        case SlotKind::short_: res.number = std::int16_t(mem.read16(at)); break;
        case SlotKind::long_: res.number = std::int32_t(mem.read32(at)); break;
        case SlotKind::real: {
            const auto b2 = mem.bytes(at, sizeof(double));
            std::memcpy(&res.number, b2.data(), sizeof(double));
            break;
        }
    }
    return res;
}

}  // namespace rt
