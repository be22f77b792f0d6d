/*
 * Opens a file the user named for reading only after stat shows a regular file, then checks the
 * descriptor again. Every refusal comes back as -1, with errno set and, when asked for, the reason
 * in words.
 */
#include "platform/registry/user_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace {

int Refuse(int error, std::string* why) {
    if (why) *why = error == EINVAL ? "not a regular file" : std::strerror(error);
    errno = error;
    return -1;
}

}  // namespace

int OpenUserFile(const std::string& path, std::string* why) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return Refuse(errno, why);
    if (!S_ISREG(st.st_mode)) return Refuse(EINVAL, why);
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return Refuse(errno, why);
    // A FIFO or device swapped in after the stat is caught here, and its descriptor is closed
    // before the refusal.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return Refuse(EINVAL, why);
    }
    return fd;
}

std::string UserFileProblem(const std::string& path) {
    std::string why;
    const int fd = OpenUserFile(path, &why);
    if (fd >= 0) ::close(fd);
    return why;
}
