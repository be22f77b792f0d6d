#pragma once
// CQueueEntry: one bindery queue of one file server that the print server
// services (or did, until the user removed it: the entry stays unserviced so
// that saving takes the print server off the queue), with the 0-based printer
// port its jobs go to; an unassigned queue prints to the first port.

#include <string>

class CQueueEntry {
public:
    explicit CQueueEntry(std::string name) : m_strName(std::move(name)) {}

    const std::string& GetName() const { return m_strName; }
    int IsServiced() const { return m_nServiced; }
    void SetServiced(int serviced) { m_nServiced = serviced; }
    // A value other than 255 is stored first; the port, 0 when unassigned.
    int Port(int value = 255) {
        if (value != 255) m_nPort = value;
        return m_nPort == -1 ? 0 : m_nPort;
    }
    int GetPort() const { return m_nPort == -1 ? 0 : m_nPort; }
    bool HasPort() const { return m_nPort != -1; }

private:
    std::string m_strName;
    int m_nServiced = 1;
    int m_nPort = -1;
};
