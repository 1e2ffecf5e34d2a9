/*
 * Builds a window that lists recent cash movements in an editable combo and, on "Confirmar", reads
 * the chosen movement's report data with the company row and hands them to the roll report output.
 * FormShow fills the combo on the first show. printReport calls FormShow itself when the window
 * was never shown, so it also works on a window not yet on screen. A read failure while filling
 * closes the window; a failure while printing is only told, and the window stays.
 */
#include "gui/cash/formimpcaixa.h"

#include "core/app/companyrow.h"
#include "core/app/database.h"
#include "core/app/refusal.h"
#include "core/cash/cashreport.h"
#include "gui/app/prompts.h"
#include "report/output.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace vellamar::gui {

TFormImpCaixa::TFormImpCaixa(Database &db, QWidget *parent)
    : TitledWindow(u"Imprimir Caixa"_s, parent), m_db(db)
{
    setObjectName(Names::window);
    setMinimumWidth(420);
    auto *v = new QVBoxLayout(body());
    v->setContentsMargins(20, 16, 20, 12);
    auto *label = new QLabel(u"Selecione um movimento de caixa"_s, body());
    label->setObjectName(Names::movementCaption);
    v->addWidget(label);
    // A list of the latest movements that also takes a typed number, for
    // an older one.
    m_combo = new QComboBox(body());
    m_combo->setObjectName(Names::movement);
    m_combo->setEditable(true);
    // A typed number is used as typed and is not added to the list.
    m_combo->setInsertPolicy(QComboBox::NoInsert);
    m_combo->lineEdit()->setObjectName(Names::movementTyped);
    v->addWidget(m_combo);
    v->addSpacing(14);

    auto *buttons = new QHBoxLayout;
    auto *retornar = new QPushButton(u"Retornar"_s, body());
    retornar->setObjectName(Names::cancel);
    auto *confirmar = new QPushButton(u"Confirmar"_s, body());
    confirmar->setObjectName(Names::confirm);
    for (QPushButton *b : {retornar, confirmar}) {
        // With auto-default off, Enter on a focused button does not press it.
        b->setAutoDefault(false);
        b->setMinimumWidth(120);
    }
    buttons->addWidget(retornar);
    buttons->addStretch(1);
    buttons->addWidget(confirmar);
    v->addLayout(buttons);
    connect(retornar, &QPushButton::clicked, this, &QDialog::reject);
    connect(confirmar, &QPushButton::clicked, this, &TFormImpCaixa::printReport);
}

void TFormImpCaixa::showEvent(QShowEvent *event)
{
    TitledWindow::showEvent(event);
    // FormShow sets m_shown itself, so later shows keep the list as it was filled.
    if (!m_shown)
        FormShow();
}

void TFormImpCaixa::FormShow()
{
    m_shown = true;
    m_combo->clear();
    try {
        m_combo->addItems(cashMovementChoices(m_db));
    } catch (const DbError &e) {
        informarFalha(u"Não foi possível ler os movimentos de caixa."_s, e, this);
        // The reject is queued to the event loop, so the window closes after the current show or
        // confirm has returned.
        QTimer::singleShot(0, this, &QDialog::reject);
        return;
    }
    // The first entry is selected. An empty list leaves the combo with no text.
    if (m_combo->count() > 0)
        m_combo->setCurrentIndex(0);
}

void TFormImpCaixa::printReport()
{
    if (!m_shown)
        FormShow();
    // The number comes from whatever text the combo holds, whether picked from the list or typed.
    const int numero = movementNumberOf(m_combo->currentText());
    report::DataSources data;
    report::OutputSettings settings;
    try {
        const ResultSet empresa = companyRow(m_db);
        settings = report::outputSettings(empresa);
        // The CAIXA column of the company row's first row is passed along with the movement
        // number.
        const CashReportData d = cashReport(m_db, numero, empresa.integer(0, u"CAIXA"_s));
        data = {report::DataTable::fromResultSet(u"frxDBCaixa"_s, d.caixa),
                report::DataTable::fromResultSet(u"frxDBFechamento"_s, d.fechamento),
                report::DataTable::fromResultSet(u"frxDBEmpresa"_s, empresa)};
    } catch (const Refusal &r) {
        informar(r.message(), this);
        return;
    } catch (const DbError &e) {
        informarFalha(u"Não foi possível ler o movimento de caixa %1."_s.arg(numero), e, this);
        return;
    }
    QString error;
    // Both templates and the settings go to putOutRoll. When it returns false, its reason in error
    // is shown to the operator.
    if (!report::putOutRoll(settings, u"Caixa_bobina80.fr3"_s, u"Caixa_bobina58.fr3"_s, data, this, &error))
        informar(error, this);
    // The window stays open for another movement.
}

} // namespace vellamar::gui
