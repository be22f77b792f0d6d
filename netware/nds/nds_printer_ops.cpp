/*
 * Writes one printer's setup to the directory through the NetWare print-services calls, each step
 * returning 0 or the first error code. Save runs them in order: it sets the default queue and
 * removes queues no longer listed, then for each listed queue it attaches the print server and
 * adds the queue to the printer, and last it sets the printer number. Each step reads before it
 * writes. Codes meaning already attached, already existing or already a member count as success,
 * so a repeated save with the same list succeeds again.
 */
#include "netware/nds/nds_printer_ops.h"

#include <cstring>

#include "access/env/nw_binding.h"
#include "netware/nds/nds_common.h"

namespace {
// Values of m_nMode: kPServer numbers printers by port, and kRPrinter skips the bindery steps in
// AttachQueue.
constexpr int kPServer = 2, kRPrinter = 3;

NwPsValue Value(const std::string& name, const std::string& text = {}, uint32_t number = 0) {
    // The value starts zeroed and at most size-1 characters are copied, so name and text always
    // end in a terminator; longer names are cut.
    NwPsValue v{};
    name.copy(v.name, sizeof v.name - 1);
    text.copy(v.text, sizeof v.text - 1);
    v.number = number;
    return v;
}

std::string NameOf(const NwPsValue& v) {
    return std::string(v.name, strnlen(v.name, sizeof v.name));
}
}  // namespace

bool NdsPrinterOps::IsListed(const std::vector<std::string>& queues, const std::string& name) {
    for (const auto& q : queues)
        if (SameNdsName(q, name)) return true;
    return false;
}

int NdsPrinterOps::Save(const std::vector<std::string>& queues, unsigned& number) {
    int result = 0;
    // An empty list leaves the printer's default and existing queues as they are and goes straight
    // to the number.
    if (!queues.empty()) {
        result = SetDefaultQueue(queues);
        if (result == 0) result = RemoveStaleQueues(queues);
    }
    // The loop stops at the first failing queue. The number step runs only if every queue
    // succeeded and a printer is named.
    for (size_t i = 0; i < queues.size() && result == 0; ++i) {
        result = AttachQueue(queues[i]);
        if (result == 0) result = AddQueueToPrinter(queues[i]);
    }
    if (result == 0 && !m_strPrinter.empty()) result = AssignPrinterNumber(number);
    return result;
}

int NdsPrinterOps::SetDefaultQueue(const std::vector<std::string>& queues) {
    const NwPsValue first = Value(queues.front());
    NwPsValue current{};
    const int rc = NwFirstPrinterValue(NW_PS_DIRECTORY, m_context, "", m_strPrinter.c_str(),
                                       NW_PS_ATTR_DEFAULT_QUEUE, nullptr, &current);
    // If the printer has no default yet, the first listed queue becomes it.
    if (rc == NW_PS_ERR_NO_MORE_VALUES)
        return NwAddPrinterValue(NW_PS_DIRECTORY, m_context, "", m_strPrinter.c_str(),
                                 NW_PS_ATTR_DEFAULT_QUEUE, &first);
    if (rc != 0) return rc;
    const std::string name = NameOf(current);
    // A default that is still listed, or an empty one, is kept.
    if (name.empty() || IsListed(queues, name)) return 0;
    // If the old default cannot be removed, the save goes on with it still set.
    if (NwRemovePrinterValue(NW_PS_DIRECTORY, m_context, "", m_strPrinter.c_str(),
                             NW_PS_ATTR_DEFAULT_QUEUE, &current) != 0)
        return 0;
    return NwAddPrinterValue(NW_PS_DIRECTORY, m_context, "", m_strPrinter.c_str(),
                             NW_PS_ATTR_DEFAULT_QUEUE, &first);
}

int NdsPrinterOps::RemoveStaleQueues(const std::vector<std::string>& queues) {
    uint32_t scan = 0;
    NwPsValue v{};
    int rc = NwFirstPrinterValue(NW_PS_DIRECTORY, m_context, "", m_strPrinter.c_str(),
                                 NW_PS_ATTR_QUEUES, &scan, &v);
    if (rc == NW_PS_ERR_NO_MORE_VALUES) return 0;
    if (rc != 0) return rc;
    int result = 0;
    for (; rc == 0; rc = NwNextPrinterValue(scan, m_strPrinter.c_str(), &v)) {
        if (IsListed(queues, NameOf(v))) continue;
        const int removed = NwRemovePrinterValue(NW_PS_DIRECTORY, m_context, "",
                                                 m_strPrinter.c_str(), NW_PS_ATTR_QUEUES, &v);
        // A removal that reports no more values is not treated as an error.
        if (removed != 0 && removed != NW_PS_ERR_NO_MORE_VALUES) {
            result = removed;
            break;
        }
    }
    // A scan that ends with no more values has ended normally; any other end code is returned.
    if (result == 0 && rc != 0 && rc != NW_PS_ERR_NO_MORE_VALUES) result = rc;
    NwEndPrinterScan(scan);
    return result;
}

