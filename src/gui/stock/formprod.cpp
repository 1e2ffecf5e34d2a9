/*
 * Product records window built on the registry window. The constructor registers the product rules
 * on the store, then `arrange` renames the base's bar buttons, adds the name search, swaps the
 * group, supplier and unit editors for combo boxes bound through `bindEditor`, and lays the form
 * out again. `newRecord` draws a code for a new row. `validate` refuses a bad unit or a missing
 * field; for an existing row it drops every value equal to the one `recordShown` kept in
 * `m_shownRow`. `saveRecord` runs the base save, then opens `TFormEstIni` for a product with no
 * stock card and refreshes the total.
 */
#include "gui/stock/formprod.h"

#include "core/app/database.h"
#include "core/app/refusal.h"
#include "core/app/text.h"
#include "core/stock/products.h"
#include "core/stock/productsearch.h"
#include "gui/app/prompts.h"
#include "gui/registries/registrywidgets.h"
#include "gui/registries/searchpanel.h"
#include "gui/stock/formestini.h"

#include <QApplication>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QToolButton>

#include <cmath>

using namespace Qt::Literals::StringLiterals;
using vellamar::registries::Record;

namespace vellamar::gui {

namespace {

// The grid's code column in six digits, as the entry shows it.
class CodeDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    // The value goes through its text so that both numbers and numeric strings reach
    // `productCodeText`. Anything that does not parse as a whole number, such as an empty or null
    // cell, keeps the default display.
    QString displayText(const QVariant &value, const QLocale &locale) const override
    {
        bool ok = false;
        const qlonglong n = value.toString().toLongLong(&ok);
        return ok ? stock::productCodeText(n) : QStyledItemDelegate::displayText(value, locale);
    }
};

// A stock quantity: up to three decimals, none shown when they are zeros.
QString stockText(double x)
{
    // Formats with three decimals in `ptBR`, so the decimal mark is a comma. The loop then strips
    // trailing zeros but stops at the comma, which keeps integer zeros: 12.5 gives "12,500" then
    // "12,5", and 10 gives "10,000" then "10," then "10".
    QString t = ptBR().toString(x, 'f', 3);
    while (t.endsWith(u'0'))
        t.chop(1);
    if (t.endsWith(u','))
        t.chop(1);
    // A tiny negative such as -0.0004 formats as "-0,000" and ends as "-0", so it is shown as "0".
    return t == u"-0"_s ? u"0"_s : t;
}

// Whether a value about to be written is the one the row held: numbers by
// value (to the fourth decimal the columns keep), text trimmed.
bool sameValue(const QVariant &typed, const QVariant &stored)
{
    // Invalid and null count as the same empty value: two empties are equal, and one empty against
    // a value is a change.
    const bool typedNull = !typed.isValid() || typed.isNull();
    const bool storedNull = !stored.isValid() || stored.isNull();
    if (typedNull || storedNull)
        return typedNull && storedNull;
    bool a = false, b = false;
    const double x = typed.toDouble(&a);
    const double y = stored.toDouble(&b);
    // A typed string never takes the numeric path, so "1,50" against a stored 1.5 is compared as
    // text. Two numbers are compared after rounding to four decimals: 1.23449 and 1.2345 both
    // round to 12345 and count as unchanged.
    const bool typedNumber = typed.typeId() != QMetaType::QString;
    if (typedNumber && a && b)
        return std::llround(x * 10000.0) == std::llround(y * 10000.0);
    return trimCtl(variantText(typed)) == trimCtl(variantText(stored));
}

// A display-only field: read-only and out of the focus chain, so Tab skips it. The grey background
// marks it as not editable.
QLineEdit *shownOnly(const QString &objectName, QWidget *parent)
{
    auto *e = new QLineEdit(parent);
    e->setObjectName(objectName);
    e->setReadOnly(true);
    e->setFocusPolicy(Qt::NoFocus);
    e->setStyleSheet(u"QLineEdit { background: #eeeeee; }"_s);
    return e;
}

QLabel *captionLabel(const QString &objectName, const QString &text, QWidget *parent)
{
    auto *l = new QLabel(text, parent);
    l->setObjectName(objectName);
    return l;
}

} // namespace

