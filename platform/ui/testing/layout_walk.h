#pragma once
// Test support (library corvane_ui_testing): the layout walk. Shows a dialog,
// sheet or page as the user gets it and reports what a mouse user would trip
// over: two visible controls that overlap (a group frame and what it holds
// excepted), a control outside its window or outside the area that holds it,
// a visible control with no room, a label, button or frame title whose
// text is cut by its control, a label that shows a literal "&" or stands
// away from its buddy (it belongs beside it or just above), a one-column
// list whose column cuts texts the control has room for, a control outside
// the screen, and a window larger than 800x600, outside the screen's
// available area or not centred on the window it belongs to. The controls of
// a window that scrolls its contents are seen on the scrolled page.
//
//   CSpecifyDeviceDlg dlg;
//   dlg.Create();                                   // modeless: OnInitDialog ran
//   layoutwalk::ExpectCleanLayout(dlg, "Specify a Device");
//   layoutwalk::ExpectCleanSheet(sheet, "Modify View");   // every page in turn
//   layoutwalk::ExpectCleanPage(page, "TCP/IP");           // on a bare sheet
//
// Each folder's tests/<folder>/layout_walk_test.cpp holds one TEST per
// window; a new dialog or page joins the walk there.

#include <string>
#include <vector>

class CDialog;
class CPropertyPage;
class CPropertySheet;
class QWidget;

namespace layoutwalk {

// Every fault of the top-level window as it is laid out now, one line each.
std::vector<std::string> FindLayoutProblems(QWidget* window);

// What a main window shows cut, one line each: a list cell whose text ends in
// an ellipsis, a label (a status pane) that elides a text it has room for,
// and a control of a bar row cut short by the row's end.
std::vector<std::string> FindCutTexts(QWidget* window);

// Shows the dialog's window (made by Create, or inside a modal hook), lets
// the layouts settle and fails the current test for each fault, naming the
// window by name.
void ExpectCleanLayout(CDialog& dlg, const std::string& name);

// The sheet's pages in turn, each made active as by a click on its tab (a
// page that refuses to be left fails the test).
void ExpectCleanSheet(CPropertySheet& sheet, const std::string& name);

// A page alone on a plain sheet of its own.
void ExpectCleanPage(CPropertyPage& page, const std::string& name);

}  // namespace layoutwalk
