#include "netware/print_server_files.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "access/env/nw_binding.h"

namespace {

constexpr size_t kNameField = 48;
// A name fills at most 47 bytes, so the zeroed record keeps a terminator in the field's last byte.
constexpr size_t kMaxName = kNameField - 1;

// The network form of a path: two backslashes in front.
std::string NetworkForm(const std::string& path) {
    return "\\\\" + path;
}

bool ExistsEither(const std::string& path) {
    return NetPathExists(path) || NetPathExists(NetworkForm(path));
}

std::unique_ptr<CNetworkFile> OpenEither(const std::string& path, const char* mode) {
    auto file = std::make_unique<CNetworkFile>();
    if (file->Open(path, mode) || file->Open(NetworkForm(path), mode)) return file;
    return nullptr;
}

// The name of a field, or false when the field holds no zero.
bool FieldName(const char* field, std::string& name) {
    // Only the first 48 bytes are searched, so a field without a zero there is rejected and the
    // readers skip its record.
    const void* end = std::memchr(field, 0, kNameField);
    if (!end) return false;
    name.assign(field, static_cast<const char*>(end) - field);
    return true;
}

// No terminator is written; the field relies on the record being zeroed beforehand. A 48-character
// name is refused.
bool PutName(char* field, const std::string& name) {
    if (name.size() > kMaxName) return false;
    std::memcpy(field, name.data(), name.size());
    return true;
}

// The file's bytes as they stand; false when it cannot be read.
bool ReadWhole(const std::string& path, std::string& bytes) {
    auto file = OpenEither(path, "r");
    if (!file) return false;
    bytes.clear();
    char block[512];
    // The read loop stops on end of file (0) or on an error (negative); only the first counts as
    // success.
    long n = 0;
    while ((n = file->Read(block, sizeof block)) > 0) bytes.append(block, static_cast<size_t>(n));
    file->Commit();
    return n == 0;
}

// A file that cannot be read counts as different, so the writer goes on to write it.
bool Holds(const std::string& path, const std::string& bytes) {
    std::string old;
    return ReadWhole(path, old) && old == bytes;
}

// The connection lookup's error is returned first. The folder comes from GetPrintServerDir, which
// finds the connection again.
int FolderOf(const std::string& fileServer, const std::string& printServer, uint32_t* conn,
             std::string& folder) {
    NWRC rc = NwFindServerConnection(fileServer.c_str(), 0, conn, 0);
    if (rc != 0) return rc;
    return GetPrintServerDir(fileServer, printServer, folder);
}

}  // namespace

// Example: 0x12345678 becomes 0x78563412.
uint32_t SwapBytes32(uint32_t value) {
    return (value >> 24) | (value >> 8 & 0xFF00) | (value << 8 & 0xFF0000) | (value << 24);
}

int GetPrintServerDir(const std::string& fileServer, const std::string& printServer,
                      std::string& path) {
    uint32_t conn = 0;
    NWRC rc = NwFindServerConnection(fileServer.c_str(), 0, &conn, 0);
    if (rc != 0) return rc;
    uint32_t id = 0;
    rc = NwLookUpObjectId(conn, printServer.c_str(), NW_TYPE_PRINT_SERVER, &id);
    if (rc != 0) return rc;
    char hex[9];
    // Eight lowercase hex digits plus the terminator fill hex. For file server FS1, an id that
    // swaps to 0x0001A2B3 gives FS1\SYS\SYSTEM\0001a2b3.
    std::snprintf(hex, sizeof hex, "%08x", SwapBytes32(id));
    path = fileServer + "\\SYS\\SYSTEM\\" + hex;
    return 0;
}

