/*
 * Reads, replaces and deletes whole files through POSIX calls, turning failures into return values
 * and log lines. Writing is the delicate part: the bytes go to a uniquely named temporary file,
 * which is synced, closed and renamed over the target, and then the folder is synced. That order
 * matters, because renaming before the sync could leave a truncated file under the real name after
 * a crash.
 */
#include "engine/platform/Files.h"

#include "engine/core/Log.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace stage {

namespace {

void Report(const std::string& what, const std::string& path, int error) {
    Log::Write("FILES", what + " " + path + ": " + std::strerror(error));
}

// "a/b.txt" gives "a", "/b.txt" gives "/", and a bare "b.txt" gives ".".
std::string ParentFolder(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

// Makes a completed rename durable: the folder entry itself must reach the disk.
void SyncFolder(const std::string& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // Failure is silent here: the rename has already succeeded, so the write still counts as done.
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

// One write may accept only part of the data: of 100 bytes it may take 60, and the next turn sends
// the other 40. A call interrupted by a signal is repeated.
bool WriteFully(int fd, const std::uint8_t* data, std::size_t size) {
    while (size > 0) {
        const ssize_t written = ::write(fd, data, size);
        if (written < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data += written;
        size -= std::size_t(written);
    }
    return true;
}

// Together with the process id this gives each write its own temporary name, even when several
// threads write the same path.
std::atomic<unsigned> sTemporaryCounter{0};

}  // namespace

bool Files::Exists(const std::string& path) {
    struct stat info {};
    return !path.empty() && ::stat(path.c_str(), &info) == 0;
}

bool Files::IsFolder(const std::string& path) {
    struct stat info {};
    return !path.empty() && ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

bool Files::CreateFolder(const std::string& path) {
    if (path.empty()) return false;
    std::error_code error;
    std::filesystem::create_directories(path, error);
    // The folder's presence decides, not the error code, so a folder that already existed counts
    // as success. If something else occupies the path without an error being set, ENOTDIR is
    // reported.
    if (IsFolder(path)) return true;
    Report("Cannot create the folder", path, error ? error.value() : ENOTDIR);
    return false;
}

std::optional<std::vector<std::uint8_t>> Files::ReadAllBytes(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        // An absent file is an ordinary answer (no cache yet), not worth a line.
        if (errno != ENOENT) Report("Cannot open", path, errno);
        return std::nullopt;
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0) {
        const int error = errno;
        ::close(fd);
        Report("Cannot read", path, error);
        return std::nullopt;
    }
    // Opening a folder for reading succeeds on Linux, and a pipe or device may have no end, so
    // only regular files go on.
    if (!S_ISREG(info.st_mode)) {
        ::close(fd);
        Report("Cannot read", path, S_ISDIR(info.st_mode) ? EISDIR : EINVAL);
        return std::nullopt;
    }
    std::vector<std::uint8_t> bytes;
    // Only a hint: the loop reads until end of file, so a file that changes size meanwhile is
    // still read to its end.
    bytes.reserve(std::size_t(info.st_size));
    std::uint8_t chunk[64 * 1024];
    for (;;) {
        const ssize_t got = ::read(fd, chunk, sizeof chunk);
        if (got < 0) {
            if (errno == EINTR) continue;
            const int error = errno;
            ::close(fd);
            Report("Cannot read", path, error);
            return std::nullopt;
        }
        if (got == 0) break;
        bytes.insert(bytes.end(), chunk, chunk + got);
    }
    ::close(fd);
    return bytes;
}

bool Files::WriteAllBytes(const std::string& path, std::span<const std::uint8_t> bytes) {
    if (path.empty() || path.back() == '/') {
        Report("Cannot write", path, EISDIR);
        return false;
    }
    const std::string temporary = path + ".tmp-" + std::to_string(::getpid()) + "-" +
                                  std::to_string(sTemporaryCounter.fetch_add(1));
    // O_EXCL makes the call fail rather than reuse a file already there.
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0) {
        Report("Cannot write", path, errno);
        return false;
    }
    if (!WriteFully(fd, bytes.data(), bytes.size()) || ::fsync(fd) != 0) {
        // Saved first, because close and unlink may overwrite errno before it is reported.
        const int error = errno;
        ::close(fd);
        ::unlink(temporary.c_str());
        Report("Cannot write", path, error);
        return false;
    }
    // Some file systems report a write error only on close, so it is checked before the target is
    // replaced.
    if (::close(fd) != 0) {
        const int error = errno;
        ::unlink(temporary.c_str());
        Report("Cannot write", path, error);
        return false;
    }
    if (::rename(temporary.c_str(), path.c_str()) != 0) {
        const int error = errno;
        ::unlink(temporary.c_str());
        Report("Cannot replace", path, error);
        return false;
    }
    SyncFolder(ParentFolder(path));
    return true;
}

bool Files::Delete(const std::string& path) {
    if (::unlink(path.c_str()) == 0 || errno == ENOENT) return true;
    Report("Cannot delete", path, errno);
    return false;
}

}  // namespace stage
