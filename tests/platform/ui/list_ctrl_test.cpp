#include "platform/ui/controls/list_ctrl.h"

#include <gtest/gtest.h>

#include <QAbstractItemModelTester>
#include <QAbstractItemView>
#include <QListView>
#include <QSignalSpy>
#include <algorithm>
#include <iterator>
#include <memory>
#include <set>

#include "platform/ui/controls/image_list.h"
#include "platform/ui/controls/list_header.h"
#include "platform/ui/controls/list_item_model.h"
#include "platform/ui/testing/scripted_hooks.h"
#include "platform/ui/windows/dialog.h"
#include "tests/platform/ui/ui_test_util.h"

namespace {

using uitest::Click;
using uitest::Press;
using uitest::Release;

constexpr QRgb kRed = 0xFFFF0000, kBlue = 0xFF0000FF, kGreen = 0xFF00FF00, kWhite = 0xFFFFFFFF;

std::vector<DWORD_PTR> DataInOrder(const CListCtrl& list) {
    std::vector<DWORD_PTR> out;
    for (int i = 0; i < list.GetItemCount(); ++i) out.push_back(list.GetItemData(i));
    return out;
}

// A list in a shown window, with three columns and image lists.
class ListTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_host.resize(400, 300);
        m_list.Create(LVS_REPORT | LVS_SINGLESEL, &m_host);
        m_list.GetWidget()->setGeometry(0, 0, 400, 300);
        m_list.SetExtendedStyle(LVS_EX_FULLROWSELECT | LVS_EX_HEADERDRAGDROP);
        m_tester = std::make_unique<QAbstractItemModelTester>(
            m_list.GetModel(), QAbstractItemModelTester::FailureReportingMode::Fatal);
        ASSERT_TRUE(m_small.Create(uitest::Strip({kBlue, kGreen}, 16, 16), 16, kWhite));
        ASSERT_TRUE(m_large.Create(uitest::Strip({kBlue, kGreen}, 32, 32), 32, kWhite));
        // State images: 0 unused, 1 unchecked (green), 2 checked (blue); red is the mask.
        ASSERT_TRUE(m_state.Create(uitest::Strip({kRed, kGreen, kBlue}, 16, 16), 16, kRed));
        m_list.SetImageList(&m_small, LVSIL_SMALL);
        m_list.SetImageList(&m_large, LVSIL_NORMAL);
        m_list.InsertColumn(0, "System Name", LVCFMT_LEFT, 120);
        m_list.InsertColumn(1, "IP Address", LVCFMT_LEFT, 100);
        m_list.InsertColumn(2, "Status", LVCFMT_LEFT, 80);
        m_host.show();
    }
    int Add(const std::string& name, const std::string& ip, DWORD_PTR data, int image = 0) {
        int row = m_list.InsertItem(LVIF_TEXT | LVIF_IMAGE | LVIF_PARAM | LVIF_STATE,
                                    m_list.GetItemCount(), name, INDEXTOSTATEIMAGEMASK(1),
                                    LVIS_STATEIMAGEMASK, image, static_cast<LPARAM>(data));
        m_list.SetItemText(row, 1, ip);
        return row;
    }
    QPoint Centre(int row, UINT part) {
        QRect r;
        EXPECT_TRUE(m_list.GetItemRect(row, &r, part));
        return r.center();
    }

    QWidget m_host;
    CListCtrl m_list;
    CImageList m_small, m_large, m_state;
    std::unique_ptr<QAbstractItemModelTester> m_tester;
};

