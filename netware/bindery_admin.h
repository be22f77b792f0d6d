#pragma once
// Bindery administration on one file-server connection: create a print queue
// or a print-server object with everything it needs (properties, folder,
// trustee rights, operators and users), and make a print server a server of
// a queue. Each returns 0 or the client library's code; a creation that fails
// half-way removes what it made.

#include <cstdint>
#include <string>

int CreateBinderyQueue(const std::string& queue, uint32_t conn);
// 0 at once, changing nothing, when the print server exists already.
int CreateBinderyPrintServer(const std::string& printServer, uint32_t conn);
int AddQueueServer(const std::string& queue, const std::string& printServer, uint32_t conn);
// 1 when the id (as the client hands it over) is in the queue's Q_SERVERS set.
int IsQueueServer(uint32_t conn, const std::string& queue, uint32_t printServerId);
