/*
 * Lists the NDS objects of one kind and the containers around a current context, and keeps what
 * the user picked. Start opens the context and, if the tree and flags can be set, marks the model
 * ready. Fill then lists both lists through NwListSubordinates into one result buffer, and the
 * navigation and filter handlers change the context or a filter and call Refill. m_nLastError
 * holds the last NetWare code, and m_bOkEnabled becomes true only after a click on a real row.
 */
#include "netware/nds/select_nds_object_model.h"

#include "access/env/nw_binding.h"
#include "netware/nw_message.h"
#include "res/string_ids_nds.h"
#include "res/string_table.h"

namespace {
constexpr uint32_t kResultBufferSize = 4096;
}

CSelectNdsObjectModel::CSelectNdsObjectModel(int kind, const std::string& startContext,
                                             const std::string& tree)
    : m_nKind(kind), m_strTree(tree), m_strContext(startContext) {
    // An empty start context means the root.
    if (m_strContext.empty()) m_strContext = kNdsRoot;
    // Browsing for a container starts one level above the start context.
    if (m_nKind == kContext) GoUp();
}

UINT CSelectNdsObjectModel::KindTextId(int kind) {
    switch (kind) {
        case kQueue:
            return IDS_NDS_KIND_QUEUE;
        case kContext:
            return IDS_NDS_KIND_CONTEXT;
        case kPrinter:
            return IDS_NDS_KIND_PRINTER;
        case kPrintServer:
            return IDS_NDS_KIND_PRINT_SERVER;
        case kVolume:
            return IDS_NDS_KIND_VOLUME;
        default:
            // Unknown kinds give 0 here and an empty class name in KindClass.
            return 0;
    }
}

const char* CSelectNdsObjectModel::KindClass(int kind) {
    switch (kind) {
        case kQueue:
            return "Queue";
        case kContext:
            return "Organizational Unit";
        case kPrinter:
            return "Printer";
        case kPrintServer:
            return "Print Server";
        case kVolume:
            return "Volume";
        default:
            return "";
    }
}

std::string CSelectNdsObjectModel::KindText() const {
    return LoadString(KindTextId(m_nKind)).value_or(std::string());
}

std::string CSelectNdsObjectModel::Label() const {
    std::string label = LoadString(IDS_NDS_SELECT).value_or(std::string());
    label.append(KindText());
    label.push_back(':');
    return label;
}

std::string CSelectNdsObjectModel::Title() const {
    std::string title = Label();
    // A label such as "&Select Queue:" becomes the title "Select Queue".
    if (!title.empty() && title.front() == '&') title.erase(0, 1);
    if (!title.empty() && title.back() == ':') title.pop_back();
    return title;
}

void CSelectNdsObjectModel::Start() {
    if (int rc = m_ctx.Open()) {
        // The model stays not ready, so every later Fill returns false with empty lists.
        m_nLastError = rc;
        NdsErrorBox(rc);
        return;
    }
    std::string tree;
    // The tree is switched only when one was given and it differs from the context's current tree.
    if (m_ctx.GetTree(tree) == 0 && !SameNdsName(tree, m_strTree) && !m_strTree.empty()) {
        m_ctx.SetTree(m_strTree);
    }
    // A flags failure is recorded without a message box and also leaves the model not ready.
    if (int rc = m_ctx.SetStandardFlags(false)) {
        m_nLastError = rc;
        return;
    }
    m_bReady = true;
    if (!Fill(true, true)) NdsErrorBox(m_nLastError);
}

void CSelectNdsObjectModel::List(uint32_t buffer, const char* className, const std::string& filter,
                                 int image, std::vector<Entry>* primary, std::vector<Entry>* also) {
    // -1 asks for the first batch; the call sets it back to -1 after the last batch, which ends
    // the loop.
    int32_t iteration = -1;
    do {
        const int rc =
            NwListSubordinates(m_ctx.Handle(), "", className, filter.c_str(), &iteration, buffer);
        // Any failing call stops the listing but keeps the entries gathered so far, and leaves its
        // code in m_nLastError.
        if (rc) {
            m_nLastError = rc;
            return;
        }
        uint32_t count = 0;
        if (int crc = NwCountResultObjects(m_ctx.Handle(), buffer, &count)) {
            m_nLastError = crc;
            return;
        }
        for (uint32_t i = 0; i < count; ++i) {
            char name[NW_MAX_RESULT_NAME] = {};
            char cls[NW_MAX_CLASS_NAME] = {};
            uint32_t attributes = 0;
            if (int nrc = NwNextResultObject(m_ctx.Handle(), buffer, name, &attributes, cls)) {
                m_nLastError = nrc;
                return;
            }
            primary->push_back({name, image});
            // For the container kind, the same name goes into both lists.
            if (also) also->push_back({name, image});
        }
    } while (iteration != -1);
}