TEST_F(ListTest, ItemsKeepTheirDataThroughInsertsDeletesAndCallbackSorts) {
    QSignalSpy inserted(m_list.GetModel(), &QAbstractItemModel::rowsInserted);
    Add("Zeta", "10.0.0.10", 0x10000);
    Add("alpha", "10.0.0.9", 1);
    m_list.InsertItem(LVIF_TEXT | LVIF_PARAM, 1, "Mid", 0, 0, -1, 2);  // in between
    ASSERT_EQ(inserted.count(), 3);
    EXPECT_EQ(inserted.at(2).at(1).toInt(), 1);
    EXPECT_EQ(DataInOrder(m_list), (std::vector<DWORD_PTR>{0x10000, 2, 1}));
    EXPECT_EQ(m_list.GetItemText(0, 0), "Zeta");
    EXPECT_EQ(m_list.GetItemText(2, 1), "10.0.0.9");
    EXPECT_EQ(m_list.GetItemText(1, 1), "");  // no text in that subitem
    EXPECT_EQ(m_list.GetItemText(9, 0), "");
    EXPECT_EQ(m_list.GetItemImage(1), -1);

    // Focus and select "alpha"; a sort moves the selection with the item.
    m_list.SetItemState(2, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    // Byte order with case: "Mid" < "Zeta" < "alpha".
    int calls = 0;
    auto byName = [](LPARAM a, LPARAM b, LPARAM self) {
        auto* l = reinterpret_cast<CListCtrl*>(self);
        auto text = [l](LPARAM d) {
            return l->GetItemText(l->GetModel()->FindItemData(static_cast<DWORD_PTR>(d)), 0);
        };
        return text(a).compare(text(b));
    };
    EXPECT_TRUE(m_list.SortItems(byName, reinterpret_cast<DWORD_PTR>(&m_list)));
    EXPECT_EQ(DataInOrder(m_list), (std::vector<DWORD_PTR>{2, 0x10000, 1}));
    EXPECT_EQ(m_list.GetNextItem(-1, LVNI_SELECTED), 2);
    EXPECT_EQ(m_list.GetNextItem(-1, LVNI_FOCUSED), 2);
    EXPECT_EQ(m_list.GetItemText(2, 1), "10.0.0.9");  // texts travel with their item

    // Equal keys keep their order: only item 3 is "smaller", the rest tie.
    Add("Mid", "", 3);
    EXPECT_TRUE(m_list.SortItems([&](DWORD_PTR a, DWORD_PTR b) {
        ++calls;
        return (b == 3) - (a == 3);
    }));
    EXPECT_GT(calls, 0);
    EXPECT_EQ(DataInOrder(m_list), (std::vector<DWORD_PTR>{3, 2, 0x10000, 1}));
    EXPECT_EQ(m_list.GetNextItem(-1, LVNI_SELECTED), 3);

    EXPECT_TRUE(m_list.DeleteItem(1));
    EXPECT_FALSE(m_list.DeleteItem(7));
    EXPECT_EQ(DataInOrder(m_list), (std::vector<DWORD_PTR>{3, 0x10000, 1}));
    EXPECT_EQ(m_list.GetNextItem(-1, LVNI_SELECTED), 2);
    EXPECT_TRUE(m_list.DeleteColumn(1));
    EXPECT_EQ(m_list.GetColumnCount(), 2);
    EXPECT_EQ(m_list.GetColumnHeading(1), "Status");
    EXPECT_TRUE(m_list.DeleteAllItems());
    EXPECT_EQ(m_list.GetItemCount(), 0);
    EXPECT_EQ(m_list.GetNextItem(-1, LVNI_SELECTED), -1);
    while (m_list.GetColumnCount() > 0) m_list.DeleteColumn(m_list.GetColumnCount() - 1);
    Add("no columns", "", 9);  // the icon styles need none
    EXPECT_EQ(m_list.GetItemText(0, 0), "no columns");
}

// The texts live in one buffer shared by all items: rewriting a text longer,
// shorter or past an item's last subitem, deleting items (until the buffer
// is rebuilt) and reordering must leave every item with its own texts.
TEST_F(ListTest, TextsStayWithTheirItemsThroughRewritesDeletesAndReorders) {
    std::vector<std::vector<std::string>> expected;  // by row, by subitem
    auto check = [&](const char* step) {
        SCOPED_TRACE(step);
        ASSERT_EQ(m_list.GetItemCount(), static_cast<int>(expected.size()));
        for (size_t row = 0; row < expected.size(); ++row)
            for (size_t sub = 0; sub < 4; ++sub) {
                const std::string want = sub < expected[row].size() ? expected[row][sub] : "";
                EXPECT_EQ(m_list.GetItemText(static_cast<int>(row), static_cast<int>(sub)), want)
                    << "row " << row << " subitem " << sub;
            }
        if (!expected.empty() && expected[0].size() > 1) {
            EXPECT_EQ(m_list.GetModel()->index(0, 1).data().toString().toStdString(),
                      expected[0][1]);
        }
    };
    CListItems batch;
    for (int i = 0; i < 6; ++i) {
        batch.AddItem(0, 1, static_cast<DWORD_PTR>(i));
        expected.push_back({});
        for (int sub = 0; sub < (i % 3) + 1; ++sub) {
            expected.back().push_back("r" + std::to_string(i) + "s" + std::to_string(sub));
            batch.AddText(expected.back().back());
        }
    }
    m_list.InsertItems(0, batch);
    EXPECT_TRUE(batch.empty());
    check("batch into the empty list");
    Add("added", "10.0.0.7", 6);  // one item after a batch: its cells follow the batch's
    expected.push_back({"added", "10.0.0.7"});
    check("item after the batch");

    m_list.SetItemText(0, 0, "a much longer text than before");
    expected[0][0] = "a much longer text than before";
    m_list.SetItemText(1, 1, "s");
    expected[1][1] = "s";
    m_list.SetItemText(0, 3, "past the end, not the last item");
    expected[0].resize(4);
    expected[0][3] = "past the end, not the last item";
    m_list.SetItemText(2, 2, "");
    expected[2][2] = "";
    check("rewrites");

    // Enough dead text that the buffer is rebuilt, more than once.
    const std::string big(4096, 'x');
    for (int round = 0; round < 60; ++round) {
        const int row = round % static_cast<int>(expected.size());
        const std::string text =
            big.substr(0, 100 + static_cast<size_t>(round) * 61) + std::to_string(round);
        m_list.SetItemText(row, 1, text);
        if (expected[row].size() < 2) expected[row].resize(2);
        expected[row][1] = text;
    }
    check("many rewrites");

    std::vector<int> order{6, 5, 4, 3, 2, 1, 0};
    m_list.SetItemState(1, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    EXPECT_TRUE(m_list.ReorderItems(order));
    std::reverse(expected.begin(), expected.end());
    check("reversed");
    EXPECT_EQ(DataInOrder(m_list), (std::vector<DWORD_PTR>{6, 5, 4, 3, 2, 1, 0}));
    EXPECT_EQ(m_list.GetNextItem(-1, LVNI_SELECTED), 5);  // the selection went along
    EXPECT_EQ(m_list.GetNextItem(-1, LVNI_FOCUSED), 5);
    for (const std::vector<int>& wrong : std::vector<std::vector<int>>{
             {0, 1, 2}, {0, 1, 2, 3, 4, 5, 5}, {0, 1, 2, 3, 4, 5, 7}, {-1, 1, 2, 3, 4, 5, 6}}) {
        EXPECT_FALSE(m_list.ReorderItems(wrong));
        EXPECT_EQ(DataInOrder(m_list), (std::vector<DWORD_PTR>{6, 5, 4, 3, 2, 1, 0}));
    }

    while (m_list.GetItemCount() > 2) {
        m_list.DeleteItem(1);
        expected.erase(expected.begin() + 1);
        check("delete");
    }
    m_list.DeleteAllItems();
    expected.clear();
    Add("fresh", "10.0.0.1", 1);
    expected.push_back({"fresh", "10.0.0.1"});
    check("after clearing");
}

TEST_F(ListTest, FourStylesShowOneModelAndKeepTheSelection) {
    Add("one", "10.0.0.1", 11, 0);
    Add("two", "10.0.0.2", 12, 1);
    m_list.SetItemState(1, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    struct Case {
        DWORD style;
        int iconSize;
    };
    for (Case c :
         {Case{LVS_ICON, 32}, Case{LVS_SMALLICON, 16}, Case{LVS_LIST, 16}, Case{LVS_REPORT, 16}}) {
        SCOPED_TRACE(c.style);
        m_list.ModifyStyle(LVS_TYPEMASK, c.style);
        EXPECT_EQ(m_list.GetStyle() & LVS_TYPEMASK, c.style);
        QAbstractItemView* view = m_list.GetCurrentView();
        ASSERT_NE(view, nullptr);
        EXPECT_TRUE(view->isVisible());
        EXPECT_EQ(view->model(), m_list.GetModel());
        view->doItemsLayout();
        EXPECT_EQ(m_list.GetNextItem(-1, LVNI_SELECTED), 1);
        EXPECT_EQ(m_list.GetNextItem(-1, LVNI_FOCUSED), 1);
        EXPECT_EQ(m_list.GetSelectedCount(), 1u);
        QRect icon;
        ASSERT_TRUE(m_list.GetItemRect(1, &icon, LVIR_ICON));
        EXPECT_EQ(icon.size(), QSize(c.iconSize, c.iconSize));
        UINT flags = 0;
        EXPECT_EQ(m_list.HitTest(icon.center(), &flags), 1);
        EXPECT_EQ(flags, LVHT_ONITEMICON);
        EXPECT_EQ(m_list.HitTest(Centre(0, LVIR_LABEL), &flags), 0);
        EXPECT_EQ(flags, LVHT_ONITEMLABEL);
        EXPECT_EQ(m_list.HitTest(QPoint(399, 299) - view->viewport()->pos(), &flags), -1);
        EXPECT_EQ(flags, LVHT_NOWHERE);
        // What is drawn at the icon is the item's own image (item 1: green).
        QImage shot = view->viewport()->grab().toImage();
        EXPECT_EQ(shot.pixel(icon.center()), kGreen);
        // The selected item's label lies on the highlight, across its whole text.
        QRect label;
        ASSERT_TRUE(m_list.GetItemRect(1, &label, LVIR_LABEL));
        const QPalette pal = view->palette();
        const std::set<QRgb> highlight{pal.color(QPalette::Active, QPalette::Highlight).rgb(),
                                       pal.color(QPalette::Inactive, QPalette::Highlight).rgb()};
        int lit = 0;
        for (int x = label.left(); x <= label.right(); ++x) {
            bool any = false;
            for (int y = label.top(); y <= label.bottom() && !any; ++y)
                any = highlight.count(shot.pixel(x, y) | 0xFF000000u) > 0;
            lit += any;
        }
        EXPECT_GE(lit, m_list.GetStringWidth("two"));
    }
    // The list style's column width is column 0's width there, and only there.
    m_list.ModifyStyle(LVS_TYPEMASK, LVS_LIST);
    EXPECT_TRUE(m_list.SetColumnWidth(0, 150));
    EXPECT_FALSE(m_list.SetColumnWidth(1, 150));
    EXPECT_EQ(m_list.GetColumnWidth(0), 150);
    m_list.ModifyStyle(LVS_TYPEMASK, LVS_REPORT);
    EXPECT_EQ(m_list.GetColumnWidth(0), 120);
    // Set while another style shows, it is there when the list style comes back.
    m_list.SetListColumnWidth(90);
    EXPECT_EQ(m_list.GetColumnWidth(0), 120);
    m_list.ModifyStyle(LVS_TYPEMASK, LVS_LIST);
    EXPECT_EQ(m_list.GetColumnWidth(0), 90);
    EXPECT_EQ(static_cast<QListView*>(m_list.GetCurrentView())->gridSize().width(), 90);
}

// In every style a click or an arrow key selects the item as a whole, so
// whoever asks for the selected item finds the one the user picked.
TEST_F(ListTest, ClicksAndArrowsSelectTheItemInEveryStyle) {
    for (int i = 0; i < 4; ++i) Add("unit" + std::to_string(i), "10.0.0." + std::to_string(i), i);
    struct Case {
        DWORD style;
        int forward;  // the key that moves to the next item
    };
    for (Case c : {Case{LVS_ICON, Qt::Key_Right}, Case{LVS_SMALLICON, Qt::Key_Right},
                   Case{LVS_LIST, Qt::Key_Down}, Case{LVS_REPORT, Qt::Key_Down}}) {
        SCOPED_TRACE(c.style);
        m_list.SetItemState(-1, 0, LVIS_SELECTED);
        m_list.ModifyStyle(LVS_TYPEMASK, c.style);
        QAbstractItemView* view = m_list.GetCurrentView();
        ASSERT_NE(view, nullptr);
        view->doItemsLayout();
        view->setFocus();
        Click(m_list.GetViewport(), Centre(1, LVIR_LABEL));
        EXPECT_EQ(m_list.GetNextItem(-1, LVNI_SELECTED), 1);
        EXPECT_EQ(m_list.GetSelectedCount(), 1u);
        uitest::Key(view, c.forward);
        EXPECT_EQ(m_list.GetNextItem(-1, LVNI_SELECTED), 2);
        EXPECT_EQ(m_list.GetNextItem(-1, LVNI_FOCUSED), 2);
        EXPECT_EQ(m_list.GetSelectedCount(), 1u);
        EXPECT_EQ(m_list.GetItemState(2, LVIS_SELECTED), LVIS_SELECTED);
    }
}

TEST_F(ListTest, CheckBoxesAreStateImagesShownOnlyWithTheirList) {
    Add("one", "", 1);
    Add("two", "", 2);
    EXPECT_FALSE(m_list.GetCheck(0));
    EXPECT_TRUE(m_list.SetCheck(1));
    EXPECT_TRUE(m_list.GetCheck(1));
    EXPECT_EQ(m_list.GetItemState(1, LVIS_STATEIMAGEMASK), INDEXTOSTATEIMAGEMASK(2));
    EXPECT_FALSE(m_list.SetCheck(5));

    // Without a state image list nothing is a state icon.
    UINT flags = 0;
    QRect icon;
    ASSERT_TRUE(m_list.GetItemRect(1, &icon, LVIR_ICON));
    m_list.HitTest(QPoint(icon.left() - 4, icon.center().y()), &flags);
    EXPECT_NE(flags, LVHT_ONITEMSTATEICON);

    m_list.SetImageList(&m_state, LVSIL_STATE);
    QRect icon2;
    ASSERT_TRUE(m_list.GetItemRect(1, &icon2, LVIR_ICON));
    EXPECT_EQ(icon2.left(), icon.left() + 16);  // the state image comes first
    QPoint state(icon2.left() - 8, icon2.center().y());
    EXPECT_EQ(m_list.HitTest(state, &flags), 1);
    EXPECT_EQ(flags, LVHT_ONITEMSTATEICON);
    QImage shot = m_list.GetViewport()->grab().toImage();
    EXPECT_EQ(shot.pixel(state), kBlue);  // checked
    EXPECT_EQ(shot.pixel(QPoint(state.x(), Centre(0, LVIR_ICON).y())), kGreen);

    m_list.SetImageList(nullptr, LVSIL_STATE);
    EXPECT_TRUE(m_list.GetCheck(1));  // kept, only not shown: the image takes the place again
    QRect icon3;
    ASSERT_TRUE(m_list.GetItemRect(1, &icon3, LVIR_ICON));
    EXPECT_EQ(icon3, icon);
}

// A derived view that takes clicks on the check box over, as a list view does.
class CCheckingList : public CListCtrl {
public:
    int m_focus = 0;

protected:
    void OnLButtonDown(UINT nFlags, QPoint point) override {
        UINT flags = 0;
        int item = HitTest(point, &flags);
        if (item >= 0 && flags == LVHT_ONITEMSTATEICON) {
            SetCheck(item, !GetCheck(item));
            return;  // no Default(): the selection stays
        }
        CListCtrl::OnLButtonDown(nFlags, point);
    }
    void OnSetFocus() override { ++m_focus; }
};

constexpr int IDC_LIST = 1093;
constexpr UINT IDD_LIST_TEST = 4243;

class CListDlg : public CDialog {
public:
    CListDlg() : CDialog(IDD_LIST_TEST) {}
    CCheckingList* m_pList = nullptr;
    std::vector<UINT> m_codes;
    int m_lastItem = -2;
    int m_lastSub = -2;
    int m_lastKey = 0;
    LRESULT m_refuseDrag = 0;

protected:
    void BuildTemplate() override {
        auto list = std::make_unique<CCheckingList>();
        m_pList = list.get();
        QWidget* w = list->Create(LVS_REPORT | LVS_SINGLESEL, GetWidget());
        w->setGeometry(0, 0, 400, 300);
        AddControl(IDC_LIST, std::move(list), w);
        for (UINT code : {NM_DBLCLK, NM_RCLICK, NM_RETURN, LVN_COLUMNCLICK, LVN_KEYDOWN,
                          LVN_ITEMCHANGED, HDN_ENDDRAG, HDN_ENDTRACK})
            MapNotify(code, IDC_LIST, [this, code](NMHDR* hdr, LRESULT* result) {
                EXPECT_EQ(hdr->idFrom, static_cast<UINT_PTR>(IDC_LIST));
                EXPECT_EQ(hdr->hwndFrom, m_pList->GetSafeHwnd());
                m_codes.push_back(code);
                if (code == LVN_KEYDOWN) m_lastKey = reinterpret_cast<NMLVKEYDOWN*>(hdr)->wVKey;
                if (code == HDN_ENDDRAG || code == HDN_ENDTRACK)
                    m_lastItem = reinterpret_cast<NMHEADER*>(hdr)->iItem;
                if (code == HDN_ENDDRAG) *result = m_refuseDrag;
                if (code == NM_DBLCLK || code == LVN_COLUMNCLICK || code == LVN_ITEMCHANGED) {
                    auto* nm = reinterpret_cast<NMLISTVIEW*>(hdr);
                    m_lastItem = nm->iItem;
                    m_lastSub = nm->iSubItem;
                }
            });
    }
};

class ListDialogTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_dlg.Create());
        m_dlg.GetWidget()->resize(400, 300);
        m_dlg.GetWidget()->show();
        m_list = m_dlg.m_pList;
        ASSERT_EQ(m_dlg.GetDlgItem(IDC_LIST), m_list);
        ASSERT_TRUE(m_state.Create(uitest::Strip({kRed, kGreen, kBlue}, 16, 16), 16, kRed));
        ASSERT_TRUE(m_small.Create(uitest::Strip({kBlue}, 16, 16), 16, kWhite));
        m_list->SetImageList(&m_small, LVSIL_SMALL);
        m_list->SetImageList(&m_state, LVSIL_STATE);
        m_list->SetExtendedStyle(LVS_EX_FULLROWSELECT | LVS_EX_HEADERDRAGDROP);
        m_list->InsertColumn(0, "Name", LVCFMT_LEFT, 100);
        m_list->InsertColumn(1, "Address", LVCFMT_LEFT, 100);
        m_list->InsertColumn(2, "Port", LVCFMT_LEFT, 60);
        for (int i = 0; i < 3; ++i)
            m_list->InsertItem(LVIF_TEXT | LVIF_IMAGE | LVIF_STATE | LVIF_PARAM, i,
                               "unit" + std::to_string(i), INDEXTOSTATEIMAGEMASK(1),
                               LVIS_STATEIMAGEMASK, 0, 100 + i);
        m_dlg.m_codes.clear();
    }
    QPoint CentreOf(int row, UINT code) {
        QRect r;
        EXPECT_TRUE(m_list->GetItemRect(row, &r, code));
        return r.center();
    }
    int Count(UINT code) const {
        return static_cast<int>(std::count(m_dlg.m_codes.begin(), m_dlg.m_codes.end(), code));
    }

    CScriptedUiHooks m_ui;
    CListDlg m_dlg;
    CListCtrl* m_list = nullptr;
    CImageList m_state, m_small;
};

