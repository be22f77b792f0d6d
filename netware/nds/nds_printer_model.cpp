/*
 * Holds the state behind the printer dialog. Start opens the NDS context and reads the printer's
 * queues. The On... handlers edit m_strPrinter, m_queues and m_nSel in memory only, and OnSave
 * hands them to NdsPrinterOps. m_nSel is -1 whenever no row is selected.
 */
#include "netware/nds/nds_printer_model.h"

#include <cstring>

#include "access/env/nw_binding.h"
#include "netware/nds/nds_printer_ops.h"
#include "netware/nw_message.h"
#include "res/string_ids_nds.h"
#include "res/string_ids_netware.h"

bool CNdsPrinterModel::Start() {
    if (m_ctx.Open() != 0) {
        NetWareMessageBox(IDS_NW_CANNOT_CREATE_OBJECT);
        return false;
    }
    if (m_ctx.SetStandardFlags(true) != 0) {
        NetWareMessageBox(IDS_NW_CONTEXT_FAILED);
        return false;
    }
    std::string tree;
    // The unit's tree, not the one the workstation logged in to.
    if (m_ctx.GetTree(tree) == 0 && !m_strTree.empty() &&
        !SameNdsName(PadNdsTree(tree), PadNdsTree(m_strTree)))
        m_ctx.SetTree(m_strTree);
    FillQueues();
    return true;
}

void CNdsPrinterModel::FillQueues() {
    m_queues.clear();
    m_nSel = -1;
    if (m_strPrinter.empty()) return;
    uint32_t scan = 0;
    NwPsValue v{};
    // An empty printer gives an empty list; a failed first read also leaves it empty, and no scan
    // is ended then.
    int rc = NwFirstPrinterValue(NW_PS_DIRECTORY, m_ctx.Handle(), "", m_strPrinter.c_str(),
                                 NW_PS_ATTR_QUEUES, &scan, &v);
    if (rc != 0) return;
    for (; rc == 0; rc = NwNextPrinterValue(scan, m_strPrinter.c_str(), &v))
        m_queues.emplace_back(v.name, strnlen(v.name, sizeof v.name));
    NwEndPrinterScan(scan);
}

std::string CNdsPrinterModel::GetBrowseContext() const {
    // The printer's own context is tried first, then the print server's; the user's context is
    // used only when both give nothing.
    for (const std::string* name : {&m_strPrinter, &m_strPrintServer}) {
        const std::string context = NdsAfterFirstDot(*name);
        if (!context.empty()) return context;
    }
    return m_ctx.UserContext();
}

void CNdsPrinterModel::OnPrinterChosen(const std::string& fullName) {
    m_strPrinter = fullName;
    FillQueues();
}

void CNdsPrinterModel::OnPrinterCreated(const std::string& fullName) {
    m_strPrinter = fullName;
    // A newly created printer is not scanned; its queue list starts empty.
    m_queues.clear();
    m_nSel = -1;
}

void CNdsPrinterModel::OnQueueChosen(const std::string& fullName) {
    // A queue already listed, compared by SameNdsName, is only selected; a new one is appended
    // without being selected.
    for (size_t i = 0; i < m_queues.size(); ++i)
        if (SameNdsName(m_queues[i], fullName)) {
            m_nSel = static_cast<int>(i);
            return;
        }
    m_queues.push_back(fullName);
}

void CNdsPrinterModel::OnQueueCreated(const std::string& fullName) {
    m_queues.push_back(fullName);
    m_nSel = static_cast<int>(m_queues.size()) - 1;
}

void CNdsPrinterModel::OnRemove() {
    // A selection of -1 or one out of range does nothing.
    if (m_nSel < 0 || m_nSel >= static_cast<int>(m_queues.size())) return;
    m_queues.erase(m_queues.begin() + m_nSel);
    m_nSel = -1;
}

void CNdsPrinterModel::OnClear() {
    m_queues.clear();
    m_nSel = -1;
    m_strPrinter.clear();
    // The printer number goes back to kNoNumber along with the printer.
    m_nNumber = NdsPrinterOps::kNoNumber;
}

int CNdsPrinterModel::OnSave() {
    NdsPrinterOps ops(m_ctx.Handle(), m_strPrinter, m_strPrintServer, m_nMode, m_nPort);
    const int rc = ops.Save(m_queues, m_nNumber);
    if (rc != 0)
        NetWareMessageBox(IDS_NDS_SAVE_FAILED, {std::to_string(static_cast<uint32_t>(rc))});
    return rc;
}
