/*
 * Shows a list that follows what is typed. Each change of the entry's text calls the fetch
 * function with the text and m_limit, then rebuilds the table from the ResultSet it returns,
 * formatting each column by its kind. The entry and the list share one event filter: Escape
 * becomes escapePressed, Enter moves from the entry to the list or emits picked from the list, and
 * arrows in the entry move the list's current row. The panel only signals; its owner reads the
 * chosen row through currentValue(), whose row index matches m_rows because the list is rebuilt
 * from it on every refresh.
 */
#include "gui/registries/searchpanel.h"

#include "core/app/database.h"
#include "core/app/text.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace vellamar::gui {

SearchPanel::SearchPanel(QList<Column> columns, Fetch fetch, QWidget *parent, const QString &caption,
                         bool closeButton)
    : QWidget(parent), m_columns(std::move(columns)), m_fetch(std::move(fetch))
{
    setObjectName(Names::panel);
    auto *v = new QVBoxLayout(this);
    v->setContentsMargins(0, 0, 0, 0);
    // The top row exists only when there is a caption or a close button.
    if (!caption.isEmpty() || closeButton) {
        auto *top = new QHBoxLayout;
        auto *label = new QLabel(caption, this);
        label->setObjectName(Names::caption);
        QFont f = label->font();
        f.setPixelSize(13);
        label->setFont(f);
        top->addWidget(label, 1);
        if (closeButton) {
            m_close = new QToolButton(this);
            m_close->setObjectName(Names::close);
            m_close->setText(u"✕"_s);
            m_close->setToolTip(u"Fechar"_s);
            // The close button never takes the focus from the entry or the list.
            m_close->setFocusPolicy(Qt::NoFocus);
            connect(m_close, &QToolButton::clicked, this, &QWidget::hide);
            top->addWidget(m_close);
        }
        v->addLayout(top);
    }
    m_entry = new QLineEdit(this);
    m_entry->setObjectName(Names::entry);
    // Enter in the entry goes to the list, even in a window where Enter
    // otherwise moves on like Tab.
    m_entry->setProperty("enterKeepsKey", true);
    v->addWidget(m_entry);
    m_error = new QLabel(this);
    m_error->setObjectName(Names::error);
    m_error->setStyleSheet(u"color: #b00000;"_s);
    m_error->setWordWrap(true);
    m_error->hide();
    v->addWidget(m_error);
    m_list = new QTableWidget(0, int(m_columns.size()), this);
    m_list->setObjectName(Names::list);
    QStringList titles;
    for (const Column &c : m_columns)
        titles << c.title;
    m_list->setHorizontalHeaderLabels(titles);
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_list->setTabKeyNavigation(false); // Tab leaves the list
    m_list->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->verticalHeader()->hide();
    // The second column takes the spare width.
    if (m_columns.size() > 1)
        m_list->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    v->addWidget(m_list, 1);

    m_entry->installEventFilter(this);
    m_list->installEventFilter(this);
    connect(m_entry, &QLineEdit::textEdited, this, [this](const QString &t) {
        // What is typed shows in capitals, accented letters included, as
        // the search compares.
        const QString upper = upperWhole(t);
        // setText() does not emit textEdited, so this does not loop; the cursor is put back where
        // it was typed.
        if (upper != t) {
            const int pos = m_entry->cursorPosition();
            m_entry->setText(upper);
            m_entry->setCursorPosition(pos);
        }
    });
    // Every text change refreshes, clear() included.
    connect(m_entry, &QLineEdit::textChanged, this, &SearchPanel::refresh);
    connect(m_list, &QTableWidget::cellDoubleClicked, this, &SearchPanel::picked);
    connect(m_list, &QTableWidget::cellClicked, this, [this] {
        if (m_pickOnClick)
            emit picked();
    });
}

void SearchPanel::refresh()
{
    // Reset first so that a failed fetch leaves an empty list.
    m_rows = ResultSet();
    QString failure;
    try {
        m_rows = m_fetch(m_entry->text(), m_limit);
    } catch (const DbError &e) {
        // The list stays empty and says why; the next keystroke tries again.
        failure = u"A pesquisa falhou: "_s + e.userMessage();
    }
    m_error->setText(failure);
    m_error->setVisible(!failure.isEmpty());
    m_list->setRowCount(m_rows.rowCount());
    for (int r = 0; r < m_rows.rowCount(); ++r) {
        for (int c = 0; c < m_columns.size(); ++c) {
            const Column &col = m_columns.at(c);
            QString text;
            switch (col.format) {
            case Column::Money:
                text = money(m_rows.number(r, col.column));
                break;
            case Column::Number:
            case Column::Text:
                text = m_rows.text(r, col.column);
                break;
            }
            auto *item = new QTableWidgetItem(text);
            // Numbers and money are right-aligned.
            if (col.format != Column::Text)
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            m_list->setItem(r, c, item);
        }
    }
    if (m_rows.rowCount() > 0)
        m_list->setCurrentCell(0, qMin(m_nameColumn, int(m_columns.size()) - 1));
    // Emitted only after the list and the error label show the failure.
    if (!failure.isEmpty())
        emit searchFailed(failure);
}

void SearchPanel::start()
{
    // clear() on an empty entry would not change the text, so the list is refreshed directly.
    if (m_entry->text().isEmpty())
        refresh();
    else
        m_entry->clear(); // refreshes
    m_entry->setFocus();
}

int SearchPanel::currentRow() const
{
    if (m_list->rowCount() == 0)
        return -1;
    // With rows but no current row, the first row counts as chosen.
    return m_list->currentRow() < 0 ? 0 : m_list->currentRow();
}

QVariant SearchPanel::currentValue(const QString &column) const
{
    const int row = currentRow();
    // The row must also exist in m_rows.
    if (row < 0 || row >= m_rows.rowCount())
        return {};
    return m_rows.value(row, column);
}

bool SearchPanel::eventFilter(QObject *watched, QEvent *event)
{
    // Only key presses on the entry or the list are handled here.
    if (event->type() != QEvent::KeyPress || (watched != m_entry && watched != m_list))
        return QWidget::eventFilter(watched, event);
    auto *ke = static_cast<QKeyEvent *>(event);
    if (ke->key() == Qt::Key_Escape) {
        emit escapePressed();
        return true;
    }
    if (ke->key() == Qt::Key_Return || ke->key() == Qt::Key_Enter) {
        if (watched == m_entry)
            m_list->setFocus();
        else
            emit picked();
        return true;
    }
    if (watched == m_entry && (ke->key() == Qt::Key_Down || ke->key() == Qt::Key_Up)) {
        // Arrows move the list while typing.
        if (m_list->rowCount() > 0) {
            // Clamped to the list: with no current row (-1), Down goes to row 0, and Up on row 0
            // stays there.
            const int row = qBound(0, m_list->currentRow() + (ke->key() == Qt::Key_Down ? 1 : -1),
                                   m_list->rowCount() - 1);
            m_list->setCurrentCell(row, qMin(m_nameColumn, int(m_columns.size()) - 1));
        }
        // Arrows never move the entry's text cursor, even when the list is empty.
        return true;
    }
    // With m_pickOnChar, a printable key on the list picks the row, except with Ctrl or Alt.
    if (watched == m_list && m_pickOnChar && !ke->text().isEmpty() && ke->text().at(0).isPrint()
        && !(ke->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
        emit picked();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace vellamar::gui
