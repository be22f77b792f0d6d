#pragma once
// The files on a file server that tell a print server which bindery queues it
// services: FILESERV (further file servers), ROUTING (PServer mode: server,
// queue and port of each serviced queue), QUEUE.nnn and PRINT.nnn (RPrinter
// mode, per remote printer number). They live in the print server's folder
// "FS\SYS\SYSTEM\<8 hex digits of its object id>" and are reached only as
// NetWare paths (platform/netpath), tried first as given and then in the
// network form with two backslashes in front.
//
// Records are fixed: names zero-terminated in zero-filled 48-byte fields,
// numbers little-endian. A record whose name field has no zero is no record
// of ours and is skipped; a partial last record is not read; names over 47
// characters are refused. The readers and writers show nothing: they return
// -1 for file problems and the client's code for bindery problems.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/netpath/network_file.h"

constexpr int kNwModeRPrinter = 3;  // the queue-file kind of RPrinter mode

constexpr size_t kFileServerRecordSize = 48;
constexpr size_t kRoutingRecordSize = 98;
constexpr size_t kQueueRecordSize = 49;
constexpr size_t kPrinterRecordSize = 70;

uint32_t SwapBytes32(uint32_t value);
// "FS\SYS\SYSTEM\0000abcd" for the print server's id on that file server.
int GetPrintServerDir(const std::string& fileServer, const std::string& printServer,
                      std::string& path);
// Appends the FILESERV names that are file servers there and not yet in the list.
int ReadFileServerList(const std::string& fileServer, const std::string& printServer,
                       std::vector<std::string>& list);
// The list the file holds already is not written again.
int WriteFileServerList(const std::string& fileServer, const std::string& printServer,
                        const std::vector<std::string>& list);
// QUEUE.nnn for kind 3 (RPrinter), ROUTING for any other; mode "r" or "w".
std::unique_ptr<CNetworkFile> OpenQueueFile(const char* mode, const std::string& fileServer,
                                            const std::string& printServer, int kind,
                                            int printerNumber);
// The next whole record of ours: 0, or -1 at the end. port is 0-based, -1 unassigned.
int ReadQueueRecord(CNetworkFile& file, int kind, std::string& fileServer, std::string& queue,
                    int& port);
// An unassigned port (below 0) is written as port 1.
int WriteQueueRecord(CNetworkFile& file, int kind, const std::string& fileServer,
                     const std::string& queue, int port);
// The records of a whole ROUTING or QUEUE file, built before it is written.
int AppendQueueRecord(std::string& bytes, int kind, const std::string& fileServer,
                      const std::string& queue, int port);
constexpr int kQueueFileOpenFailed = -1;
constexpr int kQueueFileWriteFailed = -2;
// Replaces the file with the records; a file that holds them already is left
// alone (nothing is opened for writing). 0 or one of the two failures.
int WriteQueueFile(const std::string& fileServer, const std::string& printServer, int kind,
                   int printerNumber, const std::string& records);
// The same record as before is not written again.
int WritePrinterFile(const std::string& fileServer, const std::string& printServer,
                     int printerNumber);