// The lists are filled before `load` so the first record shown finds its group and supplier items.
// `fillLookup` clears the box, so filling after a record was shown would lose its selection.
TFormProd::TFormProd(Database &db, QWidget *parent)
    : RegistryWindow(db, stock::productsTable(), u"Cadastro de Produtos"_s, parent), m_db(db)
{
    setObjectName(Names::window);
    stock::keepProductRules(store());
    setDeleteQuestion(u"Deseja Excluir Esse Registro ?"_s);
    arrange();
    buildLists();
    resize(680, 640);
    load();
    refreshCount();
}

void TFormProd::arrange()
{
    // The bar: "Novo", "Excluir", the navigator, "Pesq. Nome", "Sair"; the
    // title bar's close button does what "Sair" does.
    m_novo = findChild<QToolButton *>(RegistryWindow::Names::newRecord);
    // The base's buttons are found under the base's names and only then renamed. Looking them up
    // again under the base names afterwards would find nothing.
    auto *excluir = findChild<QToolButton *>(RegistryWindow::Names::deleteRecord);
    auto *sair = findChild<QToolButton *>(RegistryWindow::Names::close);
    m_novo->setObjectName(Names::newRecord);
    m_novo->setText(u"Novo"_s);
    excluir->setObjectName(Names::deleteRecord);
    excluir->setText(u"Excluir"_s);
    sair->setObjectName(Names::close);
    sair->setText(u"Sair"_s);
    sair->setToolTip(u"Sair"_s);
    // The title band's close button is optional; when it is absent nothing is renamed.
    if (auto *fechar = findChild<QToolButton *>(TitledWindow::Names::close))
        fechar->setObjectName(Names::titleClose);

    QToolButton *pesquisa = addToolButton(Names::nameSearch, u"Pesq. Nome"_s);
    pesquisa->setToolTip(u"Pesquisar pelo nome (F2)"_s);
    connect(pesquisa, &QToolButton::clicked, this, &TFormProd::openNameSearch);
    // `WindowShortcut` makes F2 act only while this window is active.
    auto *f2 = new QShortcut(QKeySequence(Qt::Key_F2), this);
    f2->setContext(Qt::WindowShortcut);
    connect(f2, &QShortcut::activated, this, &TFormProd::openNameSearch);

    // Every name search of products goes through the one product search.
    m_busca = makeSearchOverlay({{u"CODIGO"_s, u"CODIGO"_s, SearchPanel::Column::Number},
                                 {u"NOME"_s, u"NOME"_s, SearchPanel::Column::Text}},
                                [this](const QString &typed, int limit) {
                                    return stock::searchProductsByName(m_db, typed, limit);
                                },
                                78, body());
    connect(m_busca, &SearchPanel::picked, this, &TFormProd::searchPicked);
    // "Novo" hides an open search panel so the new record is not hidden under it.
    connect(m_novo, &QToolButton::clicked, m_busca, &QWidget::hide);
    // The panel stays up only while the focus is in it.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget *, QWidget *now) {
        // The panel hides only when the focus moves to another widget of this window outside the
        // panel. Focus leaving for another window, or going to null, leaves it up.
        if (now && m_busca->isVisible() && now->window() == this && !m_busca->isAncestorOf(now))
            m_busca->hide();
    });

    // "Confirmar e Salvar" also opens the initial count of a new product.
    auto *salvar = findChild<QPushButton *>(Names::save);
    // Every connection from the button's `clicked` to this window is removed first. Otherwise the
    // base's handler would also run and save without the initial-count step.
    disconnect(salvar, &QPushButton::clicked, this, nullptr);
    connect(salvar, &QPushButton::clicked, this, [this] { saveRecord(); });
    // After a delete the "Total Itens" caption is read again.
    connect(excluir, &QToolButton::clicked, this, &TFormProd::refreshCount);

    auto *nome = qobject_cast<QLineEdit *>(editor(u"NOME"_s));
    nome->setToolTip(u"Nome do produto \"tente abreviar para que caiba no espaço (40 Caracteres)"_s);
    editor(u"CUSTO"_s)->setToolTip(u"Custo do produto, \"só usar a virgula para separar centavos\""_s);
    editor(u"VALOR"_s)->setToolTip(u"Valor de venda do produto, \"só usar a virgula para separar centavos\""_s);

    m_grupo = new QComboBox(body());
    m_grupo->setObjectName(Names::group);
    m_fornecedor = new QComboBox(body());
    m_fornecedor->setObjectName(Names::supplier);
    m_unidade = new QComboBox(body());
    m_unidade->setObjectName(Names::unit);
    // The unit box takes typed text but `NoInsert` keeps that text out of the item list. The text
    // is kept in upper case.
    m_unidade->setEditable(true);
    m_unidade->setInsertPolicy(QComboBox::NoInsert);
    m_unidade->addItems(stock::unitChoices());
    keepLetterCase(m_unidade->lineEdit(), registries::LetterCase::Upper);
    bindLookup(u"CLASSE"_s, m_grupo);
    bindLookup(u"FORNECEDOR"_s, m_fornecedor);
    // The editor the base made for UNIDADE is taken before binding. Its object name is then
    // cleared so a control found by the column's name is the combo box.
    QWidget *madeUnit = editor(u"UNIDADE"_s);
    bindEditor(
        u"UNIDADE"_s, m_unidade,
        [this]() -> QVariant {
            // Typed text that gives no unit code is written as null rather than as an empty
            // string.
            const QString code = stock::unitCode(m_unidade->currentText());
            return code.isEmpty() ? QVariant() : QVariant(code);
        },
        [this](const QVariant &v) { m_unidade->setCurrentText(stock::unitChoiceFor(variantText(v))); });
    madeUnit->setObjectName(QString());

    m_codigo = shownOnly(Names::code, body());
    m_estoque = shownOnly(Names::stock, body());
    QFont bold = m_estoque->font();
    bold.setBold(true);
    m_estoque->setFont(bold);
    m_estoque->setAlignment(Qt::AlignRight);
    m_medio = shownOnly(Names::averageCost, body());
    m_medio->setAlignment(Qt::AlignRight);
    // Shows a count of 0 until `refreshCount` reads the real total at the end of the constructor.
    m_total = captionLabel(Names::total, stock::productCountCaption(0), body());
    auto *estoqueCaption = captionLabel(Names::stockCaption, u"Estoque Atual"_s, body());
    estoqueCaption->setFont(bold);

    QGridLayout *form = formLayout();
    for (const QString &column : {u"NOME"_s, u"CLASSE"_s, u"UNIDADE"_s, u"FORNECEDOR"_s, u"CUSTO"_s,
                                  u"VALOR"_s, u"CODBARRA"_s, u"MINIMO"_s}) {
        // The base's placement of these captions and editors is removed so that each can be put
        // into its own cell below.
        form->removeWidget(caption(column));
        form->removeWidget(editor(column));
    }
    // Puts the caption at column `col` and the entry at `col + 1`, spanning `span` columns. The
    // name and group therefore span columns 1 to 3.
    auto put = [form](int row, int col, QWidget *label, QWidget *entry, int span = 1) {
        form->addWidget(label, row, col);
        form->addWidget(entry, row, col + 1, 1, span);
    };
    put(0, 0, captionLabel(Names::codeCaption, u"Codigo"_s, body()), m_codigo);
    put(0, 2, estoqueCaption, m_estoque);
    put(1, 0, caption(u"NOME"_s), editor(u"NOME"_s), 3);
    put(2, 0, caption(u"CLASSE"_s), m_grupo, 3);
    put(3, 0, caption(u"UNIDADE"_s), m_unidade);
    put(3, 2, caption(u"FORNECEDOR"_s), m_fornecedor);
    put(4, 0, captionLabel(Names::averageCostCaption, u"Custo Medio"_s, body()), m_medio);
    put(4, 2, caption(u"CODBARRA"_s), editor(u"CODBARRA"_s));
    put(5, 0, caption(u"CUSTO"_s), editor(u"CUSTO"_s));
    put(5, 2, caption(u"VALOR"_s), editor(u"VALOR"_s));
    put(6, 0, caption(u"MINIMO"_s), editor(u"MINIMO"_s));
    form->addWidget(m_total, 7, 0, 1, 2);
    form->addWidget(captionLabel(Names::requiredNote, u"(*) campos obrigatórios"_s, body()), 7, 2, 1, 2,
                    Qt::AlignRight);
    // Only the entry columns 1 and 3 stretch when the window widens; the caption columns stay at
    // their natural width.
    form->setColumnStretch(1, 1);
    form->setColumnStretch(3, 1);

    grid()->setItemDelegateForColumn(0, new CodeDelegate(grid()));
    grid()->setTabKeyNavigation(false); // Tab leaves the list for the group

    // As the fields stand on screen: name, group, unit, supplier, barcode,
    // cost, price, minimum, "Confirmar e Salvar", then the product list.
    editor(u"MINIMO"_s)->setToolTip(u"Abaixo desta quantidade o produto aparece como estoque baixo "
                                    "(em branco ou 0: não avisa)"_s);
    const QList<QWidget *> order{editor(u"NOME"_s),     m_grupo,           m_unidade,
                                 m_fornecedor,          editor(u"CODBARRA"_s), editor(u"CUSTO"_s),
                                 editor(u"VALOR"_s),    editor(u"MINIMO"_s),  salvar,
                                 grid()};
    // Chains consecutive pairs (name to group, group to unit, and so on) so Tab follows the list
    // exactly.
    for (int i = 1; i < order.size(); ++i)
        setTabOrder(order.at(i - 1), order.at(i));
}

