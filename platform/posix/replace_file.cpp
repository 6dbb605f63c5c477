// Replacing a file: a temporary file, fsync, rename, and fsync of the folder;
// and the lock that saves from several processes take in turn (flock).
#include "platform/file/replace_file.h"
#include "platform/file/user_files.h"

#include <errno.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

bool WriteAll(int fd, const std::string& text)
{
    size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = write(fd, text.data() + done, text.size() - done);
        if (n < 0)
            return false;
        done += (size_t)n;
    }
    return true;
}

// Makes the rename itself durable.
void SyncFolder(const std::string& folder)
{
    const int dir = open(folder.c_str(), O_RDONLY | O_DIRECTORY);
    if (dir < 0)
        return;
    fsync(dir);
    close(dir);
}

}  // namespace

namespace platform {

bool ReplaceFileContents(const std::string& path, const std::string& contents)
{
    const char* fileName = path.c_str();
    struct stat old;
    const bool replacing = stat(fileName, &old) == 0;
    if (replacing && access(fileName, W_OK) != 0)
        return false;

    const std::string tempName = path + "." + std::to_string((long)getpid()) + ".tmp";
    const int fd = open(tempName.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
    if (fd < 0)
        return false;
    if (replacing)
        fchmod(fd, old.st_mode & 07777);
    const bool written = WriteAll(fd, contents) && fsync(fd) == 0;
    const bool closed = close(fd) == 0;
    if (!written || !closed || rename(tempName.c_str(), fileName) != 0) {
        unlink(tempName.c_str());
        return false;
    }
    SyncFolder(FolderOf(path));
    return true;
}

FileLock::FileLock(const std::string& path)
{
    for (;;) {
        const int fd = open(path.c_str(), O_RDONLY | O_CREAT | O_CLOEXEC, 0666);
        if (fd < 0)
            return;
        int locked;
        do
            locked = flock(fd, LOCK_EX);
        while (locked != 0 && errno == EINTR);
        // Another save may have renamed a new file over the one opened here
        // while this one waited: then the lock is on a file nobody reads.
        struct stat opened, named;
        if (locked != 0 || fstat(fd, &opened) != 0) {
            close(fd);
            return;
        }
        if (stat(path.c_str(), &named) == 0 && named.st_dev == opened.st_dev && named.st_ino == opened.st_ino) {
            m_handle = fd;
            return;
        }
        close(fd);
    }
}

FileLock::~FileLock()
{
    if (m_handle != -1)
        close((int)m_handle);  // releases the lock
}

}  // namespace platform