// Appends to list without clearing it. It skips empty or unterminated names, names already
// present, and names the file server does not know as file servers. A missing print server object,
// or a FILESERV that is not writable, returns 0 with nothing added.
int ReadFileServerList(const std::string& fileServer, const std::string& printServer,
                       std::vector<std::string>& list) {
    uint32_t conn = 0;
    NWRC rc = NwFindServerConnection(fileServer.c_str(), 0, &conn, 0);
    if (rc != 0) return rc;
    uint32_t id = 0;
    rc = NwLookUpObjectId(conn, printServer.c_str(), NW_TYPE_PRINT_SERVER, &id);
    // Other lookup failures are not returned here; GetPrintServerDir repeats the lookup and
    // reports them.
    if (rc == NW_ERR_NO_SUCH_OBJECT) return 0;
    std::string path;
    rc = GetPrintServerDir(fileServer, printServer, path);
    if (rc != 0) return rc;
    path += "\\FILESERV";
    if (!NetPathWritable(path) && !NetPathWritable(NetworkForm(path))) return 0;
    auto file = OpenEither(path, "r");
    if (!file) return -1;
    char record[kFileServerRecordSize];
    while (file->Read(record, sizeof record) == static_cast<long>(sizeof record)) {
        std::string name;
        if (!FieldName(record, name) || name.empty()) continue;
        if (std::find(list.begin(), list.end(), name) != list.end()) continue;
        uint32_t serverId = 0;
        if (NwLookUpObjectId(conn, name.c_str(), NW_TYPE_FILE_SERVER, &serverId) == 0)
            list.push_back(name);
    }
    file->Commit();
    return 0;
}

int WriteFileServerList(const std::string& fileServer, const std::string& printServer,
                        const std::vector<std::string>& list) {
    uint32_t conn = 0;
    std::string folder;
    int rc = FolderOf(fileServer, printServer, &conn, folder);
    if (rc != 0) return rc;
    if (!ExistsEither(folder)) return -1;
    std::string bytes;
    // All records are built before any file is opened, so an over-long name fails with -1 and
    // leaves the file alone.
    for (const auto& name : list) {
        char record[kFileServerRecordSize] = {};
        if (!PutName(record, name)) return -1;
        bytes.append(record, sizeof record);
    }
    // The same list again is nothing to write.
    if (Holds(folder + "\\FILESERV", bytes)) return 0;
    auto file = OpenEither(folder + "\\FILESERV", "w");
    if (!file) return -1;
    for (size_t at = 0; at < bytes.size(); at += kFileServerRecordSize)
        if (!file->Write(bytes.data() + at, kFileServerRecordSize)) {
            file->Abandon();
            return -1;
        }
    return file->Commit() ? 0 : -1;
}

namespace {
// Printer 7 in RPrinter mode gives \QUEUE.007; every other kind uses \ROUTING whatever the printer
// number.
std::string QueueFileName(int kind, int printerNumber) {
    char name[32];
    if (kind == kNwModeRPrinter)
        std::snprintf(name, sizeof name, "\\QUEUE.%03i", printerNumber);
    else
        std::snprintf(name, sizeof name, "\\ROUTING");
    return name;
}
}  // namespace

std::unique_ptr<CNetworkFile> OpenQueueFile(const char* mode, const std::string& fileServer,
                                            const std::string& printServer, int kind,
                                            int printerNumber) {
    uint32_t conn = 0;
    std::string folder;
    if (FolderOf(fileServer, printServer, &conn, folder) != 0) return nullptr;
    if (!ExistsEither(folder)) return nullptr;
    return OpenEither(folder + QueueFileName(kind, printerNumber), mode);
}

// RPrinter records hold the queue name with byte 48 set to 1. Routing records hold the file server
// at 0, the queue at 48, and port+1 little-endian at bytes 96 and 97. Port 2 stores 3, 0, and a
// negative port stores 1, the same as port 0.
int AppendQueueRecord(std::string& bytes, int kind, const std::string& fileServer,
                      const std::string& queue, int port) {
    char record[kRoutingRecordSize] = {};
    size_t size;
    if (kind == kNwModeRPrinter) {
        if (!PutName(record, queue)) return -1;
        record[48] = 1;
        size = kQueueRecordSize;
    } else {
        if (!PutName(record, fileServer) || !PutName(record + kNameField, queue)) return -1;
        const int stored = (port < 0 ? 0 : port) + 1;
        record[96] = static_cast<char>(stored & 0xFF);
        record[97] = static_cast<char>(stored >> 8 & 0xFF);
        size = kRoutingRecordSize;
    }
    bytes.append(record, size);
    return 0;
}

