/*
 * Runs the registry window's flow over a store, a cursor and the grid's model, with field bindings
 * carrying values between the current row and the entries. Every move through the navigator, the
 * grid, the search or "Novo " goes through saveIfEdited(), which writes typed changes before the
 * cursor moves. m_shown is a snapshot of the entries taken after each fill, and isDirty() compares
 * against it; m_new marks a row typed after "Novo " and not written yet. m_syncing is held while
 * rows are read or the grid row is set by the window itself, so onGridRow ignores those moves.
 * Virtual hooks let derived windows change each step, and Refusal and DbError are reported where
 * each action ends.
 */
#include "gui/registries/registrywindow.h"

#include "core/app/database.h"
#include "core/app/refusal.h"
#include "gui/app/enterastab.h"
#include "gui/app/prompts.h"
#include "gui/registries/registrywidgets.h"
#include "gui/registries/searchpanel.h"

#include <QApplication>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScopeGuard>
#include <QTableView>
#include <QTableWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;
using vellamar::registries::Record;
using vellamar::registries::RecordCursor;
using vellamar::registries::RecordTableModel;

namespace vellamar::gui {

// The grid shows the same columns as the entries.
RegistryWindow::RegistryWindow(Database &db, const registries::TableSpec &tableSpec, const QString &title,
                               QWidget *parent)
    : RegistryWindow(db, tableSpec, tableSpec, title, parent)
{
}

RegistryWindow::RegistryWindow(Database &db, const registries::TableSpec &tableSpec,
                               const registries::TableSpec &gridSpec, const QString &title, QWidget *parent)
    : TitledWindow(title, parent), m_store(db, tableSpec), m_deleteQuestion(u"Deseja Excluir Esse Registro  ?"_s)
{
    // The model must exist before the cursor, which is built over both the store and the model.
    m_model = std::make_unique<RecordTableModel>(gridSpec);
    m_cursor = std::make_unique<RecordCursor>(m_store, *m_model);

    auto *v = new QVBoxLayout(body());
    v->setContentsMargins(8, 6, 8, 8);
    m_bar = new QHBoxLayout;
    buildToolbar(m_bar);
    v->addLayout(m_bar);

    m_form = new QGridLayout;
    m_form->setColumnStretch(1, 1);
    for (const registries::Field &f : tableSpec.fields) {
        // A field with no object name gets no entry and no binding, so it is never shown,
        // collected or written unless bindEditor() binds it.
        if (f.objectName.isEmpty())
            continue;
        FieldBinding b = makeFieldEditor(f, body());
        auto *label = new QLabel(f.caption, body());
        label->setObjectName(u"Label"_s + f.column);
        label->setBuddy(b.widget);
        // Keyed by the upper-cased column, as caption() and bindEditor() look captions up.
        m_labels.insert(f.column.toUpper(), label);
        m_form->addWidget(label, m_formRows, 0);
        m_form->addWidget(b.widget, m_formRows, 1);
        ++m_formRows;
        m_bindings << b;
    }
    v->addLayout(m_form);

    m_salvar = addSaveButton(v, body());
    connect(m_salvar, &QPushButton::clicked, this, [this] { saveRecord(); });

    m_grid = makeRecordGrid(m_model.get(), body());
    v->addWidget(m_grid, 1);
    // A row the operator picks in the grid moves the cursor; moves the window makes itself are
    // ignored while m_syncing is held.
    connect(m_grid->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex &current) { onGridRow(current.row()); });

    EnterAsTab::install(this);
    resize(640, 520);
}

RegistryWindow::~RegistryWindow() = default;

