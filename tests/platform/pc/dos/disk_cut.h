#pragma once
// The cut-point harness: listens to what DOS does to the host files of drive C: while an operation
// runs, and then gives every disk that a cut at some moment of it could leave behind.
//
// A cut falls before any event, or after any number of bytes of a write. What reaches the disk by
// then is, for each file on its own, either everything DOS wrote to it or only what was committed
// (68h): a file's bytes at its last commit, and its directory entry as the last commit of a new
// file left it (deletes and renames are never committed). Every such mixture is one disk.

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/pc/dos/dos.h"

namespace pc::test {

// The plain files of a directory (no subdirectories), by host name.
using DiskImage = std::map<std::string, std::vector<std::uint8_t>>;

inline DiskImage read_image(const std::filesystem::path& dir) {
    DiskImage image;
    for (const auto& e : std::filesystem::directory_iterator(dir)) {
        if (!e.is_regular_file()) continue;
        std::ifstream in(e.path(), std::ios::binary);
        image[e.path().filename().string()] = {std::istreambuf_iterator<char>(in), {}};
    }
    return image;
}

// Makes `dir` hold exactly `image`.
inline void write_image(const std::filesystem::path& dir, const DiskImage& image) {
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    for (const auto& [name, bytes] : image) {
        std::ofstream out(dir / name, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    }
}

class DiskHistory {
public:
    // Listens to `dos` from now on; drive C: is `root`, and its files now are the starting disk.
    DiskHistory(Dos& dos, std::filesystem::path root) : dos_(dos), root_(std::move(root)), start_(read_image(root_)) {
        dos_.watch_disk([this](const DiskEvent& e) { record(e); });
    }
    ~DiskHistory() { dos_.watch_disk(nullptr); }
    DiskHistory(const DiskHistory&) = delete;
    DiskHistory& operator=(const DiskHistory&) = delete;

    struct Cut {
        std::string where;  // for messages
        DiskImage image;
        bool finished = false;  // every event got through: the operation had returned
    };
    // Each distinct disk once, the ones of the finished operation last.
    std::vector<Cut> cuts() const {
        std::vector<Cut> out;
        std::set<DiskImage> seen, seen_finished;
        Files files;
        for (const auto& [name, bytes] : start_) files[name] = {{true, bytes}, {true, bytes}};
        auto add_all = [&](const Files& files_then, const std::string& where, bool finished) {
            std::vector<std::string> dirty;
            for (const auto& [name, f] : files_then)
                if (f.now != f.disk) dirty.push_back(name);
            for (std::size_t mask = 0; mask < (std::size_t(1) << dirty.size()); ++mask) {
                DiskImage image;
                std::string lost;
                for (const auto& [name, f] : files_then) {
                    const auto it = std::find(dirty.begin(), dirty.end(), name);
                    const bool revert = it != dirty.end() && (mask >> (it - dirty.begin()) & 1);
                    const State& s = revert ? f.disk : f.now;
                    if (revert) lost += " " + name;
                    if (s.exists) image[name] = s.bytes;
                }
                auto& set = finished ? seen_finished : seen;
                if (!set.insert(image).second) continue;
                out.push_back({where + (lost.empty() ? "" : ", lost:" + lost), std::move(image), finished});
            }
        };
        for (std::size_t i = 0; i < events_.size(); ++i) {
            const Event& e = events_[i];
            const std::string where = "at event " + std::to_string(i) + " (" + e.describe() + ")";
            add_all(files, where, false);
            if (e.kind == DiskEvent::Kind::write) {
                for (std::size_t k = 1; k < e.bytes.size(); ++k) {
                    Files part = files;
                    apply(part, e, k);
                    add_all(part, where + " after " + std::to_string(k) + " bytes", false);
                }
            }
            apply(files, e, e.bytes.size());
        }
        add_all(files, "after all " + std::to_string(events_.size()) + " events", true);
        return out;
    }

    std::size_t events() const { return events_.size(); }
    std::size_t bytes_written() const {
        std::size_t n = 0;
        for (const auto& e : events_) n += e.bytes.size();
        return n;
    }
    std::size_t commits() const {
        return std::size_t(std::count_if(events_.begin(), events_.end(),
                                         [](const Event& e) { return e.kind == DiskEvent::Kind::commit; }));
    }

private:
    struct Event {
        DiskEvent::Kind kind;
        std::string name, to;
        std::uint64_t offset = 0;
        std::vector<std::uint8_t> bytes;
        bool directory = false;
        std::string describe() const {
            switch (kind) {
                case DiskEvent::Kind::create: return "create " + name;
                case DiskEvent::Kind::write:
                    return "write " + name + " @" + std::to_string(offset) + " " + std::to_string(bytes.size());
                case DiskEvent::Kind::resize: return "resize " + name + " " + std::to_string(offset);
                case DiskEvent::Kind::commit: return "commit " + name + (directory ? " and its entry" : "");
                case DiskEvent::Kind::remove: return "remove " + name;
                case DiskEvent::Kind::rename: return "rename " + name + " " + to;
            }
            return "?";
        }
    };
    struct State {
        bool exists = false;
        std::vector<std::uint8_t> bytes;
        friend bool operator==(const State& a, const State& b) {
            return a.exists == b.exists && (!a.exists || a.bytes == b.bytes);
        }
    };
    struct File {
        State now, disk;  // as DOS left it; as it is sure to be on the disk
    };
    using Files = std::map<std::string, File>;

    void record(const DiskEvent& e) {
        Event ev{e.kind, std::filesystem::relative(e.host, root_).string(),
                 e.to.empty() ? std::string() : std::filesystem::relative(e.to, root_).string(), e.offset,
                 {e.bytes.begin(), e.bytes.end()}, e.directory};
        events_.push_back(std::move(ev));
    }

    // `e` with the first `k` bytes of a write.
    static void apply(Files& files, const Event& e, std::size_t k) {
        File& f = files[e.name];
        switch (e.kind) {
            case DiskEvent::Kind::create: f.now = {true, {}}; break;
            case DiskEvent::Kind::write:
                if (f.now.bytes.size() < e.offset + k) f.now.bytes.resize(e.offset + k);
                std::copy_n(e.bytes.begin(), k, f.now.bytes.begin() + std::ptrdiff_t(e.offset));
                break;
            case DiskEvent::Kind::resize: f.now.bytes.resize(e.offset); break;
            case DiskEvent::Kind::commit:
                f.disk.bytes = f.now.bytes;
                if (e.directory)
                    for (auto& [name, other] : files) other.disk.exists = other.now.exists;
                break;
            case DiskEvent::Kind::remove: f.now = {}; break;
            case DiskEvent::Kind::rename:
                files[e.to].now = f.now;
                files[e.name].now = {};
                break;
        }
    }

    Dos& dos_;
    std::filesystem::path root_;
    DiskImage start_;
    std::vector<Event> events_;
};

}  // namespace pc::test
