/*
 * Edits the billing and printing settings kept through loadBillingConfig and saveBillingConfig.
 * These cover the minimum period, the tolerance, the overnight rate and its hours, the coupon
 * printer, the report option, the coupon width and blind cash counting. The constructor builds
 * every control and then calls FormCreate, which fills them from the stored config. "Confirmar e
 * Salvar" reads each control back through the public getters into a fresh BillingConfig. The
 * window is accepted only when that save succeeds. Choice groups use their button ids as the
 * stored numbers.
 */
#include "gui/stays/formconfig.h"

#include "core/app/database.h"
#include "core/app/refusal.h"
#include "core/stays/billingconfig.h"
#include "gui/app/enterastab.h"
#include "gui/app/entrykeys.h"
#include "gui/app/prompts.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPrinterInfo>
#include <QPushButton>
#include <QRadioButton>
#include <QTimeEdit>
#include <QVBoxLayout>
#include <stdexcept>

using namespace Qt::Literals::StringLiterals;

namespace vellamar::gui {

namespace {

// A titled group of radio buttons in columns, numbered from 0 like the
// stored values.
QButtonGroup *radioGroup(QWidget *parent, QVBoxLayout *into, const QString &name, const QString &caption,
                         const QStringList &items, int columns)
{
    auto *box = new QGroupBox(caption, parent);
    box->setObjectName(name);
    auto *grid = new QGridLayout(box);
    auto *group = new QButtonGroup(box);
    group->setObjectName(name + u"Botoes"_s);
    // Each button's id is its index, so checkedId is the stored value. It is laid out row by row:
    // with 6 items in 3 columns, item 4 ("06 Horas") goes to row 1, column 1. Its object name is
    // the group name plus "Item" plus the index, for example "RadioGroup1Item2".
    for (int i = 0; i < items.size(); ++i) {
        auto *rb = new QRadioButton(items.at(i), box);
        rb->setObjectName(name + u"Item"_s + QString::number(i));
        group->addButton(rb, i);
        grid->addWidget(rb, i / columns, i % columns);
    }
    // With no layout given, the box is created but placed nowhere.
    if (into)
        into->addWidget(box);
    return group;
}

void select(QButtonGroup *g, int index)
{
    // A stored value with no matching button leaves the group with nothing checked, so its getter
    // returns -1 and a later save writes -1.
    if (QAbstractButton *b = g->button(index))
        b->setChecked(true);
}

} // namespace

TFormConfig::TFormConfig(Database &db, QWidget *parent)
    : TitledWindow(u"Configuração de Tempo e Cobrança"_s, parent), m_db(db)
{
    setObjectName(Names::window);
    auto *v = new QVBoxLayout(body());
    v->setContentsMargins(12, 10, 12, 12);
    v->setSpacing(8);

    auto *nota = new QLabel(u"Após esse período cobrar hora cheia adicional"_s, body());
    nota->setObjectName(Names::note);
    v->addWidget(nota);
    m_periodo = radioGroup(body(), v, Names::minimumPeriod, u"Período minimo"_s,
                           {u"01 Hora"_s, u"02 Horas"_s, u"03 Horas"_s, u"04 Horas"_s, u"06 Horas"_s,
                            u"Diaria (24h)"_s},
                           3);
    auto *hotel = new QLabel(u"Sistema em modo Hotel/Pousada"_s, body());
    hotel->setObjectName(Names::hotelMode);
    hotel->setAlignment(Qt::AlignRight);
    v->addWidget(hotel);
    m_tolerancia = radioGroup(body(), v, Names::tolerance, u"Tolerância"_s,
                              {u"00 Minuto"_s, u"15 Minutos"_s, u"30 Minutos"_s}, 3);

    // The overnight rate: a stay that starts in the window and ends by the
    // end hour of the next day pays the category's night price.
    auto *noite = new QGroupBox(u"Pernoite"_s, body());
    noite->setObjectName(Names::overnight);
    auto *ng = new QGridLayout(noite);
    m_pernoite = new QCheckBox(u"Cobrar pernoite"_s, noite);
    m_pernoite->setObjectName(Names::chargeOvernight);
    ng->addWidget(m_pernoite, 0, 0, 1, 4);
    // These starting hours are overwritten by FormCreate with the stored ones.
    m_pernoiteInicio = hourPicker(Names::overnightStart, QTime(20, 0), noite);
    m_pernoiteFim = hourPicker(Names::overnightEnd, QTime(12, 0), noite);
    auto *lInicio = new QLabel(u"Entrada a partir de"_s, noite);
    lInicio->setObjectName(Names::overnightStartCaption);
    lInicio->setBuddy(m_pernoiteInicio);
    auto *lFim = new QLabel(u"Saída até (dia seguinte)"_s, noite);
    lFim->setObjectName(Names::overnightEndCaption);
    lFim->setBuddy(m_pernoiteFim);
    ng->addWidget(lInicio, 1, 0);
    ng->addWidget(m_pernoiteInicio, 1, 1);
    ng->addWidget(lFim, 1, 2);
    ng->addWidget(m_pernoiteFim, 1, 3);
    v->addWidget(noite);

    auto *cap = new QLabel(u"Selecione uma Impressora (Cupom)"_s, body());
    cap->setObjectName(Names::printerCaption);
    v->addWidget(cap);
    m_impressora = new QComboBox(body());
    m_impressora->setObjectName(Names::printer);
    // The combo is editable with NoInsert, so any name can be typed, up to PrinterNameMax
    // characters, without being added to the list.
    m_impressora->setEditable(true);
    m_impressora->setInsertPolicy(QComboBox::NoInsert);
    m_impressora->lineEdit()->setMaxLength(PrinterNameMax);
    v->addWidget(m_impressora);
    cap->setBuddy(m_impressora);

    auto *row = new QHBoxLayout;
    auto *left = new QVBoxLayout;
    auto *right = new QVBoxLayout;
    m_opcao = radioGroup(body(), left, Names::reportOption, u"Opção Relatório"_s,
                         {u"Visualizar"_s, u"Impressora"_s}, 2);
    m_tipo = radioGroup(body(), right, Names::couponType, u"Tipo Cupom"_s, {u"58 mm"_s, u"80 mm"_s}, 2);
    row->addLayout(left, 1);
    row->addLayout(right, 1);
    v->addLayout(row);

    m_contagemCega = new QCheckBox(u"Caixa às cegas: o operador conta antes de ver o esperado"_s, body());
    m_contagemCega->setObjectName(Names::blindCount);
    m_contagemCega->setToolTip(u"Vale para os usuários só de caixa; quem tem acesso total vê sempre o valor "
                               "esperado."_s);
    v->addWidget(m_contagemCega);

    auto *buttons = new QHBoxLayout;
    m_retornar = new QPushButton(u"Retornar"_s, body());
    m_retornar->setObjectName(Names::close);
    // Neither button is auto-default, so Enter does not press one. EnterAsTab is installed on the
    // window.
    m_retornar->setAutoDefault(false);
    m_salvar = new QPushButton(u"Confirmar e Salvar"_s, body());
    m_salvar->setObjectName(Names::save);
    m_salvar->setAutoDefault(false);
    buttons->addWidget(m_retornar);
    buttons->addStretch(1);
    buttons->addWidget(m_salvar);
    v->addLayout(buttons);

    connect(m_retornar, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_salvar, &QPushButton::clicked, this, [this] { saveSettings(); });

    // The width is fixed at 460 and the height follows the finished layout.
    resize(460, sizeHint().height());
    EnterAsTab::install(this);
    // This must run last, because it fills controls that exist only once they are all built.
    FormCreate();
}

void TFormConfig::FormCreate()
{
    BillingConfig c;
    try {
        c = loadBillingConfig(m_db);
    } catch (const DbError &e) {
        // On a failed read the message is shown and the controls take the values of a
        // default-constructed BillingConfig.
        informarFalha({}, e, this);
    }
    select(m_periodo, c.periodoMinimo);
    select(m_opcao, c.opcao);
    select(m_tipo, c.tipo);
    select(m_tolerancia, c.tolerancia);
    m_impressora->clear();
    // The list is the installed printers followed by two fixed entries, "Nao Imprimir" and
    // "Visualizar".
    m_impressora->addItems(QPrinterInfo::availablePrinterNames());
    m_impressora->addItem(u"Nao Imprimir"_s);
    m_impressora->addItem(u"Visualizar"_s);
    // On an editable combo this sets the edit text, so a stored printer that is no longer
    // installed still shows and is saved back unchanged.
    m_impressora->setCurrentText(c.impressora);
    m_pernoite->setChecked(c.pernoite);
    m_pernoiteInicio->setTime(c.pernoiteInicio);
    m_pernoiteFim->setTime(c.pernoiteFim);
    m_contagemCega->setChecked(c.contagemCega);
}

void TFormConfig::saveSettings()
{
    BillingConfig c;
    // Values are read from the controls as they stand, so a group with nothing checked is saved as
    // -1.
    c.periodoMinimo = periodoMinimo();
    c.tolerancia = tolerancia();
    c.opcao = opcao();
    c.tipo = tipo();
    c.impressora = impressora();
    c.pernoite = pernoite();
    c.pernoiteInicio = pernoiteInicio();
    c.pernoiteFim = pernoiteFim();
    c.contagemCega = contagemCega();
    try {
        saveBillingConfig(m_db, c);
    } catch (const Refusal &e) {
        // After a Refusal or a database failure the window stays open with the operator's choices
        // kept.
        informar(e.message(), this);
        return;
    } catch (const DbError &e) {
        informarFalha(u"As configurações não foram gravadas."_s, e, this);
        return;
    }
    accept();
}

// checkedId gives the index of the chosen option, which is the number stored.
int TFormConfig::periodoMinimo() const { return m_periodo->checkedId(); }
int TFormConfig::tolerancia() const { return m_tolerancia->checkedId(); }
int TFormConfig::opcao() const { return m_opcao->checkedId(); }
int TFormConfig::tipo() const { return m_tipo->checkedId(); }
QString TFormConfig::impressora() const { return m_impressora->currentText(); }
bool TFormConfig::pernoite() const { return m_pernoite->isChecked(); }
QTime TFormConfig::pernoiteInicio() const { return m_pernoiteInicio->time(); }
QTime TFormConfig::pernoiteFim() const { return m_pernoiteFim->time(); }
bool TFormConfig::contagemCega() const { return m_contagemCega->isChecked(); }

void openFormConfig(Database &db, QWidget *parent)
{
    // The window lives on the stack, so it is destroyed when execWindow returns.
    TFormConfig form(db, parent);
    Prompts::execWindow(&form);
}

} // namespace vellamar::gui