void RegistryWindow::buildToolbar(QHBoxLayout *bar)
{
    m_novo = barButton(Names::newRecord, u"Novo "_s, u"Novo registro"_s, body());
    m_excluir = barButton(Names::deleteRecord, u"Exluir"_s, u"Excluir o registro"_s, body());
    bar->addWidget(m_novo);
    bar->addWidget(m_excluir);
    const RecordNavigator nav = makeNavigator(body());
    m_first = nav.first;
    m_prior = nav.prior;
    m_next = nav.next;
    m_last = nav.last;
    bar->addWidget(nav.box);
    bar->addStretch(1);
    m_retornar = barButton(Names::close, u"Retornar"_s, u"Fechar a janela"_s, body());
    bar->addWidget(m_retornar);

    connect(m_novo, &QToolButton::clicked, this, &RegistryWindow::startNewRecord);
    connect(m_excluir, &QToolButton::clicked, this, &RegistryWindow::deleteRecord);
    connect(m_first, &QToolButton::clicked, this, &RegistryWindow::goFirst);
    connect(m_prior, &QToolButton::clicked, this, &RegistryWindow::goPrevious);
    connect(m_next, &QToolButton::clicked, this, &RegistryWindow::goNext);
    connect(m_last, &QToolButton::clicked, this, &RegistryWindow::goLast);
    // reject() ends in done(), so the leaving() hook and hiding the search panel apply to
    // "Retornar" as well.
    connect(m_retornar, &QToolButton::clicked, this, &QDialog::reject);
}

QToolButton *RegistryWindow::addToolButton(const QString &objectName, const QString &caption)
{
    // The bar then holds Novo, Exluir, navigator, stretch, Retornar (5 items), so the first call
    // inserts at index 3. Each later button also goes just before the stretch, so buttons keep the
    // order they were added in.
    auto *b = barButton(objectName, caption, caption.trimmed(), body());
    // Before the stretch that keeps "Retornar" at the right end.
    m_bar->insertWidget(m_bar->count() - 2, b);
    return b;
}

void RegistryWindow::enableSearch(const QString &buttonCaption, int limit)
{
    const registries::TableSpec &tableSpec = m_store.tableSpec();
    // The key always comes first, titled CODIGO and right-aligned as a number.
    QList<SearchPanel::Column> columns{{tableSpec.key, u"CODIGO"_s, SearchPanel::Column::Number}};
    for (const registries::Field &f : tableSpec.fields) {
        // The key is skipped case-insensitively so it is not listed twice; each other column uses
        // its own name as its title.
        if (f.searchable && f.column.compare(tableSpec.key, Qt::CaseInsensitive) != 0)
            columns.append({f.column, f.column, SearchPanel::Column::Text});
    }
    enableSearch(std::move(columns), buttonCaption, limit);
}

void RegistryWindow::enableSearch(QList<SearchPanel::Column> columns, const QString &buttonCaption, int limit)
{
    // A second call does nothing: one panel and one button per window.
    if (m_search)
        return;
    // Each refresh passes the typed text and the panel's limit to the store's search.
    m_search = makeSearchOverlay(
        columns, [this](const QString &typed, int n) { return m_store.search(typed, n); }, limit, body());
    connect(m_search, &SearchPanel::picked, this, &RegistryWindow::searchPicked);
    m_pesquisa = addToolButton(Names::nameSearch, buttonCaption);
    connect(m_pesquisa, &QToolButton::clicked, this, &RegistryWindow::openNameSearch);
}

void RegistryWindow::bindEditor(const QString &column, QWidget *editor, std::function<QVariant()> get,
                                std::function<void(const QVariant &)> set)
{
    FieldBinding b;
    b.column = column.toUpper();
    b.widget = editor;
    b.get = std::move(get);
    b.set = std::move(set);
    // A column bound already, whether from the description or an earlier call, has its binding
    // replaced. It is never duplicated, because collect() would write the column twice.
    for (FieldBinding &old : m_bindings) {
        if (old.column.compare(b.column, Qt::CaseInsensitive) == 0) {
            if (old.widget && old.widget != editor) {
                // The window's entry takes the place of the one the
                // description made, under the same caption.
                const int at = m_form->indexOf(old.widget);
                // The new entry is moved into the old one's cell only when the old one is laid out
                // in the form and the window has not already placed the new one there.
                if (at >= 0 && m_form->indexOf(editor) < 0) {
                    int row = 0, col = 0, rows = 1, cols = 1;
                    m_form->getItemPosition(at, &row, &col, &rows, &cols);
                    m_form->addWidget(editor, row, col, rows, cols);
                }
                // The old entry stays a child of the window, so it is hidden as well as taken out
                // of the layout.
                m_form->removeWidget(old.widget);
                old.widget->hide();
                if (QLabel *label = m_labels.value(b.column))
                    label->setBuddy(editor);
            }
            old = b;
            return;
        }
    }
    // A column with no binding yet is appended; placing the entry is then left to the window.
    m_bindings << b;
}

