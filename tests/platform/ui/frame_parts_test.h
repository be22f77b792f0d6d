/*
 * Stands in for a frame window in bar tests. The constructor attaches a new 600 by 400 top-level
 * widget, and the destructor detaches it before deleting it. WindowProc splits each WM_COMMAND
 * into id and notification code in m_commands, logs every other message with its wParam in
 * m_messages, then passes the message on to CWnd.
 */
#pragma once
// A stand-in frame window for bar tests: a top-level widget that records
// the commands and messages it receives.

#include <QWidget>
#include <vector>

#include "platform/ui/windows/ui_types.h"
#include "platform/ui/windows/wnd.h"

class CTestFrame : public CWnd {
public:
    CTestFrame() {
        m_pFrame = new QWidget;
        m_pFrame->resize(600, 400);
        AttachWidget(m_pFrame, 0, nullptr);
    }
    ~CTestFrame() override {
        QWidget* w = m_pFrame;
        DetachWidget();
        delete w;
    }
    struct Command {
        UINT id;
        WORD code;
        bool operator==(const Command&) const = default;
    };
    std::vector<Command> m_commands;
    std::vector<std::pair<UINT, WPARAM>> m_messages;

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message == WM_COMMAND)
            m_commands.push_back({LOWORD(wParam), HIWORD(wParam)});
        else
            m_messages.emplace_back(message, wParam);
        return CWnd::WindowProc(message, wParam, lParam);
    }
    QWidget* m_pFrame;
};
