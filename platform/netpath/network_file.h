#pragma once
// NetWare paths ("FS\SYS\SYSTEM\00000012\ROUTING", or "\\FS\SYS\..." in the
// network form) reach files only through this layer, as a workstation's
// redirector would: the client library maps a path to the file behind it and
// decides who may write it (by the file server's trustee rights, never by
// local file modes). The binding installs that resolver when it loads the
// library; without it every open and test fails, and no NetWare path is ever
// opened as a local file.
//
// A file opened for writing is written to a temporary file beside its target
// and replaces it only at Commit (flushed to disk, then renamed), so a failed
// or abandoned write leaves the old file byte for byte as it was.

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/registry/user_file_writer.h"

namespace netpath {

// Access-test modes, as the client library's access export takes them.
constexpr uint32_t kAccessExists = 0;
constexpr uint32_t kAccessWrite = 2;

// 0 and the local file behind a network path, else the client's code.
using MapFn = int32_t (*)(const std::string& networkPath, std::string* localPath);
// 0 when the path exists (kAccessExists) or may also be written (kAccessWrite).
using AccessFn = int32_t (*)(const std::string& networkPath, uint32_t mode);

void InstallResolver(MapFn map, AccessFn access);
bool HasResolver();

// Test hooks: the n-th Write from now fails (0: none), or every Commit fails.
void FailNthWriteForTest(int n);
void FailCommitForTest(bool fail);

}  // namespace netpath

bool NetPathExists(const std::string& networkPath);
bool NetPathWritable(const std::string& networkPath);

class CNetworkFile {
public:
    CNetworkFile() = default;
    ~CNetworkFile();  // an uncommitted write is abandoned
    CNetworkFile(const CNetworkFile&) = delete;
    CNetworkFile& operator=(const CNetworkFile&) = delete;

    // mode "r" or "w". "w" needs the write right on the file, or on its
    // folder when the file is new.
    bool Open(const std::string& networkPath, const char* mode);
    bool IsOpen() const { return m_fd >= 0 || m_writer.IsOpen(); }
    // Up to size bytes; fewer only at the end of the file; -1 on error.
    long Read(void* buffer, size_t size);
    // The whole block or false.
    bool Write(const void* data, size_t size);
    // "w": flush and replace the target; "r": close. False when the target
    // was not replaced (the old file stays).
    bool Commit();
    // "w": drop what was written; "r": close.
    void Abandon();

private:
    int m_fd = -1;             // "r"
    CUserFileWriter m_writer;  // "w"
};
