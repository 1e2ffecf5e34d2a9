#include "gui/stays/formlcpro.h"

#include "core/app/database.h"
#include "core/app/text.h"
#include "core/stays/consumption.h"
#include "gui/stays/staywidgets.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTableWidget>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace vellamar::gui {

TFormLcPro::TFormLcPro(TLogon &logon, QWidget *parent)
    : TitledWindow(u"Pesquisa Produtos"_s, parent), m_logon(logon)
{
    setObjectName(u"TFormLcPro"_s);
    auto *v = new QVBoxLayout(body());
    v->setContentsMargins(10, 8, 10, 10);
    v->addWidget(caption(u"Digite"_s, body()));
    m_edit = new QLineEdit(body());
    m_edit->setObjectName(u"Edit1"_s);
    v->addWidget(m_edit);
    m_grid = new QTableWidget(0, 3, body());
    m_grid->setObjectName(u"DBGrid1"_s);
    m_grid->setHorizontalHeaderLabels({u"CODIGO"_s, u"NOME"_s, u"VALOR"_s});
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grid->verticalHeader()->hide();
    m_grid->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    v->addWidget(m_grid, 1);

    m_edit->installEventFilter(this);
    m_grid->installEventFilter(this);
    connect(m_edit, &QLineEdit::textEdited, this, [this](const QString &t) {
        // What is typed shows in capitals (a to z only).
        const QString upper = upperAZ(t);
        if (upper != t) {
            const int pos = m_edit->cursorPosition();
            m_edit->setText(upper);
            m_edit->setCursorPosition(pos);
        }
    });
    connect(m_edit, &QLineEdit::textChanged, this, &TFormLcPro::Edit1Change);
    connect(m_grid, &QTableWidget::cellDoubleClicked, this, [this] { accept(); });
    Edit1Change(QString());
    resize(560, 480);
}

void TFormLcPro::Edit1Change(const QString &text)
{
    ResultSet rs;
    try {
        rs = stays::searchProducts(m_logon, text);
    } catch (const DbError &) {
        // A failed search leaves the list empty; the next keystroke retries.
    }
    m_grid->setRowCount(rs.rowCount());
    for (int r = 0; r < rs.rowCount(); ++r) {
        auto *code = new QTableWidgetItem(rs.text(r, u"CODIGO"_s));
        code->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        auto *valor = new QTableWidgetItem(money(rs.number(r, u"VALOR"_s)));
        valor->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        m_grid->setItem(r, 0, code);
        m_grid->setItem(r, 1, new QTableWidgetItem(rs.text(r, u"NOME"_s)));
        m_grid->setItem(r, 2, valor);
    }
    if (rs.rowCount() > 0)
        m_grid->setCurrentCell(0, 1);
}

QString TFormLcPro::currentCode() const
{
    if (m_grid->rowCount() == 0)
        return {};
    const int row = m_grid->currentRow() < 0 ? 0 : m_grid->currentRow();
    const QTableWidgetItem *item = m_grid->item(row, 0);
    return item ? item->text() : QString();
}

void TFormLcPro::done(int r)
{
    m_result = currentCode();
    TitledWindow::done(r);
}

bool TFormLcPro::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress && (watched == m_edit || watched == m_grid)) {
        auto *ke = static_cast<QKeyEvent *>(event);
        if (ke->key() == Qt::Key_Escape) {
            accept();
            return true;
        }
        if (ke->key() == Qt::Key_Return || ke->key() == Qt::Key_Enter) {
            if (watched == m_edit)
                m_grid->setFocus();
            else
                accept();
            return true;
        }
        if (watched == m_edit && (ke->key() == Qt::Key_Down || ke->key() == Qt::Key_Up)) {
            // Arrows move the list while typing.
            const int row = qBound(0, m_grid->currentRow() + (ke->key() == Qt::Key_Down ? 1 : -1),
                                   qMax(0, m_grid->rowCount() - 1));
            if (m_grid->rowCount() > 0)
                m_grid->setCurrentCell(row, 1);
            return true;
        }
    }
    return TitledWindow::eventFilter(watched, event);
}

void TFormLcPro::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        accept();
        return;
    }
    TitledWindow::keyPressEvent(event);
}

} // namespace vellamar::gui
