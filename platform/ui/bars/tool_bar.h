#pragma once
// CToolBar: a toolbar of command buttons over a QToolBar. The buttons are
// the command manager's actions (clicking sends the command to the manager's
// target; the update rules set their state on idle). A button may become a
// check button, be hidden, or a separator may become a place of a given
// width where a control sits (the framework's way of putting a combo box on
// a toolbar).

#include <QSize>
#include <string>
#include <vector>

#include "platform/ui/bars/control_bar.h"

class CCommandManager;
class CImageList;
class QAction;
class QToolBar;
class QToolButton;

constexpr UINT TBBS_BUTTON = 0x0000;
constexpr UINT TBBS_SEPARATOR = 0x0001;
constexpr UINT TBBS_CHECKBOX = 0x0002;

class CToolBar : public CControlBar {
public:
    QWidget* Create(QWidget* pParent, UINT nID);
    // Button ids in order (0: separator); the images of the non-separators
    // in order from pImages (may be null).
    BOOL LoadToolBar(const std::vector<UINT>& buttons, const CImageList* pImages,
                     CCommandManager& cmds);
    void SetSizes(QSize sizeButton, QSize sizeImage);

    int GetCount() const { return static_cast<int>(m_buttons.size()); }
    UINT GetItemID(int nIndex) const;
    int CommandToIndex(UINT nIDFind) const;  // -1 when none
    UINT GetButtonStyle(int nIndex) const;
    void SetButtonStyle(int nIndex, UINT nStyle);
    // A separator of width iImage (pixels) with id nID when nStyle is
    // TBBS_SEPARATOR; otherwise a button of nID.
    void SetButtonInfo(int nIndex, UINT nID, UINT nStyle, int iImage);
    // Puts a control in the place made by SetButtonInfo (as wide as it).
    BOOL PlaceControl(int nIndex, QWidget* pControl);

    BOOL HideButton(UINT nID, BOOL bHide = TRUE);
    BOOL IsButtonHidden(UINT nID) const;
    BOOL CheckButton(UINT nID, BOOL bCheck = TRUE);
    BOOL IsButtonChecked(UINT nID) const;
    BOOL IsButtonEnabled(UINT nID) const;
    BOOL GetItemRect(int nIndex, QRect* lpRect) const;

    QToolBar* GetToolBar() const;
    QToolButton* GetButton(UINT nID) const;

private:
    struct Button {
        UINT id = 0;
        UINT style = TBBS_BUTTON;
        int width = 0;              // of a separator place
        QAction* action = nullptr;  // button, separator or place
        QWidget* place = nullptr;
    };
    QAction* ActionOf(UINT nID) const;
    CCommandManager* m_pCmds = nullptr;
    std::vector<Button> m_buttons;
};
