// The combo box control as a Qt widget: items that keep the bytes the
// program gave them, the sorted place of CBS_SORT, and the notifications the
// platform sends (CBN_DROPDOWN, CBN_SELCHANGE) only for what the operator does.
#pragma once

#include <QByteArray>
#include <QComboBox>

namespace qivui {

class ComboBox : public QComboBox {
public:
    ComboBox(QWidget* parent, bool editable);

    // Inserts the ANSI bytes as an item, at its sorted place when sorted;
    // returns its index.
    int AddItemBytes(const QByteArray& bytes, bool sorted);
    QByteArray ItemBytes(int index) const;

    void showPopup() override;
    bool IsListOpen() const;

protected:
    void keyPressEvent(QKeyEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool MoveInOpenList(int key);
};

}  // namespace qivui