QWidget *RegistryWindow::editor(const QString &column) const
{
    for (const FieldBinding &b : m_bindings) {
        if (b.column.compare(column, Qt::CaseInsensitive) == 0)
            return b.widget;
    }
    return nullptr;
}

void RegistryWindow::load()
{
    // Set first so that showEvent() does not load a second time. After a failed read the cursor's
    // empty row is shown and the entries stay closed.
    m_loaded = true;
    rereadRows({}, Failure::Read);
    showCurrent();
    fitColumns();
}

void RegistryWindow::rereadRows(const QVariant &key, Failure failure)
{
    // Reloading resets the model, which moves the grid's current row; holding m_syncing keeps
    // onGridRow from treating that as the operator's move.
    m_syncing = true;
    try {
        reloadRows(key);
    } catch (const DbError &e) {
        informarFalha(failureText(failure), e, this);
    }
    m_syncing = false;
}

bool RegistryWindow::isDirty() const
{
    return collect() != m_shown;
}

Record RegistryWindow::collect() const
{
    Record r;
    for (const FieldBinding &b : m_bindings)
        r.insert(b.column, b.get());
    return r;
}

Record RegistryWindow::valuesToStore() const
{
    Record r;
    for (const FieldBinding &b : m_bindings) {
        // Read-only fields are never written.
        if (b.field && b.field->readOnly)
            continue;
        try {
            r.insert(b.column, storeValue(b));
        } catch (const Refusal &) {
            // saveRecord() catches the rethrown Refusal and gives the focus back to this entry
            // once the message is closed.
            b.widget->setFocus(); // the operator corrects it where it was typed
            throw;
        }
    }
    return r;
}

void RegistryWindow::showRecord(const Record &values)
{
    for (const FieldBinding &b : m_bindings)
        b.set(values.value(b.column));
    // Snapshot taken before the hook, so the hook starts from entries that are not dirty.
    m_shown = collect();
    recordShown(values);
    m_shown = collect(); // a hook may have adjusted entries from the row
}

void RegistryWindow::showCurrent()
{
    // Cleared first, so that syncGrid() selects the cursor's row and updateButtons() treats the
    // row as stored.
    m_new = false;
    showRecord(m_cursor->current());
    syncGrid();
    updateButtons();
}

void RegistryWindow::syncGrid()
{
    // A new row has no line in the grid, so no grid row is current while it is typed.
    selectGridRow(m_grid, m_new ? -1 : m_cursor->row(), m_syncing);
}

void RegistryWindow::updateButtons()
{
    const bool any = !m_cursor->isEmpty();
    const bool onRow = any && !m_new;
    // On a new row over stored rows, first and last stay enabled to go back to a stored row, while
    // previous and next are disabled. On the first stored row, first and previous are disabled;
    // with no rows, all four are.
    m_first->setEnabled(any && (m_new || !m_cursor->atFirst()));
    m_prior->setEnabled(onRow && !m_cursor->atFirst());
    m_next->setEnabled(onRow && !m_cursor->atLast());
    m_last->setEnabled(any && (m_new || !m_cursor->atLast()));
    // Entries take typing only on a row (or a new one).
    const bool open = entriesOpen();
    for (const FieldBinding &b : m_bindings) {
        // Read-only entries keep whatever state they have.
        if (!b.field || !b.field->readOnly)
            b.widget->setEnabled(open);
    }
    m_salvar->setEnabled(open);
    // Called last so a window can narrow what was just enabled.
    buttonsUpdated();
}

void RegistryWindow::fitColumns()
{
    fitRecordGrid(m_grid, *m_model);
}

bool RegistryWindow::saveIfEdited()
{
    // An unwritten new row that is untouched (or whose edits are dropped) is abandoned by clearing
    // m_new, with nothing written.
    if (m_dropEdits || !isDirty()) {
        m_new = false; // an untouched (or dropped) new row is simply left
        return true;
    }
    return saveRecord();
}

