/*
 * Builds the initial-stock window for one product: a count field that starts at "0" and a
 * "Confirmar " button that closes the window. The count is checked and written in done(), which
 * every way of closing passes through. m_done ensures the count is written at most once, and
 * recorded() then tells the caller whether the write succeeded.
 */
#include "gui/stock/formestini.h"

#include "core/app/database.h"
#include "core/app/numberbounds.h"
#include "core/app/refusal.h"
#include "core/stock/initialcount.h"
#include "core/stock/products.h"
#include "gui/app/entrykeys.h"
#include "gui/app/prompts.h"

#include <QFrame>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace vellamar::gui {

TFormEstIni::TFormEstIni(Database &db, int code, const QString &name, QWidget *parent)
    : TitledWindow(u"Estoque Inicial"_s, parent), m_db(db), m_code(code)
{
    setObjectName(Names::window);
    if (auto *fechar = findChild<QToolButton *>(TitledWindow::Names::close))
        fechar->setObjectName(Names::close);

    auto *outer = new QVBoxLayout(body());
    outer->setContentsMargins(10, 10, 10, 10);
    auto *frame = new QFrame(body());
    frame->setObjectName(Names::frame);
    frame->setFrameShape(QFrame::StyledPanel);
    outer->addWidget(frame);
    auto *grid = new QGridLayout(frame);

    auto *heading = new QLabel(u"Informe o Estoque Inicial"_s, frame);
    heading->setObjectName(Names::heading);
    QFont bold = heading->font();
    bold.setBold(true);
    heading->setFont(bold);
    grid->addWidget(heading, 0, 0, 1, 2);
    auto *produto = new QLabel(name, frame);
    produto->setObjectName(Names::productName);
    grid->addWidget(produto, 1, 0, 1, 2);
    auto *estoque = new QLabel(u"Estoque"_s, frame);
    estoque->setObjectName(Names::countCaption);
    grid->addWidget(estoque, 2, 0);
    // The field starts at "0" and is selected below, so the first key typed replaces it.
    m_count = new QLineEdit(u"0"_s, frame);
    m_count->setObjectName(Names::count);
    m_count->setAlignment(Qt::AlignRight);
    estoque->setBuddy(m_count);
    grid->addWidget(m_count, 2, 1);
    m_confirmar = new QPushButton(u"Confirmar "_s, frame);
    m_confirmar->setObjectName(Names::confirm);
    // Enter on the button presses it (the count field sends its own Enter
    // on to the button, never to the dialog).
    m_confirmar->setAutoDefault(true);
    grid->addWidget(m_confirmar, 3, 1, Qt::AlignRight);

    // Digits and one comma (a typed "." is the comma); letters are refused
    // at the key.
    quantityEntry(m_count);
    m_count->installEventFilter(this);
    connect(m_confirmar, &QPushButton::clicked, this, &TFormEstIni::saveAndClose);
    m_count->setFocus();
    m_count->selectAll();
    resize(340, 200);
}

bool TFormEstIni::eventFilter(QObject *watched, QEvent *event)
{
    // Enter in the count goes on to "Confirmar ".
    if (watched == m_count && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            m_confirmar->setFocus(Qt::TabFocusReason);
            return true;
        }
    }
    return TitledWindow::eventFilter(watched, event);
}

void TFormEstIni::saveAndClose()
{
    // Confirming only accepts; the check and the write both happen in done().
    accept();
}

void TFormEstIni::done(int r)
{
    // A count out of bounds is told and corrected where it was typed: the
    // window records whichever way it closes, so it stays open until then.
    const QString problem = quantityProblem(stock::parseInitialCount(m_count->text()), stock::initialCountCaption(),
                                            ZeroQuantity::Allowed);
    // The check runs only before the first record; once m_done is set, later calls close without
    // checking again.
    if (!m_done && !problem.isEmpty()) {
        informar(problem, this);
        m_count->setFocus();
        m_count->selectAll();
        return;
    }
    // m_done is set before record(), so any later done() call skips the write.
    if (!m_done) {
        m_done = true;
        record();
    }
    // r is passed on unchanged: the count is recorded whether the window was accepted or rejected.
    TitledWindow::done(r);
}

void TFormEstIni::record()
{
    // The count is parsed again from the field; done() has already refused any value out of
    // bounds.
    const double count = stock::parseInitialCount(m_count->text());
    try {
        stock::recordInitialCount(m_db, m_code, count);
        // m_recorded is set only after the write returns. A refusal or a database error leaves it
        // false, and the window still closes.
        m_recorded = true;
    } catch (const Refusal &r) {
        informar(r.message(), this);
    } catch (const DbError &e) {
        informarFalha(
            u"O estoque inicial do produto %1 não foi gravado (nem a ficha de estoque, nem o estoque "
            "atual)."_s.arg(stock::productCodeText(m_code)),
            e, this);
    }
}

} // namespace vellamar::gui
