#include "gui/registries/formquartos.h"

#include "core/app/database.h"
#include "core/app/refusal.h"
#include "core/app/text.h"
#include "core/stays/roomstate.h"
#include "gui/app/enterastab.h"
#include "gui/app/prompts.h"
#include "gui/registries/fieldeditors.h"
#include "gui/registries/registrywidgets.h"
#include "gui/registries/searchpanel.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFocusEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;
using vellamar::registries::Record;

namespace vellamar::gui {

TFormQuartos::TFormQuartos(Database &db, QWidget *parent)
    : TitledWindow(u"Cadastro de Apartamentos"_s, parent), m_db(db), m_store(db)
{
    setObjectName(u"TFormQuartos"_s);
    m_model = std::make_unique<registries::RecordTableModel>(registries::roomGridTable());

    auto *v = new QVBoxLayout(body());
    v->setContentsMargins(8, 6, 8, 8);
    auto *bar = new QHBoxLayout;
    v->addLayout(bar);
    m_novo = barButton(u"SpeedButton2"_s, u"Novo Apto"_s, u"Novo apartamento"_s, body());
    m_excluir = barButton(u"SpeedButton5"_s, u"Exluir"_s, u"Excluir o apartamento"_s, body());
    bar->addWidget(m_novo);
    bar->addWidget(m_excluir);
    const RecordNavigator nav = makeNavigator(body());
    m_first = nav.first;
    m_prior = nav.prior;
    m_next = nav.next;
    m_last = nav.last;
    bar->addWidget(nav.box);
    m_pesquisa = barButton(u"SpeedButton8"_s, u"Pesq. Nome"_s, u"Pesquisar pela descrição"_s, body());
    bar->addWidget(m_pesquisa);
    bar->addStretch(1);
    m_retornar = barButton(u"SpeedButton6"_s, u"Retornar"_s, u"Fechar a janela"_s, body());
    bar->addWidget(m_retornar);

    auto *form = new QGridLayout;
    form->setColumnStretch(1, 1);
    auto addRow = [&](int row, const QString &labelName, const QString &text, QWidget *w) {
        auto *label = new QLabel(text, body());
        label->setObjectName(labelName);
        label->setBuddy(w);
        form->addWidget(label, row, 0);
        form->addWidget(w, row, 1);
    };
    m_codigo = new QLineEdit(body());
    m_codigo->setObjectName(u"MaskEdit1"_s);
    // Four positions of digits; blanks are let through so that a code with
    // blanks between digits is told, not silently changed.
    m_codigo->setValidator(new QRegularExpressionValidator(QRegularExpression(u"[0-9 ]{0,4}"_s), m_codigo));
    m_codigo->setMaxLength(4);
    m_codigo->setMaximumWidth(80);
    m_codigo->installEventFilter(this);
    addRow(0, u"Label1"_s, u"Codigo"_s, m_codigo);
    m_nome = new QLineEdit(body());
    m_nome->setObjectName(u"Edit2"_s);
    m_nome->setMaxLength(registries::roomsTable().field(u"NOME"_s)->maxLength);
    keepLetterCase(m_nome, registries::LetterCase::Upper);
    addRow(1, u"Label2"_s, u"Descrição"_s, m_nome);
    m_categoria = new QComboBox(body());
    m_categoria->setObjectName(u"DBLookupComboBox1"_s);
    addRow(2, u"Label3"_s, u"Categorias"_s, m_categoria);
    m_manutencao = new QCheckBox(u"Em Manutenção"_s, body());
    m_manutencao->setObjectName(u"CheckBox1"_s);
    form->addWidget(m_manutencao, 3, 1, Qt::AlignLeft);
    v->addLayout(form);

    m_salvar = addSaveButton(v, body());
    m_salvar->setEnabled(false);

    m_grid = makeRecordGrid(m_model.get(), body());
    v->addWidget(m_grid, 1);

    m_search = makeSearchOverlay({{u"CODIGO"_s, u"CODIGO"_s, SearchPanel::Column::Text},
                                  {u"NOME"_s, u"NOME"_s, SearchPanel::Column::Text}},
                                 [this](const QString &typed, int n) { return m_store.search(typed, n); },
                                 SearchPanel::kDefaultLimit, body());

    connect(m_novo, &QToolButton::clicked, this, &TFormQuartos::startNewRecord);
    connect(m_excluir, &QToolButton::clicked, this, &TFormQuartos::deleteRecord);
    connect(m_first, &QToolButton::clicked, this, [this] { moveTo(0); });
    connect(m_prior, &QToolButton::clicked, this, [this] { moveTo(m_row - 1); });
    connect(m_next, &QToolButton::clicked, this, [this] { moveTo(m_row + 1); });
    connect(m_last, &QToolButton::clicked, this, [this] { moveTo(m_model->rowCount() - 1); });
    connect(m_pesquisa, &QToolButton::clicked, this, &TFormQuartos::openNameSearch);
    connect(m_retornar, &QToolButton::clicked, this, &QDialog::reject);
    connect(m_salvar, &QPushButton::clicked, this, &TFormQuartos::saveRecord);
    // "Confirmar e Salvar" only while the code field holds something.
    connect(m_codigo, &QLineEdit::textChanged, this, [this] {
        m_codeRefused = false;
        updateButtons();
    });
    connect(m_grid->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex &current) {
                if (!m_syncing && current.row() >= 0 && current.row() != m_row)
                    moveTo(current.row());
            });
    // A click on a row shows it again, dropping what was typed.
    connect(m_grid, &QTableView::clicked, this, [this](const QModelIndex &index) {
        if (index.isValid())
            moveTo(index.row());
    });
    connect(m_search, &SearchPanel::picked, this, &TFormQuartos::searchPicked);