bool RegistryWindow::navigate(const std::function<bool()> &move)
{
    if (!saveIfEdited()) {
        // The grid may already show the clicked row; it is put back on the row still shown.
        syncGrid();
        return false;
    }
    // Whether the cursor moved is not checked: the entries are always refilled from the cursor,
    // and true is returned whenever the save allowed the move.
    move();
    showCurrent();
    return true;
}

bool RegistryWindow::goToKey(const QVariant &key)
{
    return navigate([this, key] { return m_cursor->moveToKey(key); });
}

bool RegistryWindow::goFirst()
{
    return navigate([this] { return m_cursor->first(); });
}

bool RegistryWindow::goPrevious()
{
    return navigate([this] { return m_cursor->previous(); });
}

bool RegistryWindow::goNext()
{
    return navigate([this] { return m_cursor->next(); });
}

bool RegistryWindow::goLast()
{
    return navigate([this] { return m_cursor->last(); });
}

void RegistryWindow::onGridRow(int row)
{
    if (m_syncing || row < 0)
        return;
    const QVariant key = m_model->keyAt(row);
    // Picking the row already shown does nothing, except while a new row is typed: then it leaves
    // the new row for that stored row, saving the new row first if it was typed in.
    if (!m_new && key == m_cursor->key())
        return;
    goToKey(key);
}

void RegistryWindow::startNewRecord()
{
    // Changes typed in the row shown are kept: saved before the new one.
    if (!saveIfEdited()) {
        syncGrid();
        return;
    }
    // The panel of an earlier search is closed so it does not cover the new row's entries.
    if (m_search)
        m_search->hide();
    Record values;
    newRecord(values);
    // Set before the entries are filled, so the recordShown() hook sees isNew() true.
    m_new = true;
    showRecord(values);
    syncGrid();
    updateButtons();
    // The focus goes to the first editable entry that is visible and enabled.
    for (const FieldBinding &b : m_bindings) {
        if ((!b.field || !b.field->readOnly) && b.widget->isVisibleTo(this) && b.widget->isEnabled()) {
            b.widget->setFocus();
            break;
        }
    }
}

bool RegistryWindow::saveRecord()
{
    // The hook runs before anything else, even when nothing has changed.
    if (!readyToSave())
        return false;
    // A stored row with nothing changed, or an empty list with no new row, counts as saved without
    // a write. With dropped edits, a stored row is rewritten even when unchanged.
    if (!m_new && (m_cursor->isEmpty() || (!m_dropEdits && !isDirty())))
        return true;
    QVariant key;
    try {
        // Order matters: values are gathered (a field may refuse), then validate() may change them
        // or refuse, and only then is anything written.
        Record values = valuesToStore();
        validate(values, m_new);
        key = writeRecord(values, m_new);
    } catch (const Refusal &r) {
        // The field the refusal put the focus on keeps it once the message
        // is closed: the operator corrects it there.
        QPointer<QWidget> back = QApplication::focusWidget();
        informar(r.message(), this);
        // Only given back when the focus was in this window and that widget still exists.
        if (back && back->window() == window())
            back->setFocus(Qt::OtherFocusReason);
        return false;
    } catch (const DbError &e) {
        informarFalha(failureText(Failure::Save), e, this);
        return false;
    }
    m_new = false;
    // Rows are reread at the written key so that the saved row becomes current. A failed reread is
    // reported, yet the save still returns true.
    rereadRows(key, Failure::ReadAfterSave);
    showCurrent();
    return true;
}

void RegistryWindow::deleteRecord()
{
    // Deleting an unwritten new row only goes back to the current stored row.
    if (m_new) {
        // Nothing of a new row is written yet: leaving it is all there is to do.
        showCurrent();
        return;
    }
    if (m_cursor->isEmpty())
        return;
    // Typed changes are reverted first, so the question is asked over the row as stored.
    if (m_dropEdits || isDirty())
        showCurrent(); // the edit in progress is dropped first
    if (!perguntarAntesDeExcluir(m_deleteQuestion, this))
        return;
    try {
        removeRecord(m_cursor->key());
    } catch (const Refusal &r) {
        informar(r.message(), this);
        return;
    } catch (const DbError &e) {
        informarFalha(failureText(Failure::Delete), e, this);
        return;
    }
    // The key is the deleted row's, so the cursor lands on the row now at its place, or on the
    // last row.
    rereadRows(m_cursor->key(), Failure::ReadAfterDelete);
    showCurrent();
}

