#include "shell/frame/store_report_box.h"

#include "platform/ui/windows/msgbox.h"
#include "res/string_ids_shell.h"
#include "shell/views/shell_text.h"

UINT StoreReportStringId(const RegStoreReport& report) {
    switch (report.problem) {
        case RegStoreProblem::Damaged:
            return IDS_STORE_DAMAGED;
        case RegStoreProblem::DamagedNotMoved:
            return IDS_STORE_DAMAGED_NOT_MOVED;
        case RegStoreProblem::ReadOnly:
            return IDS_STORE_READ_ONLY;
        case RegStoreProblem::DiskFull:
            return IDS_STORE_DISK_FULL;
        case RegStoreProblem::Locked:
            return IDS_STORE_LOCKED;
        case RegStoreProblem::Unreadable:
            return IDS_STORE_UNREADABLE;
        case RegStoreProblem::WriteFailed:
            break;
    }
    return IDS_STORE_WRITE_FAILED;
}

std::string StoreReportText(const RegStoreReport& report) {
    const UINT id = StoreReportStringId(report);
    if (id == IDS_STORE_DAMAGED)
        return FormatText(ShellText(id), {report.path, report.detail, report.aside});
    std::string text = FormatText(ShellText(id), {report.path, report.detail});
    if (id != IDS_STORE_WRITE_FAILED)
        text += " " + ShellText(report.settingsRead ? IDS_STORE_SESSION_ON_COPY
                                                    : IDS_STORE_SESSION_EMPTY);
    return text;
}

CStoreReportBox::CStoreReportBox() {
    m_previous = RegSetReportHook([](const RegStoreReport& report) {
        const UINT icon =
            report.problem == RegStoreProblem::Damaged ? MB_ICONINFORMATION : MB_ICONEXCLAMATION;
        AfxMessageBoxText(StoreReportStringId(report), StoreReportText(report), MB_OK | icon);
    });
}

CStoreReportBox::~CStoreReportBox() {
    RegSetReportHook(std::move(m_previous));
}