void TFormProd::bindLookup(const QString &column, QComboBox *box)
{
    QWidget *made = editor(column);
    bindEditor(
        column, box, [box]() -> QVariant { return box->currentData(); },
        [box](const QVariant &v) {
            // Null selects item 0, which `fillLookup` always makes the blank entry.
            if (!v.isValid() || v.isNull()) {
                box->setCurrentIndex(0);
                return;
            }
            int at = box->findData(variantInt(v));
            if (at < 0) {
                // A value no longer in the list is kept as it is.
                box->addItem(u"(%1)"_s.arg(variantInt(v)), variantInt(v));
                at = box->count() - 1;
            }
            box->setCurrentIndex(at);
        });
    // The base's own editor loses its object name, so lookups by name find only the combo box.
    if (made && made != box)
        made->setObjectName(QString());
}

void TFormProd::fillLookup(QComboBox *box, const ResultSet &rows, const QString &valueColumn)
{
    // Signals are blocked so that clearing and refilling the box does not emit selection changes.
    const QSignalBlocker block(box);
    box->clear();
    // The blank first item carries an invalid value, so choosing it makes the getter in
    // `bindLookup` return an empty value.
    box->addItem(QString(), QVariant());
    for (int r = 0; r < rows.rowCount(); ++r)
        box->addItem(rows.text(r, u"NOME"_s), rows.integer(r, valueColumn));
}

