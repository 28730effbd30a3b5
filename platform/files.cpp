#include "platform/files.hpp"

#include <atomic>

#include "platform/log.hpp"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <mutex>
#include <sstream>

namespace fs = std::filesystem;

namespace pf::files {
namespace {

std::mutex gResourceMutex;
std::string gResourceDir;

// A variable that is set but empty counts as unset.
std::string envOr(const char* name, std::string fallback) {
    const char* v = std::getenv(name);
    return (v != nullptr && *v != '\0') ? std::string(v) : std::move(fallback);
}

void ensureDir(const std::string& dir) {
    std::error_code ec;
    fs::create_directories(dir, ec);
}

// Our own per-user folder: a real directory (no symlink) owned by us and closed to others.
bool usableUserDir(const std::string& dir) {
    // lstat looks at the name itself, so a symlink fails S_ISDIR even when it points to a
    // directory. The mask 077 covers all group and other bits: mode 0700 leaves 0 and passes, 0750
    // leaves 050 and is refused.
    struct stat st {};
    if (::lstat(dir.c_str(), &st) != 0) return false;
    return S_ISDIR(st.st_mode) && st.st_uid == ::getuid() && (st.st_mode & 077) == 0;
}

// Compares whole components between slashes, so "a/../b" is refused at its second component while
// "a..b" passes. The NUL check comes first because c_str() users would see the path end there.
bool safeName(std::string_view name) {
    if (name.find('\0') != std::string_view::npos) return false;
    if (!name.empty() && name.front() == '/') return false;
    std::size_t start = 0;
    // With <= the part after the last slash is checked too, even when empty; the loop ends once
    // start is size + 1.
    while (start <= name.size()) {
        std::size_t end = name.find('/', start);
        if (end == std::string_view::npos) end = name.size();
        if (name.substr(start, end - start) == "..") return false;
        start = end + 1;
    }
    return true;
}

// write may take fewer bytes than asked, so this goes on from done until all are out. A call
// interrupted by a signal is tried again; on another error the bytes already written stay in the
// file.
bool writeAll(int fd, std::string_view bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    return true;
}

// This process's own temporary folder, removed when the process ends.
struct GameTemporary {
    std::string dir;
    int lock = -1;  // the folder, locked for as long as its game runs
    pid_t owner = 0;
};
GameTemporary gGameTemporary;

// Written into a game's folder once its lock is held: a folder so marked whose lock is free is left
// over from a game that ended without removing it.
constexpr const char* kOwnerMark = ".owner";

void removeGameTemporary() {
    GameTemporary& t = gGameTemporary;
    if (t.owner != ::getpid()) return;  // a forked child leaves its parent's folder alone
    std::error_code ec;
    fs::remove_all(t.dir, ec);
    if (t.lock >= 0) ::close(t.lock);
    t.lock = -1;
    t.owner = 0;
}

// Folders of earlier games that were killed: unlocked (their process is gone) and marked.
void removeLeftovers(const fs::path& userDir) {
    std::error_code ec;
    for (fs::directory_iterator it(userDir, ec), end; !ec && it != end; it.increment(ec)) {
        if (it->path().filename().string().rfind("game-", 0) != 0) continue;
        const int fd = ::open(it->path().c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (fd < 0) continue;
        struct stat st {};
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0 && ::fstatat(fd, kOwnerMark, &st, AT_SYMLINK_NOFOLLOW) == 0) {
            std::error_code removed;
            fs::remove_all(it->path(), removed);
        }
        ::close(fd);
    }
}

// A fresh folder (mode 0700) in the per-user one, locked and marked, removed at exit; the games of one
// user so never share their downloads. When the per-user folder is not ours, one beside it.
void makeGameTemporary() {
    GameTemporary& t = gGameTemporary;
    std::error_code ec;
    fs::path base = fs::temp_directory_path(ec);
    if (ec) base = "/tmp";
    const fs::path userDir = base / ("miralune-" + std::to_string(::getuid()));
    ::mkdir(userDir.c_str(), 0700);
    const bool ours = usableUserDir(userDir.string());
    if (ours) {
        removeLeftovers(userDir);
    } else {
        pf::log("temporary folder " + userDir.string() + " is not ours; using a private one beside it");
    }
    std::string dir = ((ours ? userDir : base) / (ours ? "game-XXXXXX" : "miralune-XXXXXX")).string();
    if (::mkdtemp(dir.data()) == nullptr) {
        pf::log("cannot make a temporary folder in " + (ours ? userDir : base).string() + " (" +
                std::strerror(errno) + ")");
        t.dir = userDir.string();
        return;
    }
    t.dir = dir;
    t.owner = ::getpid();
    std::atexit(removeGameTemporary);
    t.lock = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (t.lock < 0) return;
    while (::flock(t.lock, LOCK_EX) != 0 && errno == EINTR) {
    }
    const int mark = ::open((dir + "/" + kOwnerMark).c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (mark >= 0) {
        writeAll(mark, std::to_string(::getpid()) + "\n");
        ::close(mark);
    }
}

}  // namespace

std::string documentsDir() {
    std::string dir;
    if (const char* v = std::getenv("MIRALUNE_DOCUMENTS"); v != nullptr && *v != '\0') {
        dir = v;
    } else if (const char* x = std::getenv("XDG_DATA_HOME"); x != nullptr && *x == '/') {
        // A relative XDG_DATA_HOME is passed over, and the HOME folder is used instead.
        dir = std::string(x) + "/miralune";
    } else {
        dir = envOr("HOME", ".") + "/.local/share/miralune";
    }
    ensureDir(dir);
    return dir;
}

std::string temporaryDir() {
    if (const char* v = std::getenv("MIRALUNE_TEMP"); v != nullptr && *v != '\0') {
        ensureDir(v);
        return v;
    }
    static std::once_flag once;
    std::call_once(once, makeGameTemporary);
    return gGameTemporary.dir;
}

std::string resourceDir() {
    // The variable wins over setResourceDir and is read on every call. The lock below covers only
    // the stored path, which is copied out while it is held.
    if (const char* v = std::getenv("MIRALUNE_ASSETS"); v != nullptr && *v != '\0') return v;
    std::lock_guard lock(gResourceMutex);
    return gResourceDir.empty() ? std::string("./assets") : gResourceDir;
}

void setResourceDir(std::string path) {
    std::lock_guard lock(gResourceMutex);
    gResourceDir = std::move(path);
}

std::optional<std::string> pathFor(Base base, std::string_view name) {
    if (!safeName(name)) {
        pf::log("refused a file name outside its folder");
        return std::nullopt;
    }
    std::string dir;
    switch (base) {
        case Base::Documents: dir = documentsDir(); break;
        case Base::Temporary: dir = temporaryDir(); break;
        case Base::Resource: dir = resourceDir(); break;
    }
    if (name.empty()) return dir;
    return dir + "/" + std::string(name);
}

std::optional<std::string> readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    // An empty file gives an empty string, not nothing: inserting no characters sets failbit on
    // content, which is not tested.
    std::ostringstream content;
    content << in.rdbuf();
    if (in.bad()) return std::nullopt;
    return std::move(content).str();
}

std::optional<std::vector<std::string>> readLines(const std::string& path) {
    auto content = readFile(path);
    if (!content) return std::nullopt;
    std::vector<std::string> lines;
    std::size_t start = 0;
    // For "a\r\nb\n" the first end is 2, giving "a"; start becomes 3 and gives "b"; start is then
    // 5, the size, so no empty line follows. A blank line in the middle is kept as an empty
    // string.
    while (start < content->size()) {
        std::size_t end = content->find('\n', start);
        if (end == std::string::npos) end = content->size();
        std::string line = content->substr(start, end - start);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(std::move(line));
        start = end + 1;
    }
    return lines;
}

static std::atomic<WriteFault> gWriteFault{WriteFault::None};

void injectWriteFault(WriteFault fault) { gWriteFault.store(fault); }

bool writeFileAtomic(const std::string& path, std::string_view bytes) {
    const fs::path target(path);
    // A path that ends in a slash names no file.
    if (target.filename().empty()) return false;
    const fs::path dir = target.has_parent_path() ? target.parent_path() : fs::path(".");
    const WriteFault fault = gWriteFault.load();
    // The temporary file sits in the target's folder because rename cannot cross file systems. For
    // "save.json" the pattern is ".save.json.tmp-XXXXXX", and mkstemp fills in the last six
    // characters in place. It creates the file with mode 0600, which the target has after the
    // rename.
    std::string temp = (dir / ("." + target.filename().string() + ".tmp-XXXXXX")).string();
    const int fd = fault == WriteFault::Temporary ? (errno = EACCES, -1) : ::mkstemp(temp.data());
    if (fd < 0) return false;
    bool ok = false;
    switch (fault) {
        case WriteFault::Write: errno = EIO; break;
        case WriteFault::ShortWrite: writeAll(fd, bytes.substr(0, bytes.size() / 2)); errno = EIO; break;
        case WriteFault::DiskFull: errno = ENOSPC; break;
        default: ok = writeAll(fd, bytes);
    }
    // The data must reach the disk before the rename; otherwise a crash could leave the new name
    // pointing at missing content.
    ok = ok && fault != WriteFault::Fsync && ::fsync(fd) == 0;
    // close stands first so that the descriptor is released even when an earlier step failed.
    ok = (::close(fd) == 0) && fault != WriteFault::Close && ok;
    if (ok) ok = fault != WriteFault::Rename && ::rename(temp.c_str(), path.c_str()) == 0;
    if (!ok) {
        ::unlink(temp.c_str());
        return false;
    }
    // Make the rename itself durable.
    const int dirFd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd >= 0) {
        ::fsync(dirFd);
        ::close(dirFd);
    }
    return true;
}