TEST_F(ListDialogTest, MouseAndKeysReachTheHandlersAndTheDialog) {
    QWidget* vp = m_list->GetViewport();
    // A click on the check box flips it and leaves the selection alone.
    QRect icon;
    ASSERT_TRUE(m_list->GetItemRect(1, &icon, LVIR_ICON));
    Click(vp, QPoint(icon.left() - 8, icon.center().y()));
    EXPECT_TRUE(m_list->GetCheck(1));
    EXPECT_EQ(m_list->GetSelectedCount(), 0u);
    EXPECT_EQ(Count(LVN_ITEMCHANGED), 0);

    // A click on the label runs the list's own handling: the row is selected.
    Click(vp, CentreOf(2, LVIR_LABEL));
    EXPECT_EQ(m_list->GetNextItem(-1, LVNI_SELECTED), 2);
    EXPECT_FALSE(m_list->GetCheck(2));
    EXPECT_GE(Count(LVN_ITEMCHANGED), 1);
    EXPECT_EQ(m_dlg.m_lastItem, 2);

    uitest::DoubleClick(vp, CentreOf(0, LVIR_LABEL));
    EXPECT_EQ(Count(NM_DBLCLK), 1);
    EXPECT_EQ(m_dlg.m_lastItem, 0);

    Press(vp, CentreOf(1, LVIR_LABEL), Qt::RightButton);
    Release(vp, CentreOf(1, LVIR_LABEL), Qt::RightButton);
    EXPECT_EQ(Count(NM_RCLICK), 1);

    uitest::Key(m_list->GetCurrentView(), Qt::Key_Return);
    EXPECT_EQ(Count(NM_RETURN), 1);
    EXPECT_EQ(m_dlg.m_lastKey, static_cast<int>(VK_RETURN));

    // A programmatic selection notifies as well (the framework's list does).
    m_dlg.m_codes.clear();
    m_list->SetItemState(0, LVIS_SELECTED, LVIS_SELECTED);
    EXPECT_GE(Count(LVN_ITEMCHANGED), 1);
    EXPECT_EQ(m_list->GetNextItem(-1, LVNI_SELECTED), 0);  // single selection

    // Deleting items sends no change notices.
    m_dlg.m_codes.clear();
    m_list->DeleteAllItems();
    EXPECT_EQ(Count(LVN_ITEMCHANGED), 0);
}

