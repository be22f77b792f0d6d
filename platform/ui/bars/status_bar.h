#pragma once
// CStatusBar: the framework's status bar: pane 0 for messages, then panes
// by indicator id, each with its text, style and width. Menu prompts and the
// idle message reach pane 0 through SetMessageText, the framework's channel;
// an indicator's update rule (run on idle by the command manager) may set
// its text, or disable it, which leaves the pane blank.

#include <functional>
#include <string>
#include <vector>

#include "platform/ui/bars/cmd_ui.h"
#include "platform/ui/bars/control_bar.h"

class QFontMetrics;
class QLabel;

constexpr UINT ID_SEPARATOR = 0;
constexpr UINT AFX_IDW_STATUS_BAR = 0xE801;
constexpr UINT SBPS_NORMAL = 0x0000;
constexpr UINT SBPS_NOBORDERS = 0x0100;
constexpr UINT SBPS_DISABLED = 0x04000000;
constexpr UINT SBPS_STRETCH = 0x08000000;

class CStatusBar : public CControlBar {
public:
    QWidget* Create(QWidget* pParent, UINT nID = AFX_IDW_STATUS_BAR);
    // Pane ids in order (ID_SEPARATOR for the message pane); each pane
    // starts with its id's string and is as wide as that text.
    BOOL SetIndicators(const UINT* lpIDArray, int nIDCount);
    int GetCount() const { return static_cast<int>(m_panes.size()); }
    int CommandToIndex(UINT nIDFind) const;  // -1 when none
    UINT GetItemID(int nIndex) const;

    BOOL SetPaneText(int nIndex, const std::string& text);
    std::string GetPaneText(int nIndex) const;
    // The text the pane shows now (blank while it is disabled).
    std::string GetShownText(int nIndex) const;
    void SetPaneInfo(int nIndex, UINT nID, UINT nStyle, int cxWidth);
    void GetPaneInfo(int nIndex, UINT& nID, UINT& nStyle, int& cxWidth) const;
    UINT GetPaneStyle(int nIndex) const;
    void SetPaneStyle(int nIndex, UINT nStyle);

    virtual void SetMessageText(const std::string& text);

    // Runs an update rule on pane nIndex (the command manager does, on idle).
    void UpdatePane(int nIndex, const std::function<void(CCmdUI*)>& rule);

    QLabel* GetPaneWidget(int nIndex) const;

private:
    struct Pane {
        UINT id = 0;
        UINT style = 0;
        int width = 0;
        std::string text;
        QLabel* label = nullptr;
    };
    void Show(int nIndex);
    static int MaxPaneWidth(const QFontMetrics& fm);
    std::vector<Pane> m_panes;
};