void TFormProd::buildLists()
{
    // Each list is read before its box is touched. A failed group read leaves both boxes as they
    // were and skips the suppliers; the failure is reported and the window still opens.
    try {
        fillLookup(m_grupo, stock::productGroups(m_db), u"ID"_s);
        fillLookup(m_fornecedor, stock::productSuppliers(m_db), u"CODIGO"_s);
    } catch (const DbError &e) {
        informarFalha(u"Não foi possível ler os grupos e fornecedores."_s, e, this);
    }
}

void TFormProd::refreshCount()
{
    try {
        m_total->setText(stock::productCountCaption(stock::countProducts(m_db)));
    } catch (const DbError &e) {
        informarFalha(u"Não foi possível contar os produtos."_s, e, this);
    }
}

void TFormProd::newRecord(Record &values)
{
    try {
        // A code drawn for a new product that was never saved (the window
        // opened on an empty table, or "Novo" pressed twice) is offered
        // again rather than leaving a gap in the numbering.
        if (m_newCode <= 0 || store().read(m_newCode))
            m_newCode = stock::drawProductCode(m_db);
    } catch (const DbError &e) {
        // With no code drawn, no ID or CODIGO is inserted here; `validate` draws one when the
        // product is saved.
        m_newCode = 0;
        // The code is drawn again when the product is saved.
        informarFalha(u"Não foi possível obter o código do novo produto."_s, e, this);
        return;
    }
    // A product's ID and CODIGO always hold the same drawn number.
    values.insert(u"ID"_s, m_newCode);
    values.insert(u"CODIGO"_s, m_newCode);
}

