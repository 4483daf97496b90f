// Programs: the registry, PSPs and environment blocks, EXEC and program end.
//   00h / 4Ch end the program (exit code 0 / AL) by throwing ProgramExit to the EXEC that runs it
//   4B00h EXEC: DS:DX program name, ES:BX parameter block (word environment segment, 0 = a copy of
//         the parent's; dword command tail: length byte, characters, CR). Other subfunctions: 1.
//   4Dh exit code of the last child (AL) and how it ended (AH); DOS hands it out once
//   50h set, 51h and 62h get the current PSP (BX)
// A program gets an environment copy (NAME=value NULs, an empty entry, the word 1 and its own path,
// as DOS 3+ has it), a PSP of its own (16 paragraphs, no image behind it: C++ programs ask for
// their memory with 48h) and the inheritable handles of its parent. When it ends its handles are
// closed and its memory freed, and the parent's PSP and transfer address come back.

#include <stdexcept>

#include "platform/pc/dos/dos.h"
#include "platform/pc/dos/errors.h"
#include "platform/pc/dos/psp.h"

namespace pc {

namespace {
constexpr std::size_t kEnvironmentMax = 0x8000;  // DOS's limit for one environment block
constexpr std::size_t kProgramNameMax = 128;

std::string program_key(std::string_view path) {
    if (path.size() >= 2 && path[1] == ':') path.remove_prefix(2);
    if (const auto slash = path.find_last_of("\\/"); slash != std::string_view::npos) path.remove_prefix(slash + 1);
    std::string name = dos_upper(path);
    for (std::string_view ext : {".EXE", ".COM"})
        if (name.size() > ext.size() && name.ends_with(ext)) name.resize(name.size() - ext.size());
    return name;
}
}  // namespace

void Dos::register_program(std::string name, ProgramMain main) {
    const std::string key = program_key(name);
    programs_.insert_or_assign(key, Program{key, std::move(main)});
}

bool Dos::is_registered(std::string_view name) const { return find_program(name) != nullptr; }

const Dos::Program* Dos::find_program(std::string_view path) const {
    const std::string key = program_key(path);
    if (key.empty() || key.find('.') != std::string::npos) return nullptr;
    const auto it = programs_.find(key);
    return it == programs_.end() ? nullptr : &it->second;
}

std::uint16_t Dos::build_environment(std::uint16_t source, std::string_view program_path, std::uint16_t& error) {
    Memory& mem = m_.mem();
    std::string block;
    if (source == 0) {
        for (const auto& [name, value] : m_.config().environment) block += name + "=" + value + '\0';
    } else {
        // The entries as they stand, up to the empty one that ends them.
        const FarPtr p{source, 0};
        std::size_t i = 0;
        for (;; ++i) {
            if (i + 1 >= kEnvironmentMax) {
                error = doserr::kInvalidEnvironment;
                return 0;
            }
            const std::uint8_t c = mem.read8(p + std::uint16_t(i));
            if (c == 0 && (i == 0 || mem.read8(p + std::uint16_t(i - 1)) == 0)) break;
        }
        for (std::size_t k = 0; k < i; ++k) block.push_back(char(mem.read8(p + std::uint16_t(k))));
    }
    block += '\0';
    block += "\x01";
    block += '\0';
    block += program_path;
    block += '\0';
    if (block.size() > kEnvironmentMax) {
        error = doserr::kInvalidEnvironment;
        return 0;
    }
    const auto o = arena_.allocate(std::uint16_t((block.size() + 15) / 16), current_psp_ ? current_psp_ : Arena::kSystem);
    if (!o.ok()) {
        error = o.error;
        return 0;
    }
    mem.write_string(FarPtr{o.value, 0}, block);
    return o.value;
}

std::string Dos::read_tail(FarPtr p) const {
    const std::size_t length = std::min<std::size_t>(m_.mem().read8(p), psp::kTailMax);
    std::string tail;
    for (std::size_t i = 0; i < length; ++i) tail.push_back(char(m_.mem().read8(p + std::uint16_t(1 + i))));
    return tail;
}

std::uint16_t Dos::build_psp(std::uint16_t env, std::string_view tail, std::uint16_t parent, std::uint16_t& error) {
    const auto o = arena_.allocate(psp::kParagraphs, current_psp_ ? current_psp_ : Arena::kSystem);
    if (!o.ok()) {
        error = o.error;
        return 0;
    }
    Memory& mem = m_.mem();
    const std::uint16_t seg = o.value;
    const FarPtr p{seg, 0};
    mem.fill(p, 256, 0);
    mem.write8(p + psp::kInt20, 0xCD);
    mem.write8(p + std::uint16_t(psp::kInt20 + 1), 0x20);
    mem.write16(p + psp::kMemoryTop, arena_.end());
    mem.write_far(p + psp::kTerminate, mem.read_far(FarPtr{0, 0x22 * 4}));
    mem.write_far(p + psp::kBreak, mem.read_far(FarPtr{0, 0x23 * 4}));
    mem.write_far(p + psp::kCritical, mem.read_far(FarPtr{0, 0x24 * 4}));
    mem.write16(p + psp::kParent, parent);
    mem.fill(p + psp::kJft, psp::kJftEntries, psp::kClosed);
    mem.write16(p + psp::kEnvironment, env);
    mem.write16(p + psp::kJftSize, psp::kJftEntries);
    mem.write_far(p + psp::kJftPointer, FarPtr{seg, psp::kJft});
    mem.write_far(p + psp::kPrevious, FarPtr{0xFFFF, 0xFFFF});
    mem.write16(p + psp::kVersion, 0x0005);
    mem.write8(p + psp::kDosCall, 0xCD);
    mem.write8(p + std::uint16_t(psp::kDosCall + 1), 0x21);
    mem.write8(p + std::uint16_t(psp::kDosCall + 2), 0xCB);
    for (std::uint16_t fcb : {psp::kFcb1, psp::kFcb2}) mem.fill(p + std::uint16_t(fcb + 1), 11, ' ');
    if (tail.size() > psp::kTailMax) tail = tail.substr(0, psp::kTailMax);
    mem.write8(p + psp::kTail, std::uint8_t(tail.size()));
    mem.write_string(p + std::uint16_t(psp::kTail + 1), tail);
    mem.write8(p + std::uint16_t(psp::kTail + 1 + tail.size()), '\r');

    // Inherit the parent's handles unless they were opened not to be.
    if (parent != 0) {
        const FarPtr from = jft(parent);
        const FarPtr to = jft(seg);
        const std::uint16_t n = std::min<std::uint16_t>(jft_size(parent), psp::kJftEntries);
        for (std::uint16_t h = 0; h < n; ++h) {
            const std::uint8_t s = mem.read8(from + h);
            if (s >= sft_.size() || !sft_[s].used || (sft_[s].mode & openmode::kNoInherit)) continue;
            mem.write8(to + h, s);
            ++sft_[s].refs;
        }
    }
    return seg;
}

std::uint16_t Dos::create_psp(std::string_view program_path, std::string_view tail) {
    std::uint16_t error = 0;
    const std::uint16_t parent_env = m_.mem().read16(FarPtr{current_psp_, psp::kEnvironment});
    const std::uint16_t env = build_environment(parent_env, program_path, error);
    const std::uint16_t seg = env ? build_psp(env, tail, current_psp_, error) : 0;
    if (seg == 0) {
        if (env) arena_.release(env);
        throw std::runtime_error("DOS cannot make a PSP: error " + std::to_string(error));
    }
    arena_.set_owner(env, seg);
    arena_.set_owner(seg, seg);
    arena_.set_name(seg, program_key(program_path));
    return seg;
}

std::optional<std::uint8_t> Dos::exec(std::string_view path, std::string_view tail, std::uint16_t env_source,
                                      std::uint16_t& error) {
    const Program* program = find_program(path);
    if (!program) {
        error = doserr::kFileNotFound;
        return std::nullopt;
    }
    if (env_source == 0) env_source = m_.mem().read16(FarPtr{current_psp_, psp::kEnvironment});
    const std::string full_path = "C:\\" + program->name + ".EXE";
    const std::uint16_t env = build_environment(env_source, full_path, error);
    if (env == 0) return std::nullopt;
    const std::uint16_t child = build_psp(env, tail, current_psp_, error);
    if (child == 0) {
        arena_.release(env);
        return std::nullopt;
    }
    arena_.set_owner(env, child);
    arena_.set_owner(child, child);
    arena_.set_name(child, program->name);

    // Back to the parent however the child ends, an exception of the program's own included.
    struct Return {
        Dos& dos;
        std::uint16_t psp, child;
        FarPtr dta;
        ~Return() {
            dos.end_program(child);
            dos.current_psp_ = psp;
            dos.dta_ = dta;
        }
    } back{*this, current_psp_, child, dta_};
    current_psp_ = child;
    dta_ = FarPtr{child, psp::kTail};

    const ProgramMain main = program->main;  // the registry may change while it runs
    std::uint8_t code = 0, type = 0;
    stop_message_.clear();
    try {
        code = std::uint8_t(main(m_, child));
    } catch (const ProgramExit& e) {
        code = e.code;
        type = e.type;
    }
    last_exit_ = std::uint16_t((type << 8) | code);
    return code;
}

void Dos::end_program(std::uint16_t psp) {
    const std::uint16_t n = jft_size(psp);
    for (std::uint16_t h = 0; h < n; ++h) close_handle(psp, h);
    arena_.release_owned(psp);
}

int Dos::start(std::string_view program, std::string_view tail) {
    if (!find_program(program)) throw std::invalid_argument("no such program: " + std::string(program));
    std::uint16_t error = 0;
    const auto code = exec(program, tail, 0, error);
    if (!code) throw std::runtime_error("DOS cannot start " + std::string(program) + ": error " + std::to_string(error));
    return *code;
}

ExecResult Dos::run_command(std::string_view command_line) {
    // The command processor is the one COMSPEC names, as for a program of the time.
    std::string comspec = "C:\\COMMAND.COM";
    const FarPtr env{m_.mem().read16(FarPtr{current_psp_, psp::kEnvironment}), 0};
    for (std::uint16_t i = 0; i < kEnvironmentMax && m_.mem().read8(env + i) != 0;) {
        const std::string entry = m_.mem().read_asciiz(env + i, kEnvironmentMax - i);
        if (entry.starts_with("COMSPEC=")) comspec = entry.substr(8);
        i = std::uint16_t(i + entry.size() + 1);
    }
    command_result_.reset();
    std::uint16_t error = 0;
    if (!exec(comspec, " /C " + std::string(command_line), 0, error)) return {};
    return {true, command_result_.has_value(), command_result_.value_or(0)};
}

void Dos::process_services(Regs& r) {
    Memory& mem = m_.mem();
    switch (r.ax.h()) {
        case 0x00:
            throw ProgramExit{0, 0};
        case 0x4C:
            throw ProgramExit{r.ax.l(), 0};
        case 0x4D:
            r.ax.x = last_exit_;
            last_exit_ = 0;
            r.ok();
            break;
        case 0x50:
            current_psp_ = r.bx.x;
            break;
        case 0x51:
        case 0x62:
            r.bx.x = current_psp_;
            break;
        case 0x4B: {
            if (r.ax.l() != 0x00) {
                fail(r, doserr::kInvalidFunction);
                break;
            }
            const std::string name = mem.read_asciiz(FarPtr{r.ds, r.dx.x}, kProgramNameMax);
            const FarPtr block{r.es, r.bx.x};
            const std::string tail = read_tail(mem.read_far(block + 2));
            std::uint16_t error = 0;
            if (exec(name, tail, mem.read16(block), error)) {
                r.ok();
            } else {
                fail(r, error);
            }
            break;
        }
        default:
            fail(r, doserr::kInvalidFunction);
            break;
    }
}

}  // namespace pc