// Must not run while writeFileAtomic is busy with the same path: it would delete the live
// temporary file and make the rename fail. A folder that cannot be opened gives 0.
int removeWriteTemporaries(const std::string& path) {
    const fs::path target(path);
    if (target.filename().empty()) return 0;
    const fs::path dir = target.has_parent_path() ? target.parent_path() : fs::path(".");
    const std::string prefix = "." + target.filename().string() + ".tmp-";
    constexpr std::size_t kUnique = 6;  // mkstemp's XXXXXX
    int removed = 0;
    std::error_code ec;
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        // The exact length keeps similar names out: for "a" the prefix ".a.tmp-" has 7 characters,
        // so only names of 13 match.
        if (name.size() != prefix.size() + kUnique || name.compare(0, prefix.size(), prefix) != 0) continue;
        std::error_code kindError;
        if (!it->is_regular_file(kindError)) continue;
        std::error_code removeError;
        if (fs::remove(it->path(), removeError)) ++removed;
    }
    return removed;
}

// O_APPEND makes each write go to the current end of the file. On failure, part of the bytes may
// already have been added.
bool appendFile(const std::string& path, std::string_view bytes) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    if (fd < 0) return false;
    bool ok = writeAll(fd, bytes) && ::fsync(fd) == 0;
    return (::close(fd) == 0) && ok;
}

bool exists(const std::string& path) {
    std::error_code ec;
    return fs::exists(path, ec);
}

bool remove(const std::string& path) {
    std::error_code ec;
    // Also deletes an empty folder; a missing path or an error gives false.
    return fs::remove(path, ec);
}

}  // namespace pf::files
