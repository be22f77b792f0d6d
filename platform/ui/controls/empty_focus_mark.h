#pragma once
// The focus mark of a list or tree with nothing in it: a view draws its mark
// on the current item, so an empty one that holds the focus shows nothing and
// the user cannot see where the keys went. Once the window shows focus marks
// (after keyboard use), an empty view with the focus gets a focus rectangle
// where its first row would be, as the desktop's list views draw it.

class QAbstractItemView;

class CEmptyFocusMark {
public:
    // Watches the view for as long as it lives.
    static void Attach(QAbstractItemView* view);
    // Whether the view draws the mark now (focus, marks shown, no rows).
    static bool Shown(const QAbstractItemView* view);
};