TEST_F(ListDialogTest, HeaderOrderWidthsClicksDragsAndResizes) {
    CListHeader* header = m_list->GetHeaderCtrl();
    EXPECT_EQ(m_list->GetColumnOrderArray(), (std::vector<int>{0, 1, 2}));
    EXPECT_TRUE(m_list->SetColumnOrderArray({2, 0, 1}));
    EXPECT_EQ(m_list->GetColumnOrderArray(), (std::vector<int>{2, 0, 1}));
    EXPECT_FALSE(m_list->SetColumnOrderArray({0, 0, 1}));
    EXPECT_FALSE(m_list->SetColumnOrderArray({0, 1}));
    EXPECT_EQ(Count(HDN_ENDDRAG), 0);  // the program's own moves are no drags
    EXPECT_TRUE(m_list->SetColumnWidth(1, 77));
    EXPECT_EQ(m_list->GetColumnWidth(1), 77);
    EXPECT_FALSE(m_list->SetColumnWidth(5, 77));
    EXPECT_EQ(m_list->GetColumnWidth(5), 0);

    // The first subitem keeps its images wherever its column stands.
    QRect icon;
    ASSERT_TRUE(m_list->GetItemRect(0, &icon, LVIR_ICON));
    EXPECT_GE(icon.left(), m_list->GetColumnWidth(2));
    EXPECT_TRUE(m_list->SetColumnOrderArray({0, 1, 2}));

    QWidget* hv = header->viewport();
    auto mid = [&](int logical) {
        return QPoint(header->sectionViewportPosition(logical) + header->sectionSize(logical) / 2,
                      header->height() / 2);
    };
    Click(hv, mid(1));
    EXPECT_EQ(Count(LVN_COLUMNCLICK), 1);
    EXPECT_EQ(m_dlg.m_lastSub, 1);

    // The user drags the divider after column 0 by 30 pixels.
    int edge = header->sectionViewportPosition(0) + header->sectionSize(0) - 1;
    int y = header->height() / 2;
    Press(hv, QPoint(edge, y));
    uitest::MoveHeld(hv, QPoint(edge + 15, y));
    uitest::MoveHeld(hv, QPoint(edge + 30, y));
    EXPECT_EQ(Count(HDN_ENDTRACK), 0);  // only at the end
    Release(hv, QPoint(edge + 30, y));
    EXPECT_EQ(Count(HDN_ENDTRACK), 1);
    EXPECT_EQ(m_dlg.m_lastItem, 0);
    EXPECT_EQ(m_list->GetColumnWidth(0), 130);
    EXPECT_EQ(Count(LVN_COLUMNCLICK), 1);

    // The user drags column 2 before column 0; refused once, then accepted.
    for (LRESULT refuse : {1, 0}) {
        SCOPED_TRACE(refuse);
        m_dlg.m_refuseDrag = refuse;
        m_dlg.m_codes.clear();
        QPoint from = mid(2), to(header->sectionViewportPosition(0) + 3, y);
        Press(hv, from);
        for (int x = from.x(); x >= to.x(); x -= 10) uitest::MoveHeld(hv, QPoint(x, y));
        uitest::MoveHeld(hv, to);
        Release(hv, to);
        EXPECT_EQ(Count(HDN_ENDDRAG), 1);
        EXPECT_EQ(m_dlg.m_lastItem, 2);
        EXPECT_EQ(m_list->GetColumnOrderArray(),
                  refuse ? (std::vector<int>{0, 1, 2}) : (std::vector<int>{2, 0, 1}));
    }
}

