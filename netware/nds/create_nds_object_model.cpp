/*
 * Implements the create rules. CanCreate checks the fields. Create opens a directory context set
 * to the tree and the typed context, creates an object of the chosen kind and maps a failing code
 * to a message box. It closes the context on each path.
 */
#include "netware/nds/create_nds_object_model.h"

#include "access/env/nw_binding.h"
#include "netware/nw_message.h"
#include "res/string_ids_nds.h"
#include "res/string_ids_netware.h"

namespace {
constexpr int kDsBadName = -610;
constexpr int kDsExists = -606;
constexpr int kDsTooLong = -353;
}  // namespace

CCreateNdsObjectModel::CCreateNdsObjectModel(Kind kind, const std::string& context,
                                             const std::string& tree)
    : m_strContext(context), m_strTree(tree), m_kind(kind) {}

// The volume counts only for a queue. For example, a printer with its context and name filled
// passes with the volume empty.
bool CCreateNdsObjectModel::CanCreate() const {
    return !m_strContext.empty() && !m_strName.empty() && (!HasVolume() || !m_strVolume.empty());
}

// Every code without a message of its own falls to the generic cannot-create text.
UINT CCreateNdsObjectModel::MessageFor(int code) {
    switch (code) {
        case kDsBadName:
            return IDS_NW_INVALID_NAME;
        case kDsExists:
            return IDS_NDS_OBJECT_EXISTS;
        case kDsTooLong:
            return IDS_NDS_NAME_TOO_LONG;
        default:
            return IDS_NW_CANNOT_CREATE_OBJECT;
    }
}

int CCreateNdsObjectModel::CreateObject(CNdsContext& ctx) {
    switch (m_kind) {
        case kPrintServer:
            return NwCreatePrintServerObject(NW_PS_DIRECTORY, ctx.Handle(), m_strName.c_str());
        case kPrinter: {
            uint16_t value = 0xFFFF;
            return NwCreatePrinterObject(NW_PS_DIRECTORY, ctx.Handle(), "", m_strName.c_str(),
                                         &value);
        }
        case kPrintQueue:
            // Only the queue passes its full name, matching the flags in Create that keep its
            // names full.
            return NwCreatePrintQueueObject(NW_PS_DIRECTORY, ctx.Handle(), FullName().c_str(),
                                            m_strVolume.c_str());
    }
    return -1;
}

int CCreateNdsObjectModel::Create() {
    CNdsContext ctx;
    int rc = ctx.Open();
    if (rc >= 0) rc = ctx.SetTree(m_strTree);
    if (rc >= 0) rc = ctx.SetNameContext(m_strContext);
    // The queue's names go out full; the others relative to the context.
    if (rc >= 0) rc = ctx.SetStandardFlags(m_kind == kPrintQueue);
    // Any setup failure shows the generic message, not MessageFor's, and returns that negative
    // code.
    if (rc < 0) {
        ctx.Close();
        NetWareMessageBox(IDS_NW_CANNOT_CREATE_OBJECT);
        return rc;
    }
    rc = CreateObject(ctx);
    ctx.Close();
    if (rc != 0) {
        NetWareMessageBox(MessageFor(rc));
        return rc;
    }
    // Only a print server records its full name; for the other kinds m_strFullName keeps what it
    // held.
    if (m_kind == kPrintServer) m_strFullName = FullName();
    return 0;
}
