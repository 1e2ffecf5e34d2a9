// Enter moves to the next field, like Tab, in every window that installs
// it; check boxes and option buttons are fields too. Enter on a push or
// tool button presses it, once per press. Multi-line editors and grids keep
// their own Enter.
#pragma once

#include <QObject>

class QWidget;

namespace vellamar::gui {

class EnterAsTab : public QObject
{
    Q_OBJECT
public:
    // Installs the filter on window and every child it has or gets.
    static EnterAsTab *install(QWidget *window);

    explicit EnterAsTab(QWidget *window);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *m_window;
};

} // namespace vellamar::gui
