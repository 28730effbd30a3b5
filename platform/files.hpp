#pragma once
// The three folders of the app and whole-file reads and writes.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pf::files {

enum class Base { Documents, Temporary, Resource };

// $MIRALUNE_DOCUMENTS, else $XDG_DATA_HOME/miralune, else ~/.local/share/miralune; created on demand.
std::string documentsDir();
// $MIRALUNE_TEMP, else this process's own folder (mode 0700), made on first use inside a per-user one
// (miralune-<uid>) under the system's temporary folder and removed with everything in it when the
// process ends; folders that killed processes left there are removed when the next one is made.
std::string temporaryDir();
// $MIRALUNE_ASSETS, else the folder given to setResourceDir, else "./assets".
std::string resourceDir();
void setResourceDir(std::string path);

// Full path of a file name inside a base folder ("Images/gui/0.png" is fine). Names that are absolute,
// hold a ".." component or a NUL byte give nothing (and one log line). An empty name is the folder.
std::optional<std::string> pathFor(Base base, std::string_view name);

std::optional<std::string> readFile(const std::string& path);
// Lines split at "\n", a trailing "\r" dropped; no empty last line for a final newline.
std::optional<std::vector<std::string>> readLines(const std::string& path);

// Replaces the file whole: a temporary file in the same folder, written, flushed and synced, then
// renamed over the target. On failure the old file is left as it was and false is returned.
bool writeFileAtomic(const std::string& path, std::string_view bytes);

// Test hook: every writeFileAtomic fails at this step, as the system call would, until set to None.
// ShortWrite writes half the bytes and then fails; DiskFull fails the first write with ENOSPC.
enum class WriteFault { None, Temporary, Write, ShortWrite, DiskFull, Fsync, Close, Rename };
void injectWriteFault(WriteFault fault);

// Removes the temporary files writeFileAtomic leaves beside path when it is stopped between making one
// and renaming it ("." + the file name + ".tmp-" and six characters); returns how many went.
int removeWriteTemporaries(const std::string& path);

// Adds bytes at the end of the file (made when missing) in one write, then syncs it; false on failure.
bool appendFile(const std::string& path, std::string_view bytes);

bool exists(const std::string& path);
// True when a file was removed.
bool remove(const std::string& path);

}  // namespace pf::files