void RegistryWindow::openNameSearch()
{
    if (!m_search)
        return;
    // The panel opens under "Novo ".
    openSearchOverlay(m_search, m_novo);
}

void RegistryWindow::searchPicked()
{
    const QVariant key = m_search->currentValue(m_store.tableSpec().key);
    // With an empty list there is no key, and the panel stays open.
    if (!key.isValid())
        return;
    // Hidden first; the move may still fail to save and keep the current row.
    m_search->hide();
    goToKey(key);
}

void RegistryWindow::validate(Record &, bool) {}

void RegistryWindow::newRecord(Record &) {}

void RegistryWindow::recordShown(const Record &) {}

bool RegistryWindow::leaving()
{
    return true;
}

bool RegistryWindow::readyToSave()
{
    return true;
}

QVariant RegistryWindow::writeRecord(const Record &values, bool isNew)
{
    // A new row's key comes from the insert; an update keeps the current row's key.
    if (isNew)
        return m_store.insert(values);
    const QVariant key = m_cursor->key();
    m_store.update(key, values);
    return key;
}

void RegistryWindow::removeRecord(const QVariant &key)
{
    m_store.remove(key);
}

void RegistryWindow::reloadRows(const QVariant &key)
{
    m_cursor->reloadAt(key);
}

QString RegistryWindow::failureText(Failure failure) const
{
    switch (failure) {
    case Failure::Read:
        return u"Não foi possível ler os registros."_s;
    case Failure::Save:
        return u"O registro não foi gravado."_s;
    case Failure::Delete:
        return u"O registro não foi excluído."_s;
    case Failure::ReadAfterSave:
        return u"O registro foi gravado, mas a lista não pôde ser lida de novo."_s;
    case Failure::ReadAfterDelete:
        return u"O registro foi excluído, mas a lista não pôde ser lida de novo."_s;
    }
    return {};
}

bool RegistryWindow::entriesOpen() const
{
    return !m_cursor->isEmpty() || m_new;
}

void RegistryWindow::buttonsUpdated() {}

void RegistryWindow::clearEntries()
{
    // The snapshot is reset to the empty entries, so they are not dirty afterwards.
    showRecord({});
}

void RegistryWindow::takeEntriesAsNew()
{
    m_new = true;
    syncGrid();
    updateButtons();
}

void RegistryWindow::readRowsAgain(const QVariant &key)
{
    m_syncing = true;
    // The guard clears m_syncing even when reloadRows() throws DbError, which is passed on to the
    // caller.
    const auto syncing = qScopeGuard([this] { m_syncing = false; });
    reloadRows(key);
    syncGrid();
    updateButtons();
}

void RegistryWindow::done(int r)
{
    // Any way of closing, including Escape, which reaches done() through reject(), can be vetoed
    // by the hook.
    if (!leaving())
        return;
    if (m_search)
        m_search->hide();
    TitledWindow::done(r);
}

void RegistryWindow::showEvent(QShowEvent *event)
{
    if (!m_loaded)
        load();
    TitledWindow::showEvent(event);
    // Fitted after the base show, once the grid has its width.
    fitColumns();
    // After the dialog has placed its own default focus.
    if (!m_focusPlaced) {
        m_focusPlaced = true;
        QTimer::singleShot(0, this, &RegistryWindow::placeFirstFocus);
    }
}

void RegistryWindow::placeFirstFocus()
{
    // The operator types at once: in the first entry of the row shown or,
    // when there is no row yet, in a new one.
    if (m_cursor->isEmpty() && !m_new) {
        startNewRecord();
        return;
    }
    for (const FieldBinding &b : m_bindings) {
        if ((!b.field || !b.field->readOnly) && b.widget->isVisibleTo(this) && b.widget->isEnabled()) {
            b.widget->setFocus();
            return;
        }
    }
}

} // namespace vellamar::gui