int NdsPrinterOps::AttachQueue(const std::string& queue) {
    const NwPsValue server = Value(m_strPrintServer);
    if (int rc = NwAddPrintQueueValue(NW_PS_DIRECTORY, m_context, queue.c_str(),
                                      NW_PS_ATTR_QUEUE_SERVERS, &server))
        return rc;
    // In remote-printer mode the queue only gets the print server in its server list.
    if (m_nMode == kRPrinter) return 0;
    NwPsValue counterpart{};
    const int rc = NwReadPrintQueueValue(NW_PS_DIRECTORY, m_context, queue.c_str(),
                                         NW_PS_ATTR_BINDERY_QUEUE, nullptr, &counterpart);
    if (rc == NW_PS_ERR_NO_MORE_VALUES) return 0;
    if (rc != 0) return rc;
    const std::string text = NameOf(counterpart);
    // The counterpart is read as fileserver\queue, so "FS1\Q1" gives "FS1" and "Q1"; without a
    // backslash the whole text is the file server and the queue is empty.
    const size_t slash = text.find('\\');
    const std::string fileServer = text.substr(0, slash);
    const std::string binderyQueue = slash == std::string::npos ? "" : text.substr(slash + 1);
    if (int brc = AttachBinderyQueue(fileServer, binderyQueue)) return brc;

    const NwPsValue entry = Value(m_strPrintServer, "[Entry Rights]", 1);
    if (int arc = NwAddPrintQueueValue(NW_PS_DIRECTORY, m_context, queue.c_str(),
                                       NW_PS_ATTR_QUEUE_ACCESS, &entry))
        return arc;
    const NwPsValue attributes = Value(m_strPrintServer, "[All Attributes Rights]", 2);
    return NwAddPrintQueueValue(NW_PS_DIRECTORY, m_context, queue.c_str(), NW_PS_ATTR_QUEUE_ACCESS,
                                &attributes);
}

int NdsPrinterOps::AttachBinderyQueue(const std::string& fileServer, const std::string& queue) {
    uint32_t conn = 0;
    if (int rc = NwQueryDefaultConnection(&conn)) return rc;
    uint32_t server = 0;
    int rc = NwConnectFileServer(conn, fileServer.c_str(), 0, &server);
    // A connection that is already attached to that file server is used as it is.
    if (rc != 0 && rc != NW_ERR_ALREADY_ATTACHED) return rc;
    rc = NwCreatePrintServerObject(NW_PS_BINDERY, server, m_strPrintServer.c_str());
    if (rc != 0 && rc != NW_ERR_OBJECT_EXISTS) return rc;
    const NwPsValue member = Value(m_strPrintServer);
    rc = NwAddPrintQueueValue(NW_PS_BINDERY, server, queue.c_str(), NW_PS_ATTR_QUEUE_SERVERS,
                              &member);
    return rc == NW_ERR_ALREADY_MEMBER ? 0 : rc;
}

int NdsPrinterOps::AddQueueToPrinter(const std::string& queue) {
    uint32_t scan = 0;
    NwPsValue v{};
    int rc = NwFirstPrinterValue(NW_PS_DIRECTORY, m_context, "", m_strPrinter.c_str(),
                                 NW_PS_ATTR_QUEUES, &scan, &v);
    // EndPrinterScan is called only when the first read opened a scan.
    const bool scanning = rc == 0;
    for (; rc == 0; rc = NwNextPrinterValue(scan, m_strPrinter.c_str(), &v))
        if (NameOf(v) == queue) break;
    if (scanning) NwEndPrinterScan(scan);
    // rc is still 0 only when the loop broke on a match, so the queue is already on the printer.
    if (rc == 0) return 0;
    if (rc != NW_PS_ERR_NO_MORE_VALUES) return rc;
    const NwPsValue added = Value(queue);
    return NwAddPrinterValue(NW_PS_DIRECTORY, m_context, "", m_strPrinter.c_str(),
                             NW_PS_ATTR_QUEUES, &added);
}

int NdsPrinterOps::AssignPrinterNumber(unsigned& number) {
    if (m_nMode == kPServer) {
        // Print-server mode numbers by port: port 0 is printer 1.
        number = static_cast<unsigned>(m_nPort + 1);
        return 0;
    }
    bool taken[256] = {};
    uint32_t scan = 0;
    NwPsValue v{};
    int rc = NwFirstPrintServerValue(NW_PS_DIRECTORY, m_context, m_strPrintServer.c_str(),
                                     NW_PS_ATTR_PRINTERS, &scan, &v);
    const bool scanning = rc == 0;
    for (; rc == 0; rc = NwNextPrintServerValue(scan, m_strPrintServer.c_str(), &v)) {
        // Masking with 0xFF keeps the index inside taken.
        taken[v.number & 0xFF] = true;
        // A printer already listed on the server keeps its number.
        if (SameNdsName(NameOf(v), m_strPrinter)) {
            number = v.number;
            NwEndPrintServerScan(scan);
            return 0;
        }
    }
    if (scanning) NwEndPrintServerScan(scan);
    if (rc != NW_PS_ERR_NO_MORE_VALUES) {
        number = kNoNumber;
        return rc;
    }
    number = kNoNumber;
    // Otherwise the printer gets the lowest free number from 1 to 254: with 1, 2 and 4 taken it
    // gets 3, and with all taken it stays kNoNumber.
    for (unsigned n = 1; n < 255; ++n)
        if (!taken[n]) {
            number = n;
            break;
        }
    return 0;
}
