/*
 * Shows the activity log in a read-only grid, narrowed by an operator name and, when the period
 * box is ticked, a range of days. The constructor builds the filter bar, the grid and the count
 * label, fills the operator list, then calls FormCreate once, so the window opens with a blank
 * operator and no period. FormCreate is the one read path: it builds an ActivityFilter from the
 * controls, asks ActivityLog::latest for the rows and rewrites the grid and the label. The Filtrar
 * button, Enter in the operator box and the Limpar button all end in it.
 */
#include "gui/access/formhistorico.h"

#include "core/access/activitylog.h"
#include "core/app/clock.h"
#include "core/app/database.h"
#include "gui/app/prompts.h"
#include "gui/stays/staywidgets.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace vellamar::gui {

namespace {

// Both ends of the period use this picker, so both start on clock::today() and show day/month/year
// with a calendar popup.
QDateEdit *datePicker(const QString &objectName, QWidget *parent)
{
    auto *d = new QDateEdit(clock::today(), parent);
    d->setObjectName(objectName);
    d->setCalendarPopup(true);
    d->setDisplayFormat(u"dd/MM/yyyy"_s);
    return d;
}

} // namespace

TFormHistorico::TFormHistorico(Database &db, QWidget *parent)
    : TitledWindow(u"LOG DO SISTEMA"_s, parent), m_db(db)
{
    setObjectName(Names::window);
    auto *v = new QVBoxLayout(body());
    v->setContentsMargins(12, 10, 12, 10);

    auto *filtro = new QHBoxLayout;
    auto *lblOperador = caption(u"Operador:"_s, body());
    lblOperador->setObjectName(Names::operatorCaption);
    m_operador = new QComboBox(body());
    m_operador->setObjectName(Names::operatorChoice);
    m_operador->setEditable(true);
    m_operador->setInsertPolicy(QComboBox::NoInsert);
    m_operador->setMinimumWidth(140);
    m_operador->lineEdit()->setObjectName(Names::operatorTyped);
    m_operador->lineEdit()->setMaxLength(15);
    lblOperador->setBuddy(m_operador);
    m_periodo = new QCheckBox(u"Período de"_s, body());
    m_periodo->setObjectName(Names::periodFilter);
    m_de = datePicker(Names::dateFrom, body());
    auto *a = caption(u"a"_s, body());
    a->setObjectName(Names::toCaption);
    m_ate = datePicker(Names::dateTo, body());
    // The dates stay disabled until the period box is ticked, which the toggled handler below
    // follows; FormCreate reads them only while the box is checked.
    m_de->setEnabled(false);
    m_ate->setEnabled(false);
    m_filtrar = button(Names::filter, u"Filtrar"_s, body());
    m_limpar = button(Names::clearFilter, u"Limpar"_s, body());
    filtro->addWidget(lblOperador);
    filtro->addWidget(m_operador);
    filtro->addSpacing(12);
    filtro->addWidget(m_periodo);
    filtro->addWidget(m_de);
    filtro->addWidget(a);
    filtro->addWidget(m_ate);
    filtro->addSpacing(12);
    filtro->addWidget(m_filtrar);
    filtro->addWidget(m_limpar);
    filtro->addStretch();
    v->addLayout(filtro);

    m_grid = new QTableWidget(0, 4, body());
    m_grid->setObjectName(Names::logGrid);
    m_grid->setHorizontalHeaderLabels({u"REG_N."_s, u"HORA"_s, u"OPERADOR"_s, u"ACAO"_s});
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->setTabKeyNavigation(false); // Tab leaves the list
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grid->verticalHeader()->hide();
    m_grid->setColumnWidth(0, 70);
    m_grid->setColumnWidth(1, 160);
    m_grid->setColumnWidth(2, 150);
    m_grid->horizontalHeader()->setStretchLastSection(true);
    v->addWidget(m_grid, 1);

    m_total = new QLabel(body());
    m_total->setObjectName(Names::total);
    v->addWidget(m_total);

    connect(m_periodo, &QCheckBox::toggled, this, [this](bool on) {
        m_de->setEnabled(on);
        m_ate->setEnabled(on);
    });
    connect(m_filtrar, &QPushButton::clicked, this, &TFormHistorico::BtnFiltrarClick);
    connect(m_limpar, &QPushButton::clicked, this, &TFormHistorico::BtnLimparClick);
    // Enter where the operator types applies the filter.
    connect(m_operador->lineEdit(), &QLineEdit::returnPressed, this, &TFormHistorico::BtnFiltrarClick);
    // With autoDefault off, a focused button is not pressed by Enter as the dialog's default, so
    // Enter in the operator box reaches FormCreate only through returnPressed.
    m_filtrar->setAutoDefault(false);
    m_limpar->setAutoDefault(false);

    setTabOrder(m_operador, m_periodo);
    setTabOrder(m_periodo, m_de);
    setTabOrder(m_de, m_ate);
    setTabOrder(m_ate, m_filtrar);
    setTabOrder(m_filtrar, m_limpar);
    setTabOrder(m_limpar, m_grid);

    try {
        // The blank entry comes first, so index 0, chosen here and by BtnLimparClick, leaves the
        // operator text empty.
        m_operador->addItem(QString());
        m_operador->addItems(ActivityLog::operators(m_db));
    } catch (const DbError &) {
        // The list is a convenience; the entries below say what failed.
    }
    m_operador->setCurrentIndex(0);
    FormCreate();
    m_operador->setFocus();
    resize(820, 520);
}