// The sort column draws an 8 by 7 arrow pixel by pixel in the button's
// shadow and highlight colours, pointing down for ascending.
TEST_F(ListDialogTest, SortArrowIsDrawnPixelByPixel) {
    CListHeader* header = m_list->GetHeaderCtrl();
    m_list->SetColumnWidth(1, 150);
    QColor shadow = header->palette().color(QPalette::Dark);
    QColor light = header->palette().color(QPalette::Light);
    ASSERT_NE(shadow, light);
    for (bool descending : {false, true}) {
        SCOPED_TRACE(descending);
        m_list->SetSortArrow(1, descending);
        QImage shot = header->viewport()->grab().toImage();
        QRect rect(header->sectionViewportPosition(1), 0, header->sectionSize(1), header->height());
        CListHeader::SortItemLayout l =
            CListHeader::LayoutSortItem(rect, "Address", false, header->fontMetrics());
        ASSERT_TRUE(l.arrow);
        // After the text, its two blanks and one more blank.
        int blank = header->fontMetrics().horizontalAdvance(' ');
        EXPECT_EQ(l.arrowAt.x(), rect.left() + 2 + blank +
                                     header->fontMetrics().horizontalAdvance("Address  ") + blank);
        std::vector<QPoint> dark, bright;
        CListHeader::ArrowPixels(descending, dark, bright);
        for (const QPoint& p : dark)
            EXPECT_EQ(shot.pixel(l.arrowAt + p), shadow.rgb()) << p.x() << "," << p.y();
        for (const QPoint& p : bright)
            EXPECT_EQ(shot.pixel(l.arrowAt + p), light.rgb()) << p.x() << "," << p.y();
        // The inside of the triangle is button face.
        EXPECT_EQ(shot.pixel(l.arrowAt + QPoint(3, descending ? 4 : 2)),
                  header->palette().color(QPalette::Button).rgb());
        // The arrow moves with the sort: none on another column.
        m_list->SetSortArrow(2, descending);
        shot = header->viewport()->grab().toImage();
        int differing = 0;
        for (const QPoint& p : dark) differing += shot.pixel(l.arrowAt + p) != shadow.rgb();
        EXPECT_GT(differing, 0);
    }
    std::vector<QPoint> dark, bright;
    CListHeader::ArrowPixels(false, dark, bright);
    EXPECT_EQ(dark.size(), 17u);
    EXPECT_EQ(bright.size(), 9u);

    // Too narrow: the arrow's place goes to the text, which ends in an ellipsis.
    QFontMetrics fm = header->fontMetrics();
    int narrow = 4 + fm.horizontalAdvance(' ') + fm.horizontalAdvance(" ...") + 8 - 1;
    CListHeader::SortItemLayout tight =
        CListHeader::LayoutSortItem(QRect(0, 0, narrow, 20), "A long heading", false, fm);
    EXPECT_FALSE(tight.arrow);
    EXPECT_TRUE(tight.text.endsWith(QChar(0x2026)));
    CListHeader::SortItemLayout wide =
        CListHeader::LayoutSortItem(QRect(0, 0, 300, 20), "A long heading", false, fm);
    EXPECT_TRUE(wide.arrow);
    EXPECT_EQ(wide.text, "A long heading  ");
    CListHeader::SortItemLayout pressed =
        CListHeader::LayoutSortItem(QRect(0, 0, 300, 20), "A long heading", true, fm);
    EXPECT_EQ(pressed.textRect.topLeft(), wide.textRect.topLeft() + QPoint(1, 2));
}