    EnterAsTab::install(this);
    resize(620, 520);
    load();
}

TFormQuartos::~TFormQuartos() = default;

void TFormQuartos::load()
{
    m_loaded = true;
    try {
        const ResultSet cats = m_store.categories();
        m_categoria->clear();
        for (int r = 0; r < cats.rowCount(); ++r)
            m_categoria->addItem(trimCtl(cats.text(r, u"NOME"_s)), cats.value(r, u"ID"_s));
        m_categoria->setCurrentIndex(-1);
        m_syncing = true;
        m_model->setRows(m_store.rows());
        m_syncing = false;
    } catch (const DbError &e) {
        m_syncing = false;
        informarFalha(u"Não foi possível ler os apartamentos."_s, e, this);
    }
    // The fields start empty; the first room is the grid's current row.
    m_row = m_model->rowCount() > 0 ? 0 : -1;
    selectGridRow(m_row);
    m_checkedCode.clear();
    updateButtons();
    fitRecordGrid(m_grid, *m_model);
}

void TFormQuartos::reloadRows(const QVariant &key)
{
    m_syncing = true;
    try {
        m_model->setRows(m_store.rows());
    } catch (const DbError &e) {
        informarFalha(u"A lista de apartamentos não pôde ser lida de novo."_s, e, this);
    }
    m_syncing = false;
    const int at = m_model->rowOfKey(key);
    m_row = at >= 0 ? at : qMin(m_row, m_model->rowCount() - 1);
    selectGridRow(m_row);
    updateButtons();
}

void TFormQuartos::selectGridRow(int row)
{
    gui::selectGridRow(m_grid, row, m_syncing);
}

void TFormQuartos::updateButtons()
{
    const int n = m_model->rowCount();
    m_first->setEnabled(n > 0 && m_row != 0);
    m_prior->setEnabled(m_row > 0);
    m_next->setEnabled(m_row >= 0 && m_row < n - 1);
    m_last->setEnabled(n > 0 && m_row != n - 1);
    m_excluir->setEnabled(m_row >= 0);
    m_salvar->setEnabled(!trimCtl(m_codigo->text()).isEmpty() && !m_codeRefused);
}

void TFormQuartos::moveTo(int row)
{
    if (row < 0 || row >= m_model->rowCount())
        return;
    BuscaClick(row);
}

void TFormQuartos::BuscaClick(int row)
{
    // What was typed and not saved is dropped: the row is shown as stored.
    m_row = row;
    selectGridRow(row);
    showRoom(m_model->recordAt(row));
    updateButtons();
}