void TFormHistorico::FormCreate()
{
    ActivityFilter filter;
    filter.operador = m_operador->currentText();
    if (m_periodo->isChecked()) {
        filter.from = m_de->date();
        filter.to = m_ate->date();
    }
    // When the read fails, the message is shown and the grid and label keep what the previous read
    // left.
    ResultSet rs;
    try {
        rs = ActivityLog::latest(m_db, filter);
    } catch (const DbError &e) {
        informarFalha(u"Não foi possível ler o log do sistema."_s, e, this);
        return;
    }
    // Dropping every row first means no item of the earlier read survives into the new rows.
    m_grid->setRowCount(0);
    m_grid->setRowCount(rs.rowCount());
    // The order matches the header labels: the log's ID fills the REG_N. column, and each value
    // goes into the grid as text.
    const QStringList columns = {u"ID"_s, u"HORA"_s, u"OPERADOR"_s, u"ACAO"_s};
    for (int r = 0; r < rs.rowCount(); ++r)
        for (int c = 0; c < columns.size(); ++c)
            m_grid->setItem(r, c, new QTableWidgetItem(rs.text(r, columns.at(c))));
    // The label is singular for one row only: 0 rows give "0 registros", 37 give "37 registros".
    QString total = rs.rowCount() == 1 ? u"1 registro"_s : u"%1 registros"_s.arg(rs.rowCount());
    // An empty answer to a reversed period says why.
    if (m_periodo->isChecked() && m_de->date() > m_ate->date())
        total += u" — a data inicial é posterior à final; troque as datas"_s;
    m_total->setText(total);
    // The first row is selected only when there is one, so the keyboard starts at the top of the
    // list.
    if (rs.rowCount() > 0)
        m_grid->selectRow(0);
}

void TFormHistorico::BtnFiltrarClick()
{
    FormCreate();
}

void TFormHistorico::BtnLimparClick()
{
    // Index 0 is the blank item, but an editable combo can hold typed text that is no item, so the
    // edit text is cleared as well; unticking the period disables the dates through the toggled
    // handler.
    m_operador->setCurrentIndex(0);
    m_operador->setEditText(QString());
    m_periodo->setChecked(false);
    FormCreate();
    m_operador->setFocus();
}

} // namespace vellamar::gui