void TFormProd::validate(Record &values, bool isNew)
{
    // A list field takes only its items.
    if (const QString refused = stock::unitRefusal(m_unidade->currentText(), variantText(m_shownRow.value(u"UNIDADE"_s)));
        !refused.isEmpty()) {
        // The focus moves to the offending field before the refusal is thrown, so the operator
        // lands where the correction is needed.
        m_unidade->setFocus(Qt::OtherFocusReason);
        throw Refusal(refused);
    }
    if (const auto missing = stock::missingProductField(values, isNew)) {
        if (QWidget *entry = editor(*missing))
            entry->setFocus(Qt::OtherFocusReason);
        throw Refusal(stock::missingProductMessage(*missing));
    }
    if (!isNew) {
        // Only what was changed here is written: the cost and price a
        // stock entry of another workstation set meanwhile are kept when the
        // operator only corrected the name.
        for (auto it = values.begin(); it != values.end();) {
            // `erase` returns the next iterator, which keeps the loop valid while entries are
            // removed. For example, when only the name was changed, `values` is left holding NOME
            // alone.
            if (sameValue(it.value(), m_shownRow.value(it.key())))
                it = values.erase(it);
            else
                ++it;
        }
        return;
    }
    // Covers a failed draw in `newRecord`. A `DbError` from this draw is not caught here and
    // leaves `validate` unhandled.
    if (m_newCode <= 0) {
        m_newCode = stock::drawProductCode(m_db);
        m_codigo->setText(stock::productCodeText(m_newCode));
    }
    values.insert(u"ID"_s, m_newCode);
    values.insert(u"CODIGO"_s, m_newCode);
}

void TFormProd::recordShown(const Record &values)
{
    // Kept whole for the comparison in `validate`. Empty fields show as blank text rather than as
    // a formatted 0.
    m_shownRow = values;
    const QVariant code = values.value(u"CODIGO"_s);
    m_codigo->setText(code.isValid() && !code.isNull() ? stock::productCodeText(variantInt(code)) : QString());
    const QVariant estoque = values.value(u"ESTGERAL"_s);
    m_estoque->setText(estoque.isValid() && !estoque.isNull() ? stockText(variantDouble(estoque)) : QString());
    const QVariant medio = values.value(u"MEDIO"_s);
    m_medio->setText(medio.isValid() && !medio.isNull() ? money(variantDouble(medio)) : QString());
}

bool TFormProd::saveRecord()
{
    // A refused or failed base save returns false, and neither the initial count nor the total is
    // touched.
    if (!RegistryWindow::saveRecord())
        return false;
    if (!isNew() && !cursor().isEmpty()) {
        const Record row = cursor().current();
        const int code = variantInt(row.value(u"CODIGO"_s));
        // A failed stock-card query leaves `card` true, so the initial count is not opened for
        // that save.
        bool card = true;
        try {
            card = stock::hasStockCard(m_db, code);
        } catch (const DbError &e) {
            informarFalha(u"Não foi possível consultar a ficha de estoque do produto."_s, e, this);
        }
        if (!card)
            openInitialCount(code, variantText(row.value(u"NOME"_s)));
    }
    refreshCount();
    return true;
}

void TFormProd::openInitialCount(int code, const QString &name)
{
    {
        // The count window lives only inside this block, so it is destroyed before the list is
        // read again.
        TFormEstIni estoque(m_db, code, name, this);
        Prompts::execWindow(&estoque);
    }
    // The stock the count has set is shown.
    const QVariant key = cursor().key();
    try {
        cursor().reloadAt(key);
    } catch (const DbError &e) {
        informarFalha(u"O estoque inicial foi tratado, mas a lista não pôde ser lida de novo."_s, e, this);
    }
    goToKey(key);
}

void TFormProd::openNameSearch()
{
    openSearchOverlay(m_busca, m_novo);
}

void TFormProd::searchPicked()
{
    const QVariant code = m_busca->currentValue(u"CODIGO"_s);
    // An invalid code, meaning no row was picked, returns early and leaves the panel open.
    if (!code.isValid())
        return;
    m_busca->hide();
    QVariant key;
    try {
        key = store().keyWhere(u"CODIGO"_s, variantInt(code));
    } catch (const DbError &e) {
        informarFalha(u"Não foi possível localizar o produto."_s, e, this);
        return;
    }
    // A product deleted meanwhile leaves the window where it was.
    if (key.isValid())
        goToKey(key);
    // Back to where the product is edited, its name.
    if (QWidget *nome = editor(u"NOME"_s))
        nome->setFocus(Qt::OtherFocusReason);
}

} // namespace vellamar::gui
