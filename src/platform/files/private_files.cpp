/*
 * Makes folders and handles small private files through direct system calls, reporting failure by
 * return value. Files are opened with O_NOFOLLOW, so a symbolic link as the last part of a path is
 * refused, and O_CLOEXEC keeps the descriptors out of programs started later. Writing cleans up
 * after itself: a file that could not be completed is unlinked.
 */
#include "platform/files/private_files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace {

bool writeAll(int fd, const uint8_t* p, size_t n)
{
    while (n > 0) {
        const ssize_t done = ::write(fd, p, n);
        if (done < 0 && errno == EINTR)
            continue;
        // A write may take only part of the bytes, hence the loop; a result of 0 counts as
        // failure, since retrying it could spin forever.
        if (done <= 0)
            return false;
        p += done;
        n -= size_t(done);
    }
    return true;
}

} // namespace

bool folderMakeWithParents(const std::string& path, unsigned mode, std::string* why)
{
    if (path.empty()) {
        *why = "no folder named";
        return false;
    }
    // Each prefix that ends before a '/' (and the whole path) is made in turn, from the root down.
    for (size_t end = path.find('/', 1);; end = path.find('/', end + 1)) {
        // For "/a/b" this gives "/a", then "/a/b", as npos takes the whole path. A prefix ending
        // in '/', from a doubled or trailing slash, is skipped below.
        const std::string folder = path.substr(0, end);
        if (!folder.empty() && folder.back() != '/' && ::mkdir(folder.c_str(), mode_t(mode)) != 0 && errno != EEXIST) {
            *why = std::strerror(errno);
            return false;
        }
        if (end == std::string::npos) break;
    }
    // EEXIST is also what mkdir reports for a plain file, so only this check tells a folder from
    // one. stat follows links: a link to a folder passes.
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) {
        *why = std::strerror(errno);
        return false;
    }
    if (!S_ISDIR(info.st_mode)) {
        *why = "not a folder";
        return false;
    }
    return true;
}

std::string privateFolderCreate(const std::string& parent, const std::string& prefix)
{
    if (parent.empty())
        return std::string();
    std::string path = parent;
    if (path.back() != '/')
        path += '/';
    path += prefix;
    path += "XXXXXX";
    // mkdtemp replaces the X's in place, so it needs a writable, null-terminated copy.
    std::vector<char> buffer(path.begin(), path.end());
    buffer.push_back('\0');
    if (::mkdtemp(buffer.data()) == nullptr)
        return std::string();
    return std::string(buffer.data());
}

bool privateFolderRemove(const std::string& folder)
{
    if (folder.empty())
        return false;
    const int dirFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (dirFd < 0)
        return false;
    // On success the stream owns dirFd, and closedir closes it; only the failure path closes it by
    // hand.
    DIR* dir = ::fdopendir(dirFd);
    if (dir == nullptr) {
        ::close(dirFd);
        return false;
    }
    bool ok = true;
    while (const dirent* entry = ::readdir(dir)) {
        if (std::strcmp(entry->d_name, ".") == 0 || std::strcmp(entry->d_name, "..") == 0)
            continue;
        // Without AT_REMOVEDIR a subfolder is not removed; the loop still goes on to the other
        // entries.
        if (::unlinkat(dirFd, entry->d_name, 0) != 0)
            ok = false;
    }
    ::closedir(dir);
    return ::rmdir(folder.c_str()) == 0 && ok;
}

bool privateFileWriteNew(const std::string& path, const void* bytes, size_t n)
{
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    bool ok = writeAll(fd, static_cast<const uint8_t*>(bytes), n);
    // close can report a write error that write itself did not.
    if (::close(fd) != 0)
        ok = false;
    if (!ok)
        ::unlink(path.c_str()); // the name was ours: O_EXCL created it
    return ok;
}

bool privateFileRead(const std::string& path, std::vector<uint8_t>& out)
{
    out.clear();
    const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat info;
    // The checks use the open descriptor, so they hold for the very file that is read, even if the
    // name is replaced meanwhile.
    bool ok = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_uid == ::geteuid() && info.st_size >= 0;
    if (ok) {
        out.resize(size_t(info.st_size));
        size_t at = 0;
        while (ok && at < out.size()) {
            const ssize_t got = ::read(fd, out.data() + at, out.size() - at);
            if (got < 0 && errno == EINTR)
                continue;
            // End of file before st_size bytes means the file shrank, which fails rather than
            // giving a partial result. An empty file skips the loop and succeeds.
            if (got <= 0)
                ok = false;
            else
                at += size_t(got);
        }
    }
    ::close(fd);
    if (!ok)
        out.clear();
    return ok;
}

bool privateFileRemove(const std::string& path) { return ::unlink(path.c_str()) == 0; }