void TFormQuartos::showRoom(const Record &room)
{
    m_codigo->setText(trimCtl(variantText(room.value(u"CODIGO"_s))));
    m_nome->setText(variantText(room.value(u"NOME"_s)));
    m_nome->setCursorPosition(0);
    setMaintenanceFrom(room.value(u"BLOQUEADO"_s));
    setCategory(room.value(u"CATEGORIA"_s));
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

bool TFormQuartos::lookUpRoomOnLeave()
{
    if (m_inExit)
        return false;
    m_inExit = true;
    struct Reset
    {
        bool &flag;
        ~Reset() { flag = false; }
    } reset{m_inExit};

    if (trimCtl(m_codigo->text()).isEmpty())
        return true;
    QString code;
    try {
        code = registries::formatRoomCode(m_codigo->text());
    } catch (const Refusal &r) {
        // Told once: the save button waits for a new code (a click on it
        // that moved the focus here ends without a second message).
        m_codeRefused = true;
        updateButtons();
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
        room = m_store.findByCode(code);
    } catch (const DbError &e) {
        informarFalha(u"Não foi possível procurar o apartamento."_s, e, this);
        return false;
    }
    m_adding = false;
    if (room) {
        // The room found becomes the current one (the grid follows).
        const int at = m_model->rowOfKey(room->value(u"ID"_s));
        if (at < 0) {
            reloadRows(room->value(u"ID"_s)); // added on another workstation
        } else {
            m_row = at;
            selectGridRow(at);
        }
        showRoom(*room);
        updateButtons();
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
    m_row = -1;
    selectGridRow(-1);
    updateButtons();
    return true;
}

void TFormQuartos::startNewRecord()
{
    m_search->hide();
    // Only the code is emptied: rooms alike are added one after another.
    m_codigo->clear();
    m_checkedCode.clear();
    m_adding = false;
    m_row = -1;
    selectGridRow(-1);
    updateButtons();
    m_codigo->setFocus();
}

void TFormQuartos::saveRecord()
{
    if (trimCtl(m_codigo->text()).isEmpty())
        return;
    // A code typed and not yet left is looked at first, as leaving it would.
    if (m_codigo->text() != m_checkedCode && !lookUpRoomOnLeave())
        return;
    if (trimCtl(m_codigo->text()).isEmpty())
        return;
    registries::RoomEntry entry;
    entry.codigo = m_codigo->text();
    entry.nome = m_nome->text();
    entry.categoria = category();
    entry.manutencao = m_manutencao->isChecked();
    entry.novo = m_adding;
    registries::RoomStore::Saved saved;
    try {
        saved = m_store.save(entry);
    } catch (const Refusal &r) {
        informar(r.message(), this);
        return;
    } catch (const DbError &e) {
        informarFalha(u"O apartamento não foi gravado."_s, e, this);
        return;
    }
    reloadRows(saved.key);
    if (m_row >= 0)
        BuscaClick(m_row);
}

void TFormQuartos::deleteRecord()
{
    if (m_row < 0 || m_row >= m_model->rowCount())
        return;
    BuscaClick(m_row); // what was typed is dropped first
    const QVariant key = m_model->keyAt(m_row);
    if (!key.isValid() || key.isNull())
        return;
    if (!perguntarAntesDeExcluir(u"Deseja Excluir Esse Registro ?"_s, this))
        return;
    try {
        m_store.remove(key);
    } catch (const Refusal &r) {
        informar(r.message(), this);
        return;
    } catch (const DbError &e) {
        informarFalha(u"O apartamento não foi excluído."_s, e, this);
        return;
    }
    reloadRows(QVariant());
    if (m_row >= 0) {
        BuscaClick(m_row);
    } else {
        m_codigo->clear();
        m_nome->clear();
        m_categoria->setCurrentIndex(-1);
        setMaintenanceFrom(QVariant());
        m_checkedCode.clear();
        updateButtons();
    }
}

void TFormQuartos::openNameSearch()
{
    openSearchOverlay(m_search, m_novo);
}

void TFormQuartos::searchPicked()
{
    // The room picked is found by its number, so two rooms of the same
    // description are told apart.
    const QVariant key = m_search->currentValue(u"ID"_s);
    if (!key.isValid())
        return;
    m_search->hide();
    int at = m_model->rowOfKey(key);
    if (at < 0) {
        reloadRows(key);
        at = m_model->rowOfKey(key);
    }
    if (at >= 0)
        BuscaClick(at);
}

void TFormQuartos::done(int r)
{
    m_closing = true;
    m_search->hide();
    TitledWindow::done(r);
}

bool TFormQuartos::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_codigo && event->type() == QEvent::FocusOut && !m_closing && isVisible()) {
        const auto reason = static_cast<QFocusEvent *>(event)->reason();
        // Not when another window (a prompt) takes the focus for a moment.
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
            lookUpRoomOnLeave();
    }
    return TitledWindow::eventFilter(watched, event);
}

void TFormQuartos::showEvent(QShowEvent *event)
{
    TitledWindow::showEvent(event);
    fitRecordGrid(m_grid, *m_model);
}

} // namespace vellamar::gui