// A header item as wide as GetHeaderItemWidth shows its whole title, and as
// the sort column the arrow after it, pressed or not; narrower, it cannot.
TEST_F(ListDialogTest, HeaderItemWidthKeepsTitleAndArrow) {
    CListHeader* header = m_list->GetHeaderCtrl();
    const QFontMetrics fm = header->fontMetrics();
    for (const char* title : {"#", "IP Address", "Printer Display", "H/W Address"}) {
        SCOPED_TRACE(title);
        const int width = m_list->GetHeaderItemWidth(title);
        EXPECT_GE(width, m_list->GetStringWidth(title));
        // Unpressed, the arrow stands a blank after the text and its blanks.
        const int after =
            2 + 2 * fm.horizontalAdvance(' ') + fm.horizontalAdvance(QString(title) + "  ");
        for (bool pressed : {false, true}) {
            const QRect rect(0, 0, width, 20);
            CListHeader::SortItemLayout l = CListHeader::LayoutSortItem(rect, title, pressed, fm);
            EXPECT_EQ(l.text, QString(title) + "  ");
            ASSERT_TRUE(l.arrow);
            EXPECT_EQ(l.arrowAt.x(), after + (pressed ? 1 : 0));
            EXPECT_LE(l.arrowAt.x() + 8, rect.right() - 1);
        }
        // Less the pressed look's pixel and one more, the arrow no longer fits.
        const int tight = CListHeader::SortItemWidth(title, fm) - 2;
        CListHeader::SortItemLayout cut =
            CListHeader::LayoutSortItem(QRect(0, 0, tight, 20), title, false, fm);
        EXPECT_FALSE(cut.arrow && cut.text == QString(title) + "  " && cut.arrowAt.x() == after);
    }
}

