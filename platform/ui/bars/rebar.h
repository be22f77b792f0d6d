#pragma once
// CReBar: bands that hold bars (menu bar, toolbars, the animation) in rows.
// A band with RBBS_BREAK begins a new row; a fixed-size band keeps its
// width; the last band of a row takes the rest. Each band has a gripper: a
// press on it and a release over another band moves the band there, as the
// user rearranges the framework's rebar; the frame saves the order.

#include <vector>

#include "platform/ui/bars/control_bar.h"

class QHBoxLayout;
class QVBoxLayout;

constexpr UINT AFX_IDW_REBAR = 0xE804;
constexpr UINT RBBS_BREAK = 0x0001;
constexpr UINT RBBS_FIXEDSIZE = 0x0002;
constexpr UINT RBBS_CHILDEDGE = 0x0004;
constexpr UINT RBBS_HIDDEN = 0x0008;
constexpr UINT RBBS_FIXEDBMP = 0x0020;
constexpr UINT RBBS_NOGRIPPER = 0x0100;

struct ReBarBandInfo {
    CWnd* pChild = nullptr;
    UINT fStyle = 0;
    int cx = 0;  // the band's width now
    int cxMinChild = 0;
    int cyMinChild = 0;
};

class CReBar : public CControlBar {
public:
    QWidget* Create(QWidget* pParent, UINT nID = AFX_IDW_REBAR);

    // nBand -1: at the end. The band's index, or -1.
    int InsertBand(int nBand, CWnd* pBar, UINT nStyle, int cx, int cxMinChild = 25,
                   int cyMinChild = 25);
    BOOL DeleteBand(int nBand);
    int GetBandCount() const { return static_cast<int>(m_bands.size()); }
    BOOL GetBandInfo(int nBand, ReBarBandInfo& info) const;
    BOOL SetBandStyle(int nBand, UINT nStyle);
    // The band holding pBar, or -1.
    int FindBand(const CWnd* pBar) const;
    BOOL MoveBand(int nFrom, int nTo);
    BOOL ShowBand(int nBand, BOOL bShow);
    // The gripper the user drags a band by.
    QWidget* GetGripper(int nBand) const;

private:
    struct Band {
        CWnd* child = nullptr;
        UINT style = 0;
        int cx = 0;
        int cxMin = 0;
        int cyMin = 0;
        QWidget* box = nullptr;
        QWidget* gripper = nullptr;
        QObject* follower = nullptr;  // hides the band with its bar
    };
    friend class CBandGripper;
    void Relayout();
    void GripperReleased(QWidget* gripper, QPoint globalPos);
    std::vector<Band> m_bands;
    QVBoxLayout* m_rows = nullptr;
};
