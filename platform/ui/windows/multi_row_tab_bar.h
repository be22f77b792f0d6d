#pragma once
// CMultiRowTabBar: a property sheet's tabs in as many rows as they need, as
// a multi-line tab control shows them: every tab whole, no scroll arrows.
// With more than one row each row is stretched to the full width, and the
// row of the selected tab sits next to the page. QTabBar has only one
// scrolling row; this keeps its calls (addTab, tabRect, currentIndex ...), so
// the sheet and its tests drive it the same way. Drawn by the style.

#include <QWidget>
#include <functional>
#include <vector>

class CMultiRowTabBar : public QWidget {
public:
    explicit CMultiRowTabBar(QWidget* parent = nullptr);

    int addTab(const QString& text);
    void removeTab(int index);
    int count() const { return static_cast<int>(m_texts.size()); }
    QString tabText(int index) const;
    int currentIndex() const { return m_current; }
    // Tells the change callback, unless the bar's signals are blocked.
    void setCurrentIndex(int index);
    void setOnCurrentChanged(std::function<void(int)> changed) { m_changed = std::move(changed); }

    QRect tabRect(int index) const;
    int tabAt(const QPoint& pos) const;
    int rowCount() const;

    // The width the rows are planned for until the bar has its own, and the
    // least the bar asks for: that of the sheet's page area. Its height is
    // then as many rows as that needs.
    void SetRowWidth(int width);
    // All tabs side by side.
    int OneRowWidth() const;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void changeEvent(QEvent* e) override;

private:
    struct Arrangement {
        std::vector<QRect> rects;
        int rows = 0;
    };
    QSize TabSize(int index) const;
    int RowHeight() const;
    Arrangement Arrange(int width) const;
    void Relayout();

    std::vector<QString> m_texts;
    int m_current = -1;
    Arrangement m_arranged;
    int m_arrangedWidth = -1;
    int m_rowWidth = 0;
    std::function<void(int)> m_changed;
};
