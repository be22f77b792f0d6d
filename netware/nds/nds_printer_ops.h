#pragma once
// NdsPrinterOps: what Save of the printer-object dialog writes to the
// directory, step by step, over the list of queue names the dialog holds:
// the printer's default queue (4) and serviced queues (26), each queue's
// print servers (31) and, for a queue with a bindery counterpart (8), the
// bindery print server in that queue's Q_SERVERS and two access entries (37),
// and the printer number the print server lists the printer under (23).
//
// Queue names are compared whole, ignoring case: Q1.SALES.ACME is not
// listed because Q1.SALES.ACME2 is. The context must give full names.

#include <cstdint>
#include <string>
#include <vector>

class NdsPrinterOps {
public:
    static constexpr unsigned kNoNumber = 255;

    NdsPrinterOps(uint32_t context, const std::string& printer, const std::string& printServer,
                  int mode, int port)
        : m_context(context),
          m_strPrinter(printer),
          m_strPrintServer(printServer),
          m_nMode(mode),
          m_nPort(port) {}

    // Every step in order; 0 or the code of the first that failed. number
    // is the printer number to use afterwards.
    int Save(const std::vector<std::string>& queues, unsigned& number);

    int SetDefaultQueue(const std::vector<std::string>& queues);
    int RemoveStaleQueues(const std::vector<std::string>& queues);
    int AttachQueue(const std::string& queue);
    int AddQueueToPrinter(const std::string& queue);
    int AssignPrinterNumber(unsigned& number);

    static bool IsListed(const std::vector<std::string>& queues, const std::string& name);

private:
    int AttachBinderyQueue(const std::string& fileServer, const std::string& queue);

    uint32_t m_context;
    std::string m_strPrinter;
    std::string m_strPrintServer;
    int m_nMode;
    int m_nPort;
};
