/*
 * Builds whole-file operations on POSIX calls and reports I/O errors through FileStatus. Replace
 * sends its bytes through WriteAll and finishes with SyncFolder; Read collects a file in blocks up
 * to a limit. TempPrefix links Replace to RemoveLeftovers: both take the prefix from it, so a
 * cleanup finds the names that a replace makes. No state is kept between calls.
 */
#include "platform/prefs/AtomicFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <system_error>
#include <vector>

namespace Platform {
namespace {

// Reads errno, so it must run before any cleanup call that could overwrite it.
std::string ErrnoText(const char* what, const std::filesystem::path& path) {
    return std::string(what) + " " + path.string() + ": " + std::strerror(errno);
}

bool WriteAll(int fd, std::string_view data) {
    const char* p = data.data();
    size_t left = data.size();
    while (left > 0) {
        // A write may take only part of the data: if 4096 of 10000 bytes go out, the next turn
        // sends the remaining 5904.
        ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            // A signal arrived before any byte was written, so the same range is tried again.
            if (errno == EINTR) continue;
            return false;
        }
        p += n;
        left -= static_cast<size_t>(n);
    }
    return true;
}

// Folder syncs make the rename itself durable; some file systems refuse them, which is not an error.
bool SyncFolder(const std::filesystem::path& folder) {
    // A bare file name has an empty parent path, which stands for the current folder.
    int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return false;
    int rc = ::fsync(fd);
    bool ok = rc == 0 || errno == EINVAL || errno == EROFS;
    ::close(fd);
    return ok;
}

}  // namespace

std::string AtomicFile::TempPrefix(const std::filesystem::path& file) {
    return file.filename().string() + ".tmp-";
}

FileStatus AtomicFile::Replace(const std::filesystem::path& file, std::string_view contents) {
    const std::filesystem::path folder = file.parent_path();
    // The temporary file sits in the target's own folder because rename cannot cross file systems.
    std::string pattern = (folder / (TempPrefix(file) + "XXXXXX")).string();
    // mkostemp fills in the six X characters in place, so it needs a writable, null-terminated
    // copy.
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    int fd = ::mkostemp(name.data(), O_CLOEXEC);
    if (fd < 0) return {FileStatus::Kind::Failed, ErrnoText("cannot create a temporary file in", folder)};
    const std::filesystem::path temp(name.data());
    auto fail = [&](const char* what) {
        // The message is built first because close and unlink can change errno.
        FileStatus status{FileStatus::Kind::Failed, ErrnoText(what, temp)};
        if (fd >= 0) ::close(fd);
        ::unlink(temp.c_str());
        return status;
    };
    if (!WriteAll(fd, contents)) return fail("cannot write");
    if (::fsync(fd) != 0) return fail("cannot sync");
    int rc = ::close(fd);
    // Marks the descriptor as gone even when close failed, so that fail does not close it a second
    // time.
    fd = -1;
    if (rc != 0) return fail("cannot close");
    if (::rename(temp.c_str(), file.c_str()) != 0) {
        FileStatus status{FileStatus::Kind::Failed, ErrnoText("cannot rename a temporary file over", file)};
        ::unlink(temp.c_str());
        return status;
    }
    if (!SyncFolder(folder)) return {FileStatus::Kind::Failed, ErrnoText("cannot sync the folder", folder)};
    return {};
}

FileStatus AtomicFile::Read(const std::filesystem::path& file, std::string& out, size_t maxBytes) {
    out.clear();
    int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ENOENT || errno == ENOTDIR) return {FileStatus::Kind::Missing, {}};
        return {FileStatus::Kind::Failed, ErrnoText("cannot open", file)};
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        return {FileStatus::Kind::Failed, file.string() + " is not a regular file"};
    }
    char buffer[16384];
    for (;;) {
        ssize_t n = ::read(fd, buffer, sizeof(buffer));
        if (n < 0) {
            if (errno == EINTR) continue;
            FileStatus status{FileStatus::Kind::Failed, ErrnoText("cannot read", file)};
            ::close(fd);
            return status;
        }
        if (n == 0) break;
        // Checked before appending, so the output never exceeds the limit; a file of exactly
        // maxBytes still passes.
        if (out.size() + static_cast<size_t>(n) > maxBytes) {
            ::close(fd);
            out.clear();
            return {FileStatus::Kind::Failed, file.string() + " is larger than " + std::to_string(maxBytes) + " bytes"};
        }
        out.append(buffer, static_cast<size_t>(n));
    }
    ::close(fd);
    return {};
}

int AtomicFile::RemoveLeftovers(const std::filesystem::path& file) {
    const std::string prefix = TempPrefix(file);
    std::error_code ec;
    int removed = 0;
    std::filesystem::directory_iterator it(file.parent_path().empty() ? "." : file.parent_path(), ec), end;
    // An error, such as a missing folder, ends the scan with the count so far.
    for (; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        // Something must follow the prefix: for prefs.json, "prefs.json.tmp-a1B2c3" matches but a
        // bare "prefs.json.tmp-" does not.
        if (name.size() > prefix.size() && name.compare(0, prefix.size(), prefix) == 0) {
            std::error_code removeError;
            if (std::filesystem::remove(it->path(), removeError)) ++removed;
        }
    }
    return removed;
}

}  // namespace Platform
