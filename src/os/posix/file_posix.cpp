// Open files and file status on POSIX hosts.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <ctime>
#include <map>
#include <utility>

#include "os/os.h"

namespace os {

namespace {

// The files open through OpenFile, by device and inode: Windows opens them without delete
// sharing, so RemoveFile refuses them while they are open.
using FileIdentity = std::pair<dev_t, ino_t>;
std::map<int, FileIdentity> g_openFiles;
// The host paths of the files OpenFile made exclusively, for RenameOpenFile.
std::map<int, std::string> g_exclusivePaths;

// Compares device and inode instead of paths, so a file opened under one name is also recognised
// through another hard link to it.
bool IsOpenThroughSeam(const struct stat& st) {
    for (const auto& open : g_openFiles)
        if (open.second == FileIdentity(st.st_dev, st.st_ino)) return true;
    return false;
}

}  // namespace

FileHandle OpenFile(const char* path, OpenMode mode, ErrorCode* error) {
    std::string host = ToHostPath(path);
    int flags = O_RDONLY;
    if (mode == OpenMode::CreateTruncate) flags = O_RDWR | O_CREAT | O_TRUNC;
    if (mode == OpenMode::CreateExclusive) flags = O_RDWR | O_CREAT | O_EXCL;
    if (mode == OpenMode::ReadWriteShared) flags = O_RDWR | O_CREAT;
    int fd = ::open(host.c_str(), flags | O_CLOEXEC, 0666);
    if (fd < 0) {
        *error = errno;
        return kNoFile;
    }
    struct stat st;
    if (mode == OpenMode::ReadShared && ::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) {
        ::close(fd);
        *error = EACCES;
        return kNoFile;
    }
    if (::fstat(fd, &st) == 0) g_openFiles[fd] = FileIdentity(st.st_dev, st.st_ino);
    if (mode == OpenMode::CreateExclusive) g_exclusivePaths[fd] = host;
    return fd;
}

// Repeats short reads, so a result below count means the end of the file was reached. With count
// 10 and 4 bytes left, the first read gives 4, the second gives 0, and the result is 4. An error
// after a partial read still returns -1, with the file position already moved.
long ReadFile(FileHandle file, void* buffer, unsigned long count, ErrorCode* error) {
    unsigned long done = 0;
    auto* out = static_cast<char*>(buffer);
    while (done < count) {
        ssize_t got = ::read(static_cast<int>(file), out + done, count - done);
        if (got < 0) {
            // A signal interrupted the call before any data moved, so the same read is tried
            // again.
            if (errno == EINTR) continue;
            *error = errno;
            return -1;
        }
        if (got == 0) break;
        done += static_cast<unsigned long>(got);
    }
    return static_cast<long>(done);
}

bool WriteFile(FileHandle file, const void* buffer, unsigned long count, ErrorCode* error) {
    unsigned long done = 0;
    const auto* in = static_cast<const char*>(buffer);
    // write may take only part of the data, so each round goes on from the first byte not yet
    // written. A count of 0 makes no call and succeeds.
    while (done < count) {
        ssize_t put = ::write(static_cast<int>(file), in + done, count - done);
        if (put < 0) {
            if (errno == EINTR) continue;
            *error = errno;
            return false;
        }
        done += static_cast<unsigned long>(put);
    }
    return true;
}

bool CloseFile(FileHandle file, ErrorCode* error) {
    g_openFiles.erase(static_cast<int>(file));
    g_exclusivePaths.erase(static_cast<int>(file));
    if (::close(static_cast<int>(file)) != 0) {
        *error = errno;
        return false;
    }
    return true;
}

bool SeekFile(FileHandle file, std::uint64_t offset, ErrorCode* error) {
    if (::lseek(static_cast<int>(file), static_cast<off_t>(offset), SEEK_SET) < 0) {
        *error = errno;
        return false;
    }
    return true;
}

bool WriteFileAt(FileHandle file, unsigned long offset, const void* buffer, unsigned long count,
                 FileEnd end, ErrorCode* error) {
    int fd = static_cast<int>(file);
    struct stat before;
    // The stamp has to be read before the first write, since the comparison at the end needs the
    // old one. If it cannot be read, the time step is skipped and the write still counts as
    // successful.
    bool haveBefore = ::fstat(fd, &before) == 0;
    unsigned long done = 0;
    const auto* in = static_cast<const char*>(buffer);
    while (done < count) {
        // pwrite takes its own offset and leaves the descriptor's file position alone, so a later
        // ReadFile or WriteFile continues where it was.
        ssize_t put = ::pwrite(fd, in + done, count - done, static_cast<off_t>(offset + done));
        if (put < 0) {
            if (errno == EINTR) continue;
            *error = errno;
            return false;
        }
        done += static_cast<unsigned long>(put);
    }
    // The new length is offset + count: 20 bytes written at offset 100 leave a file of 120 bytes.
    // This comes before the second fstat because changing the length can move the time as well.
    if (end == FileEnd::AfterWrite && ::ftruncate(fd, static_cast<off_t>(offset + count)) != 0) {
        *error = errno;
        return false;
    }
    struct stat after;
    if (haveBefore && ::fstat(fd, &after) == 0) {
        const timespec& old = before.st_mtim;
        const timespec& now = after.st_mtim;
        if (now.tv_sec < old.tv_sec || (now.tv_sec == old.tv_sec && now.tv_nsec <= old.tv_nsec)) {
            // Still the old stamp: one nanosecond later.
            struct timespec times[2];
            times[0].tv_sec = 0;
            // UTIME_OMIT leaves the access time as it is; only the last-write time is set.
            times[0].tv_nsec = UTIME_OMIT;
            times[1] = old;
            // Carries into the seconds, because a nanosecond field of 1000000000 is not valid: 5 s
            // 999999999 ns becomes 6 s 0 ns.
            if (++times[1].tv_nsec == 1000000000L) {
                times[1].tv_nsec = 0;
                ++times[1].tv_sec;
            }
            if (::futimens(fd, times) != 0) {
                *error = errno;
                return false;
            }
        }
    }
    return true;
}

bool GetFileStatus(const char* path, FileStatus* status, ErrorCode* error) {
    struct stat st;
    if (::stat(ToHostPath(path).c_str(), &st) != 0) {
        *error = errno;
        return false;
    }
    // Only whole seconds are kept; the fraction that WriteFileAt may have advanced does not show
    // here.
    status->modified = st.st_mtime;
    status->size = static_cast<std::uint64_t>(st.st_size);
    std::uint32_t attributes = 0;
    if (S_ISDIR(st.st_mode)) attributes |= kAttrDirectory;
    // Looks at the owner's write bit alone, the same bit that SetReadOnly and RemoveFile go by,
    // and not at whether this process could write.
    if ((st.st_mode & S_IWUSR) == 0) attributes |= kAttrReadOnly;
    if (!S_ISDIR(st.st_mode)) attributes |= kAttrArchive;
    status->attributes = attributes;
    return true;
}

// Sets the access time to the same value as the last-write time, with a zero fraction.
bool SetOpenFileTime(FileHandle file, std::int64_t modified, ErrorCode* error) {
    struct timespec times[2];
    times[0].tv_sec = static_cast<time_t>(modified);
    times[0].tv_nsec = 0;
    times[1] = times[0];
    if (::futimens(static_cast<int>(file), times) != 0) {
        *error = errno;
        return false;
    }
    return true;
}

bool OpenFileHasAttributes(FileHandle file, std::uint32_t attributes) {
    struct stat st;
    if (::fstat(static_cast<int>(file), &st) != 0) return false;
    // Only the read-only bit is kept here (as the owner's write permission).
    return ((st.st_mode & S_IWUSR) == 0) == ((attributes & kAttrReadOnly) != 0);
}

RenameResult RenameOpenFile(FileHandle file, const char* to) {
    auto found = g_exclusivePaths.find(static_cast<int>(file));
    if (found == g_exclusivePaths.end()) return RenameResult::notDone;
    std::string hostTo = ToHostPath(to);
    struct stat st;
    if (::lstat(hostTo.c_str(), &st) == 0) return RenameResult::nameTaken;
    if (::rename(found->second.c_str(), hostTo.c_str()) != 0) return RenameResult::notDone;
    found->second = hostTo;
    return RenameResult::renamed;
}

// Works in three steps: make the file writable, set the time, then take write permission away if
// kAttrReadOnly is asked for. Without that bit the file ends up writable by its owner, even if it
// was read-only before.
bool SetFileTimeAndAttributes(const char* path, std::int64_t modified, std::uint32_t attributes,
                              ErrorCode* error) {
    std::string host = ToHostPath(path);
    struct stat st;
    if (::stat(host.c_str(), &st) != 0) {
        *error = errno;
        return false;
    }
    // Write permission first, so that the time can be set on a file that was read-only.
    mode_t writable = st.st_mode | S_IWUSR;
    // The mask drops the file-type bits that st_mode also carries, so that 0100644 is passed as
    // 0644.
    if (::chmod(host.c_str(), writable & 07777) != 0) {
        *error = errno;
        return false;
    }
    struct timespec times[2];
    times[0].tv_sec = static_cast<time_t>(modified);
    times[0].tv_nsec = 0;
    times[1] = times[0];
    if (::utimensat(AT_FDCWD, host.c_str(), times, 0) != 0) {
        *error = errno;
        return false;
    }
    // Has to come last, after the time is set. It removes the write bits of owner, group and
    // others, so 0664 becomes 0444.
    if (attributes & kAttrReadOnly) {
        mode_t readOnly = writable & ~static_cast<mode_t>(S_IWUSR | S_IWGRP | S_IWOTH);
        if (::chmod(host.c_str(), readOnly & 07777) != 0) {
            *error = errno;
            return false;
        }
    }
    return true;
}

bool SetReadOnly(const char* path, bool readOnly, ErrorCode* error) {
    std::string host = ToHostPath(path);
    struct stat st;
    if (::stat(host.c_str(), &st) != 0) {
        *error = errno;
        return false;
    }
    // Setting removes all three write bits, but clearing gives back only the owner's: 0666 becomes
    // 0444 and then 0644.
    mode_t mode = readOnly ? st.st_mode & ~static_cast<mode_t>(S_IWUSR | S_IWGRP | S_IWOTH)
                           : st.st_mode | S_IWUSR;
    if (mode != st.st_mode && ::chmod(host.c_str(), mode & 07777) != 0) {
        *error = errno;
        return false;
    }
    return true;
}

// Uses lstat, so a symbolic link is judged and removed as itself and its target stays. A missing
// path or a directory gives false.
bool RemoveFile(const char* path) {
    std::string host = ToHostPath(path);
    struct stat st;
    if (::lstat(host.c_str(), &st) != 0 || S_ISDIR(st.st_mode)) return false;
    // Windows refuses to delete a read-only file, and one that is open.
    if (!S_ISLNK(st.st_mode) && ((st.st_mode & S_IWUSR) == 0 || IsOpenThroughSeam(st)))
        return false;
    return ::unlink(host.c_str()) == 0;
}

// A result of 0 means failure, but a file stamped exactly at 1970-01-01 UTC gives it too.
std::int32_t StatModifiedTime(const char* path) {
    struct stat st;
    if (::stat(ToHostPath(path).c_str(), &st) != 0) return 0;
    return static_cast<std::int32_t>(st.st_mtime);
}

}  // namespace os
