#include "platform/ui/controls/static_link.h"

#include <QEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QObject>

#include "platform/ui/windows/hooks.h"
#include "platform/ui/windows/msgbox.h"

class CStaticLink::ClickFilter : public QObject {
public:
    ClickFilter(CStaticLink& link, QObject* parent) : QObject(parent), m_link(link) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::MouseButtonRelease &&
            static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
            m_link.Click();
            return true;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    CStaticLink& m_link;
};

CStaticLink::CStaticLink(std::string link) : m_strLink(std::move(link)) {}

CStaticLink::~CStaticLink() {
    if (m_pFilter && GetWidget()) GetWidget()->removeEventFilter(m_pFilter);
}

std::string CStaticLink::GetLink() const {
    return m_strLink.empty() ? GetWindowText() : m_strLink;
}

BOOL CStaticLink::Click() {
    const std::string link = GetLink();
    if (link.empty()) return FALSE;
    ShellOpen(link);
    return TRUE;
}

void CStaticLink::ConnectNotifications(CDlgNotifier& notifier) {
    CStatic::ConnectNotifications(notifier);
    QWidget* w = GetWidget();
    if (!w) return;
    w->setCursor(Qt::PointingHandCursor);
    if (auto* label = qobject_cast<QLabel*>(w); label && label->pixmap().isNull()) {
        QFont font = label->font();
        font.setUnderline(true);
        label->setFont(font);
        QPalette palette = label->palette();
        palette.setColor(QPalette::WindowText, QColor(0, 0, 238));
        label->setPalette(palette);
    }
    m_pFilter = new ClickFilter(*this, w);
    w->installEventFilter(m_pFilter);
}
