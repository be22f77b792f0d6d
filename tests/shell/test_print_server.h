/*
 * Builds a CIpPrintServer record by writing its fields directly, through setters that each return
 * the record so calls can be chained. Text puts a string into the field of a given column.
 * Address, Ports and Status also set the flags and counts that go with those fields. Status marks
 * the record as replied and recomputes its status texts from the words it was given. Device chains
 * Text and Address to make a named, addressed record.
 */
#pragma once
// A device record filled by hand: the IP record with its texts, ports and
// status words set directly instead of from a discovery reply. Shared by the
// tests and the benchmark.

#include <memory>
#include <string>

#include "access/discovery/ip_print_server.h"

class TestPrintServer : public CIpPrintServer {
public:
    TestPrintServer() : CIpPrintServer(nullptr) {}

    // A column with no field here changes nothing in the record and only sets m_bUnsettable, so a
    // test can check for it.
    TestPrintServer& Text(int column, const char* text) {
        switch (column) {
            case COL_SYSTEM_NAME:
                CopyField(m_szSystemName, text);
                break;
            case COL_IP_ADDRESS:
                CopyField(m_szIpAddress, text);
                break;
            case COL_HW_ADDRESS:
                CopyField(m_szHwAddress, text);
                break;
            case COL_SERIAL_NUMBER:
                CopyField(m_szSerialNumber, text);
                break;
            case COL_SUBNET_MASK:
                CopyField(m_szSubnetMask, text);
                break;
            case COL_DEFAULT_GATEWAY:
                CopyField(m_szGateway, text);
                break;
            case COL_PRODUCT_TYPE:
                CopyField(m_szProductType, text);
                break;
            case COL_PRODUCT_NUMBER:
                CopyField(m_szProductNumber, text);
                break;
            case COL_DATECODE:
                CopyField(m_szDatecode, text);
                break;
            default:
                m_bUnsettable = true;
                break;
        }
        return *this;
    }
    // The address, and configured unless it is one of the unset addresses.
    TestPrintServer& Address(const char* address) {
        Text(COL_IP_ADDRESS, address);
        const std::string text = address;
        m_bConfigured = text != "192.0.2.254" && text != "0.0.0.0";
        return *this;
    }
    // For example, Ports(2) gives port numbers "1" and "2" with printer names "P1" and "P2". The
    // count must fit the port arrays, since it is not checked.
    TestPrintServer& Ports(int count) {
        m_nPortCount = count;
        for (int port = 0; port < count; ++port) {
            const std::string number = std::to_string(port + 1);
            CopyField(m_szPortNumber[port], number.c_str());
            CopyField(m_szPrinterName[port], ("P" + number).c_str());
        }
        return *this;
    }
    TestPrintServer& PrinterName(int port, const char* name) {
        CopyField(m_szPrinterName[port], name);
        return *this;
    }
    // Only ports 0 and 1 get status words. The replied flag is set before UpdateStatusTexts runs,
    // so the texts are worked out for a record that has answered.
    TestPrintServer& Status(DWORD general, DWORD port0 = 0, DWORD port1 = 0) {
        m_dwGeneralStatus = general;
        m_dwPortStatus[0] = port0;
        m_dwPortStatus[1] = port1;
        m_bReplied = TRUE;
        UpdateStatusTexts();
        return *this;
    }

    bool m_bUnsettable = false;  // a column this record has no field for was set
};

// The hardware address defaults to empty when a test does not need one.
inline std::unique_ptr<TestPrintServer> Device(const char* name, const char* address,
                                               const char* hw = "") {
    auto device = std::make_unique<TestPrintServer>();
    device->Text(COL_SYSTEM_NAME, name).Address(address).Text(COL_HW_ADDRESS, hw);
    return device;
}
