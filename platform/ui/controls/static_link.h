#pragma once
// CStaticLink: a static text or bitmap that works as a hyperlink: drawn as a
// link with a pointing hand, and a click opens its address through ShellOpen
// (the launch hook). A link without an address opens the control's own text.
// Registered in place of a plain static:
//   AddControl(1105, std::make_unique<CStaticLink>(), label);

#include <string>

#include "platform/ui/controls/controls.h"

class CStaticLink : public CStatic {
public:
    explicit CStaticLink(std::string link = {});
    ~CStaticLink() override;

    void SetLink(const std::string& link) { m_strLink = link; }
    // What a click opens.
    std::string GetLink() const;
    // As a click of the mouse: its address opened (a handler that cannot is
    // silent, as a link is); FALSE when it has none.
    BOOL Click();

protected:
    void ConnectNotifications(CDlgNotifier& notifier) override;

private:
    class ClickFilter;
    std::string m_strLink;
    ClickFilter* m_pFilter = nullptr;  // owned by the widget
};