int WriteQueueFile(const std::string& fileServer, const std::string& printServer, int kind,
                   int printerNumber, const std::string& records) {
    uint32_t conn = 0;
    std::string folder;
    if (FolderOf(fileServer, printServer, &conn, folder) != 0 || !ExistsEither(folder))
        return kQueueFileOpenFailed;
    const std::string path = folder + QueueFileName(kind, printerNumber);
    if (Holds(path, records)) return 0;
    auto file = OpenEither(path, "w");
    if (!file) return kQueueFileOpenFailed;
    const size_t size = kind == kNwModeRPrinter ? kQueueRecordSize : kRoutingRecordSize;
    // The last chunk is cut to what records holds, so a trailing partial record is written as it
    // stands.
    for (size_t at = 0; at < records.size(); at += size)
        if (!file->Write(records.data() + at, std::min(size, records.size() - at))) {
            file->Abandon();
            return kQueueFileWriteFailed;
        }
    return file->Commit() ? 0 : kQueueFileWriteFailed;
}

// Records that do not parse are skipped until one does, and -1 comes only at end of file. RPrinter
// reads set only queue, leaving fileServer and port untouched.
int ReadQueueRecord(CNetworkFile& file, int kind, std::string& fileServer, std::string& queue,
                    int& port) {
    const bool rprinter = kind == kNwModeRPrinter;
    const size_t size = rprinter ? kQueueRecordSize : kRoutingRecordSize;
    char record[kRoutingRecordSize];
    while (file.Read(record, size) == static_cast<long>(size)) {
        if (rprinter) {
            if (!FieldName(record, queue)) continue;
            return 0;
        }
        std::string server, name;
        if (!FieldName(record, server) || !FieldName(record + kNameField, name)) continue;
        // The port bytes are read as signed 16 bits, so FF FF is -1. A stored 3 gives port 2, and
        // a stored 0 or below gives -1.
        const auto stored = static_cast<int16_t>(static_cast<uint8_t>(record[96]) |
                                                 static_cast<uint8_t>(record[97]) << 8);
        fileServer = server;
        queue = name;
        // 0 and the values below it are no port: unassigned.
        port = stored >= 1 ? stored - 1 : -1;
        return 0;
    }
    return -1;
}

// Writes one record, built as AppendQueueRecord builds it, at the file's current position.
int WriteQueueRecord(CNetworkFile& file, int kind, const std::string& fileServer,
                     const std::string& queue, int port) {
    std::string record;
    if (AppendQueueRecord(record, kind, fileServer, queue, port) != 0) return -1;
    return file.Write(record.data(), record.size()) ? 0 : -1;
}

int WritePrinterFile(const std::string& fileServer, const std::string& printServer,
                     int printerNumber) {
    uint32_t conn = 0;
    std::string folder;
    int rc = FolderOf(fileServer, printServer, &conn, folder);
    if (rc != 0) return rc;
    if (!ExistsEither(folder)) return -1;
    char name[32];
    std::snprintf(name, sizeof name, "\\PRINT.%03i", printerNumber);
    const std::string path = folder + name;
    // Only the first 48 bytes survive from an old file; the rest is zeroed before the fixed values
    // below are set. A new file for printer 7 gets the name "Printer7".
    unsigned char record[kPrinterRecordSize] = {};
    if (auto old = OpenEither(path, "r")) {
        old->Read(record, kNameField);  // the printer's name stays as it was
        old->Commit();
    } else {
        std::snprintf(reinterpret_cast<char*>(record), kNameField, "Printer%i", printerNumber);
    }
    record[48] = 14;
    record[50] = 1;
    record[52] = 7;
    record[56] = 3;
    record[58] = 5;
    record[60] = 8;
    if (Holds(path, std::string(reinterpret_cast<const char*>(record), sizeof record))) return 0;
    auto file = OpenEither(path, "w");
    if (!file) return -1;
    if (!file->Write(record, sizeof record)) {
        file->Abandon();
        return -1;
    }
    return file->Commit() ? 0 : -1;
}
