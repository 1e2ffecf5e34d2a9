#include "gui/registries/formquartos.h"

#include "core/app/database.h"
#include "core/app/refusal.h"
#include "core/app/text.h"
#include "core/stays/roomstate.h"
#include "gui/app/prompts.h"
#include "gui/registries/fieldeditors.h"
#include "gui/registries/searchpanel.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFocusEvent>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QScopeGuard>
#include <QTableView>
#include <QToolButton>

using namespace Qt::Literals::StringLiterals;
using vellamar::registries::Record;

namespace vellamar::gui {

namespace {

const QString kListNotRead = u"A lista de apartamentos não pôde ser lida de novo."_s;

} // namespace

TFormQuartos::TFormQuartos(Database &db, QWidget *parent)
    : RegistryWindow(db, registries::roomsTable(), registries::roomGridTable(), u"Cadastro de Apartamentos"_s,
                     parent),
      m_rooms(db)
{
    setObjectName(Names::window);
    setDeleteQuestion(u"Deseja Excluir Esse Registro ?"_s);
    // A room is chosen by its code or its row; what was typed for another
    // room is not carried over to it.
    setDropEditsOnMove(true);

    auto *novo = findChild<QToolButton *>(Names::newRecord);
    novo->setText(u"Novo Apto"_s);
    novo->setToolTip(u"Novo apartamento"_s);
    m_excluir = findChild<QToolButton *>(Names::deleteRecord);
    m_excluir->setToolTip(u"Excluir o apartamento"_s);
    m_salvar = findChild<QPushButton *>(Names::save);

    buildEntries();

    // The search lists code and description; a room is picked by its number.
    enableSearch({{u"CODIGO"_s, u"CODIGO"_s, SearchPanel::Column::Text},
                  {u"NOME"_s, u"NOME"_s, SearchPanel::Column::Text}},
                 u"Pesq. Nome"_s, SearchPanel::kDefaultLimit);
    findChild<QToolButton *>(Names::nameSearch)->setToolTip(u"Pesquisar pela descrição"_s);

    // A click on a row shows it again, dropping what was typed.
    connect(grid(), &QTableView::clicked, this, [this](const QModelIndex &index) {
        if (index.isValid())
            goToKey(model().keyAt(index.row()));
    });

    resize(620, 520);
    load();
    // The fields start empty; the first room is the grid's current row.
    clearEntries();
}

void TFormQuartos::buildEntries()
{
    QGridLayout *form = formLayout();
    auto addRow = [&](int row, QLatin1StringView labelName, const QString &text, QWidget *w) {
        auto *label = new QLabel(text, body());
        label->setObjectName(labelName);
        label->setBuddy(w);
        form->addWidget(label, row, 0);
        form->addWidget(w, row, 1);
    };
    m_codigo = new QLineEdit(body());
    m_codigo->setObjectName(Names::code);
    // Four positions of digits; blanks are let through so that a code with
    // blanks between digits is told, not silently changed.
    m_codigo->setValidator(new QRegularExpressionValidator(QRegularExpression(u"[0-9 ]{0,4}"_s), m_codigo));
    m_codigo->setMaxLength(4);
    m_codigo->setMaximumWidth(80);
    m_codigo->installEventFilter(this);
    addRow(0, Names::codeCaption, u"Codigo"_s, m_codigo);
    m_nome = new QLineEdit(body());
    m_nome->setObjectName(Names::description);
    m_nome->setMaxLength(registries::roomsTable().field(u"NOME"_s)->maxLength);
    keepLetterCase(m_nome, registries::LetterCase::Upper);
    addRow(1, Names::descriptionCaption, u"Descrição"_s, m_nome);
    m_categoria = new QComboBox(body());
    m_categoria->setObjectName(Names::category);
    addRow(2, Names::categoryCaption, u"Categorias"_s, m_categoria);
    m_manutencao = new QCheckBox(u"Em Manutenção"_s, body());
    m_manutencao->setObjectName(Names::maintenance);
    form->addWidget(m_manutencao, 3, 1, Qt::AlignLeft);

    // Tab and Enter go from the code through the entries to "Confirmar e
    // Salvar", then the grid.
    setTabOrder(m_codigo, m_nome);
    setTabOrder(m_nome, m_categoria);
    setTabOrder(m_categoria, m_manutencao);
    setTabOrder(m_manutencao, m_salvar);
    setTabOrder(m_salvar, grid());

    // The box is not bound: its state follows the room's (never ticked nor
    // typed into for an occupied room) and "Novo Apto" leaves it as it is.
    bindEditor(
        u"CODIGO"_s, m_codigo, [this] { return QVariant(m_codigo->text()); },
        [this](const QVariant &v) { m_codigo->setText(trimCtl(variantText(v))); });
    bindEditor(
        u"NOME"_s, m_nome, [this] { return QVariant(m_nome->text()); },
        [this](const QVariant &v) {
            m_nome->setText(variantText(v));
            m_nome->setCursorPosition(0);
        });
    bindEditor(
        u"CATEGORIA"_s, m_categoria, [this] { return category(); }, [this](const QVariant &v) { setCategory(v); });

    // "Confirmar e Salvar" only while the code field holds something.
    connect(m_codigo, &QLineEdit::textChanged, this, [this] {
        m_codeRefused = false;
        updateSaveButton();
    });
}

void TFormQuartos::reloadRows(const QVariant &key)
{
    // The category picker is filled once, with the first reading.
    if (!m_categoriesRead) {
        m_categoriesRead = true;
        const ResultSet cats = m_rooms.categories();
        m_categoria->clear();
        for (int r = 0; r < cats.rowCount(); ++r)
            m_categoria->addItem(trimCtl(cats.text(r, u"NOME"_s)), cats.value(r, u"ID"_s));
        m_categoria->setCurrentIndex(-1);
    }
    const int before = cursor().row();
    model().setRows(m_rooms.rows());
    if (!cursor().moveToKey(key))
        cursor().moveTo(qMin(qMax(before, 0), cursor().count() - 1));
}

QString TFormQuartos::failureText(Failure failure) const
{
    switch (failure) {
    case Failure::Read:
        return u"Não foi possível ler os apartamentos."_s;
    case Failure::Save:
        return u"O apartamento não foi gravado."_s;
    case Failure::Delete:
        return u"O apartamento não foi excluído."_s;
    case Failure::ReadAfterSave:
    case Failure::ReadAfterDelete:
        return kListNotRead;
    }
    return RegistryWindow::failureText(failure);
}

bool TFormQuartos::entriesOpen() const
{
    // A code may be typed at any time: it finds the room or adds it.
    return true;
}

void TFormQuartos::buttonsUpdated()
{
    m_excluir->setEnabled(!isNew() && !cursor().isEmpty());
    updateSaveButton();
}

void TFormQuartos::updateSaveButton()
{
    m_salvar->setEnabled(!trimCtl(m_codigo->text()).isEmpty() && !m_codeRefused);
}

void TFormQuartos::newRecord(Record &values)
{
    // Only the code is emptied: rooms alike are added one after another.
    values.insert(u"NOME"_s, m_nome->text());
    values.insert(u"CATEGORIA"_s, category());
}

void TFormQuartos::recordShown(const Record &values)
{
    if (!isNew())
        setMaintenanceFrom(values.value(u"BLOQUEADO"_s));
    m_checkedCode = m_codigo->text();
    m_adding = false;
}

void TFormQuartos::setMaintenanceFrom(const QVariant &bloqueado)
{
    m_manutencao->setChecked(false);
    m_manutencao->setEnabled(true);
    const stays::RoomState state = stays::roomState(bloqueado);
    if (state == stays::Ocupado)
        m_manutencao->setEnabled(false); // an occupied room is not put into maintenance
    else if (state == stays::Manutencao)
        m_manutencao->setChecked(true);
}

void TFormQuartos::setCategory(const QVariant &id)
{
    const int wanted = variantInt(id);
    m_categoria->setCurrentIndex(wanted > 0 ? m_categoria->findData(wanted) : -1);
}

QVariant TFormQuartos::category() const
{
    return m_categoria->currentIndex() < 0 ? QVariant(0) : m_categoria->currentData();
}

void TFormQuartos::goToRoom(const QVariant &key)
{
    if (model().rowOfKey(key) < 0) {
        try {
            readRowsAgain(key);
        } catch (const DbError &e) {
            informarFalha(kListNotRead, e, this);
        }
    }
    if (model().rowOfKey(key) >= 0)
        goToKey(key);
}

bool TFormQuartos::lookUpRoomOnLeave()
{
    if (m_inExit)
        return false;
    m_inExit = true;
    const auto reset = qScopeGuard([this] { m_inExit = false; });

    if (trimCtl(m_codigo->text()).isEmpty())
        return true;
    QString code;
    try {
        code = registries::formatRoomCode(m_codigo->text());
    } catch (const Refusal &r) {
        // Told once: the save button waits for a new code (a click on it
        // that moved the focus here ends without a second message).
        m_codeRefused = true;
        updateSaveButton();
        informar(r.message(), this);
        m_codigo->setFocus();
        m_codigo->selectAll();
        return false;
    }
    m_codigo->setText(code);
    if (code == m_checkedCode)
        return true; // the fields already show that code
    std::optional<Record> room;
    try {
        room = m_rooms.findByCode(code);
    } catch (const DbError &e) {
        informarFalha(u"Não foi possível procurar o apartamento."_s, e, this);
        return false;
    }
    m_adding = false;
    if (room) {
        // The room found becomes the current one (the grid follows).
        goToRoom(room->value(u"ID"_s));
        return true;
    }
    if (!perguntar(u"Apartamento não cadastrado, Cadastra?"_s, this)) {
        m_codigo->clear();
        m_nome->clear();
        m_categoria->setCurrentIndex(-1);
        m_checkedCode.clear();
        m_codigo->setFocus();
        return false;
    }
    // A new room: the code stays for the description and category to follow.
    m_checkedCode = code;
    m_adding = true;
    takeEntriesAsNew();
    return true;
}

bool TFormQuartos::readyToSave()
{
    if (trimCtl(m_codigo->text()).isEmpty())
        return false;
    // A code typed and not yet left is looked at first, as leaving it would.
    if (m_codigo->text() != m_checkedCode && !lookUpRoomOnLeave())
        return false;
    if (trimCtl(m_codigo->text()).isEmpty())
        return false;
    // Without a category a stay would be charged nothing: told before
    // anything is written, with the focus on the list.
    if (m_categoria->currentIndex() < 0) {
        informar(registries::noCategoryRefusal(), this);
        m_categoria->setFocus();
        return false;
    }
    return true;
}

QVariant TFormQuartos::writeRecord(const Record &values, bool)
{
    registries::RoomEntry entry;
    entry.codigo = values.value(u"CODIGO"_s).toString();
    entry.nome = values.value(u"NOME"_s).toString();
    entry.categoria = values.value(u"CATEGORIA"_s);
    entry.manutencao = m_manutencao->isChecked();
    // Adding is the operator's answer to "Cadastra?": RoomStore changes the
    // room of the code otherwise, whichever row the grid was on.
    entry.novo = m_adding;
    return m_rooms.save(entry).key;
}

void TFormQuartos::removeRecord(const QVariant &key)
{
    m_rooms.remove(key);
}

void TFormQuartos::searchPicked()
{
    // The room picked is found by its number, so two rooms of the same
    // description are told apart.
    const QVariant key = searchPanel()->currentValue(u"ID"_s);
    if (!key.isValid())
        return;
    searchPanel()->hide();
    goToRoom(key);
}

bool TFormQuartos::leaving()
{
    m_closing = true;
    return true;
}

bool TFormQuartos::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_codigo && event->type() == QEvent::FocusOut && !m_closing && isVisible()) {
        const auto reason = static_cast<QFocusEvent *>(event)->reason();
        // Not when another window (a prompt) takes the focus for a moment.
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
            lookUpRoomOnLeave();
    }
    return RegistryWindow::eventFilter(watched, event);
}

} // namespace vellamar::gui