bool CSelectNdsObjectModel::Fill(bool objects, bool contexts) {
    // Only the lists being refilled are cleared, and they are cleared even when the model is not
    // ready.
    if (objects) m_objects.clear();
    if (contexts) m_contexts.clear();
    m_nLastError = 0;
    if (!m_bReady) return false;
    if (int rc = m_ctx.SetNameContext(m_strContext)) {
        m_nLastError = rc;
        return false;
    }
    uint32_t buffer = 0;
    if (int rc = NwAllocResultBuffer(kResultBufferSize, &buffer)) {
        m_nLastError = rc;
        return false;
    }
    // For the container kind, objects come from the contexts pass below instead.
    if (objects && m_nKind != kContext)
        List(buffer, KindClass(m_nKind), m_strObjectFilter, m_nKind, &m_objects, nullptr);
    if (contexts) {
        const struct {
            const char* cls;
            int image;
            bool container;  // also an object of kind 3
        } classes[] = {{"Organizational Unit", kImageUnit, true},
                       {"Organization", kImageOrganization, true},
                       {"Country", kImageCountry, false},
                       {"Locality", kImageLocality, false}};
        // A ".." row leads up, except at the root.
        if (!IsNdsRoot(m_strContext)) m_contexts.push_back({"..", kImageUp});
        for (const auto& c : classes) {
            // Only units and organizations also become objects, and in this pass the context
            // filter, not the object filter, picks them; countries and localities stay contexts
            // only.
            const bool alsoObject = objects && m_nKind == kContext && c.container;
            List(buffer, c.cls, m_strContextFilter, c.image, &m_contexts,
                 alsoObject ? &m_objects : nullptr);
        }
    } else if (objects && m_nKind == kContext) {
        // Containers are this kind's objects: the object filter alone picks them.
        List(buffer, "Organizational Unit", m_strObjectFilter, kImageUnit, &m_objects, nullptr);
        List(buffer, "Organization", m_strObjectFilter, kImageOrganization, &m_objects, nullptr);
    }
    if (objects) {
        m_bObjectsEnabled = !m_objects.empty();
        // An empty result becomes a single placeholder row, and objects are disabled so that row
        // cannot be picked.
        if (m_objects.empty())
            m_objects.push_back({FormatNetWareText(IDS_NDS_NO_OBJECTS, {KindText()}), kImageNone});
    }
    // Every refill turns OK off, so a row must be clicked again.
    m_bOkEnabled = false;
    NwFreeResultBuffer(buffer);
    // The fill fails only when a negative code was recorded.
    return m_nLastError >= 0;
}

void CSelectNdsObjectModel::Refill(bool objects, bool contexts) {
    if (!Fill(objects, contexts)) NdsErrorBox(m_nLastError);
}

void CSelectNdsObjectModel::GoUp() {
    if (IsNdsRoot(m_strContext)) return;
    // Drops the first component: "A.B.C" becomes "B.C", and "C" becomes the root.
    const size_t dot = m_strContext.find('.');
    m_strContext = dot == std::string::npos ? std::string(kNdsRoot) : m_strContext.substr(dot + 1);
}

void CSelectNdsObjectModel::OnContextDblClk(int index) {
    if (index < 0 || index >= static_cast<int>(m_contexts.size())) return;
    const Entry entry = m_contexts[static_cast<size_t>(index)];
    // The ".." row is told apart by its image, not by its text.
    if (entry.image == kImageUp) {
        GoUp();
    } else {
        // Other rows are relative names joined to the current context.
        m_strContext = NdsFullName(entry.text, m_strContext);
        if (int rc = m_ctx.SetNameContext(m_strContext)) m_nLastError = rc;
    }
    Refill(true, true);
    // The selection is cleared after the refill, which leaves the Selected field empty.
    m_strSelected.clear();
}

void CSelectNdsObjectModel::ChangeContext(const std::string& typed) {
    const int rc = m_ctx.SetNameContext(typed);
    // Only a negative code rejects the typed context; the current context is then kept.
    if (rc < 0) {
        m_nLastError = rc;
        NetWareMessageBox(IDS_NDS_CONTEXT_CHANGE_FAILED, {typed});
        return;
    }
    m_strContext = typed;
    m_strSelected.clear();
    Refill(true, true);
}

void CSelectNdsObjectModel::OnObjectClick(int index) {
    // Ignored while only the placeholder row is shown or when the index is out of range.
    if (!m_bObjectsEnabled || index < 0 || index >= static_cast<int>(m_objects.size())) return;
    m_strSelected = m_objects[static_cast<size_t>(index)].text;
    m_bOkEnabled = true;
}

void CSelectNdsObjectModel::SetObjectFilter(const std::string& filter) {
    m_strObjectFilter = filter;
    Refill(true, false);
}

void CSelectNdsObjectModel::SetContextFilter(const std::string& filter) {
    m_strContextFilter = filter;
    Refill(false, true);
}

bool CSelectNdsObjectModel::OnOK() {
    // With nothing picked, a message names the kind and the dialog stays open.
    if (m_strSelected.empty()) {
        NetWareMessageBox(IDS_NDS_NONE_SELECTED, {KindText()});
        return false;
    }
    return true;
}