// With a sort style new items go to their place by label, ignoring case,
// after equal ones; without it to the place asked for.
TEST_F(ListTest, SortStylesPlaceNewItemsByLabel) {
    struct Case {
        DWORD style;
        std::vector<std::string> order;
    };
    const Case cases[] = {
        {LVS_LIST | LVS_SORTASCENDING, {"A", "a", "b", "c"}},
        {LVS_ICON | LVS_SORTDESCENDING, {"c", "b", "A", "a"}},
        {LVS_REPORT, {"b", "A", "c", "a"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.style);
        m_list.DeleteAllItems();
        m_list.ModifyStyle(LVS_TYPEMASK | LVS_SORTASCENDING | LVS_SORTDESCENDING, c.style);
        std::vector<int> rows;
        for (const char* label : {"b", "A", "c", "a"})
            rows.push_back(Add(label, "", 0));  // each asked at the end
        std::vector<std::string> order;
        for (int i = 0; i < m_list.GetItemCount(); ++i) order.push_back(m_list.GetItemText(i, 0));
        EXPECT_EQ(order, c.order);
        EXPECT_EQ(m_list.GetItemText(rows.back(), 0), "a");  // where it went is returned
    }
}

TEST_F(ListTest, StringWidthIsTheListFontsWidth) {
    QFontMetrics fm(m_list.GetCurrentView()->font());
    EXPECT_EQ(m_list.GetStringWidth("IP Address"), fm.horizontalAdvance("IP Address"));
    EXPECT_EQ(m_list.GetStringWidth(""), 0);

    // Above the floor the exact width; at or below it never more than the floor.
    for (const char* text :
         {"IP Address", "AVAVAVAV WAVE To Ty", "office ffi fl", "10.0.0.1", "Print server 99999",
          "Gr\xC3\xB6\xC3\x9F"
          "e",
          "", "iiiiiiii"}) {
        const int exact = m_list.GetStringWidth(text);
        for (int floor : {-1, 0, exact - 1, exact, exact + 3, 10000}) {
            SCOPED_TRACE(std::string(text) + " floor " + std::to_string(floor));
            const int width = m_list.GetStringWidthOver(text, floor);
            if (exact > floor)
                EXPECT_EQ(width, exact);
            else
                EXPECT_LE(width, floor);
        }
    }
    // Over a batch: the widest exact width above the floor, from the item asked.
    const char* texts[] = {"IP Address", "AVAVAVAV WAVE To Ty",
                           "Gr\xC3\xB6\xC3\x9F"
                           "e",
                           "iiiiiiii"};
    CListItems items;
    for (const char* text : texts) {
        items.AddItem(0, 0, 0);
        items.AddText("x");
        items.AddText(text);
    }
    items.AddItem(0, 0, 0);  // without subitem 1
    for (size_t first : {0, 2, 5}) {
        for (int floor : {-1, 0, 50, 10000}) {
            SCOPED_TRACE("from " + std::to_string(first) + " floor " + std::to_string(floor));
            int widest = floor;
            for (size_t i = first; i < std::size(texts); ++i)
                widest = std::max(widest, m_list.GetStringWidth(texts[i]));
            EXPECT_EQ(widest, m_list.GetWidestTextOver(items, 1, floor, first));
        }
    }
    QFont bigger = m_list.GetCurrentView()->font();
    bigger.setPointSize(bigger.pointSize() * 3);
    m_list.GetCurrentView()->setFont(bigger);  // the advances follow the font
    EXPECT_EQ(m_list.GetStringWidthOver("WWWW", 0), m_list.GetStringWidth("WWWW"));
    EXPECT_GT(m_list.GetStringWidthOver("WWWW", 0), fm.horizontalAdvance("WWWW"));
}

// A batch goes in as one insert of exactly its rows, in order, wherever it is
// put, and the selection stays on its item; with a sort style each item of
// the batch still goes to its own place.
TEST_F(ListTest, BatchInsertIsOneExactRangeInOrder) {
    QSignalSpy before(m_list.GetModel(), &QAbstractItemModel::rowsAboutToBeInserted);
    QSignalSpy after(m_list.GetModel(), &QAbstractItemModel::rowsInserted);
    auto batch = [](std::initializer_list<DWORD_PTR> data) {
        CListItems items;
        for (DWORD_PTR d : data) {
            items.AddItem(1, 1, d);
            items.AddText("row " + std::to_string(d));
            items.AddText("10.0.0." + std::to_string(d));
        }
        return items;
    };
    auto ranges = [](const QSignalSpy& spy) {
        std::vector<std::pair<int, int>> out;
        for (const QList<QVariant>& args : spy)
            out.emplace_back(args.at(1).toInt(), args.at(2).toInt());
        return out;
    };
    Add("first", "", 100);
    Add("last", "", 200);
    m_list.SetItemState(1, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    before.clear();
    after.clear();

    CListItems items = batch({1, 2, 3});
    EXPECT_EQ(m_list.InsertItems(1, items), 1);
    items = batch({4});
    EXPECT_EQ(m_list.InsertItems(99, items), 5);  // past the end: at the end
    items.clear();
    EXPECT_EQ(m_list.InsertItems(0, items), 0);  // nothing: no insert
    const std::vector<std::pair<int, int>> expected{{1, 3}, {5, 5}};
    EXPECT_EQ(ranges(before), expected);
    EXPECT_EQ(ranges(after), expected);
    EXPECT_EQ(DataInOrder(m_list), (std::vector<DWORD_PTR>{100, 1, 2, 3, 200, 4}));
    EXPECT_EQ(m_list.GetItemText(3, 0), "row 3");
    EXPECT_EQ(m_list.GetItemText(3, 1), "10.0.0.3");
    EXPECT_EQ(m_list.GetItemImage(2), 1);
    EXPECT_EQ(m_list.GetItemState(2, LVIS_STATEIMAGEMASK), INDEXTOSTATEIMAGEMASK(1));
    EXPECT_EQ(m_list.GetNextItem(-1, LVNI_SELECTED), 4);
    EXPECT_EQ(m_list.GetNextItem(-1, LVNI_FOCUSED), 4);

    m_list.DeleteAllItems();
    m_list.ModifyStyle(LVS_SORTDESCENDING, LVS_SORTASCENDING);
    for (const char* label : {"b", "A", "c", "a"}) {
        items.AddItem(0, 0, items.size() + 1);
        items.AddText(label);
    }
    m_list.InsertItems(0, items);
    EXPECT_EQ(DataInOrder(m_list), (std::vector<DWORD_PTR>{2, 4, 1, 3}));
    EXPECT_EQ(m_list.GetItemText(1, 0), "a");
}

}  // namespace
