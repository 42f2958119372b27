/*
 * Writes the content to a temporary file, flushes it, renames it over the target and then flushes
 * the folder. Each step must finish before the next, since the rename is what makes the new
 * content visible. A failure up to and including the rename returns false with the target
 * unchanged.
 */
#include "engine/store/AtomicFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <cstring>

namespace engine {
namespace {

bool fail(std::string* error, const std::string& what) {
    if (error) *error = what + ": " + std::strerror(errno);
    return false;
}

// "a/b.txt" gives "a", "/b.txt" gives "/", and a bare "b.txt" gives ".".
std::string folderOf(const std::string& path) {
    auto slash = path.rfind('/');
    return slash == std::string::npos ? "." : path.substr(0, slash == 0 ? 1 : slash);
}

}  // namespace

bool writeFileAtomically(const std::string& path, std::string_view content, const AtomicWriteOptions& options,
                         std::string* error) {
    // Beside the target, because a rename cannot cross file systems.
    const std::string temp = path + ".tmp";
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, options.mode);
    if (fd < 0) return fail(error, "cannot create " + temp);
    // The mode given to open() is filtered by the umask; secrets must end up exactly as asked.
    ::fchmod(fd, options.mode);
    const char* data = content.data();
    std::size_t left = content.size();
    // write may take only part of the data, so the loop goes on from where it stopped.
    while (left > 0) {
        ssize_t n = ::write(fd, data, left);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            ::close(fd);
            ::unlink(temp.c_str());
            return fail(error, "cannot write " + temp);
        }
        data += n;
        left -= static_cast<std::size_t>(n);
    }
    if (::fsync(fd) != 0) {
        ::close(fd);
        ::unlink(temp.c_str());
        return fail(error, "cannot flush " + temp);
    }
    ::close(fd);
    if (options.beforeRename) options.beforeRename();
    if (::rename(temp.c_str(), path.c_str()) != 0) {
        ::unlink(temp.c_str());
        return fail(error, "cannot rename " + temp);
    }
    // Makes the rename itself durable.
    int dir = ::open(folderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return true;
}

}  // namespace engine
