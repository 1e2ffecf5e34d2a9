// RegistryWindow: the shape every registry window shares. Under the title a
// bar with "Novo ", "Exluir", a navigator (first, previous, next, last),
// any buttons of the window's own and "Retornar"; the entries of the
// table's fields, bound by column; "Confirmar e Salvar"; a read-only grid
// of all rows that moves the current row; an optional name-search panel.
//
// Rules it keeps for every registry:
// - "Novo " only empties the entries: the row (and its number) is written
//   by "Confirmar e Salvar", so leaving without saving leaves nothing behind.
// - Moving to another row (navigator, grid, search, "Novo ") with changes
//   typed saves them first; when that fails the operator is told and stays.
//   A window may drop them instead (setDropEditsOnMove).
// - A failed save is reported (informar) and what was typed stays on screen.
// - "Exluir" asks the deletion question and deletes only on "Sim".
// - Closing drops what was not saved.
#pragma once

#include "core/registries/recordmodel.h"
#include "core/registries/recordstore.h"
#include "gui/app/titledwindow.h"
#include "gui/registries/fieldeditors.h"
#include "gui/registries/registrywidgets.h"

#include <QHash>
#include <QLatin1StringView>

#include <memory>

class QGridLayout;
class QLabel;
class QHBoxLayout;
class QPushButton;
class QTableView;
class QToolButton;

namespace vellamar::gui {

class SearchPanel;

class RegistryWindow : public TitledWindow
{
    Q_OBJECT
public:
    // The object names of this window's controls: the window sets them,
    // tests and the settings kept on each workstation find controls by them.
    // The entries are named by the table's field descriptions and their
    // captions "Label" + column; a window built on this one adds its own
    // names (and those of the entries tests look up) to these.
    struct Names : RegistryWidgetNames
    {
        static constexpr QLatin1StringView newRecord{"SpeedButton2"};
        static constexpr QLatin1StringView deleteRecord{"SpeedButton5"};
        static constexpr QLatin1StringView close{"SpeedButton6"};
        static constexpr QLatin1StringView nameSearch{"SpeedButton8"};
    };

    RegistryWindow(Database &db, const registries::TableSpec &tableSpec, const QString &title, QWidget *parent = nullptr);
    // The same with a grid of its own: gridSpec gives the grid's columns
    // (the rows reloadRows() reads hold them and the key), tableSpec the
    // entries, the writes and the search.
    RegistryWindow(Database &db, const registries::TableSpec &tableSpec, const registries::TableSpec &gridSpec,
                   const QString &title, QWidget *parent = nullptr);
    ~RegistryWindow() override;

    // --- building (a window's constructor, before load()) ---------------
    // Adds "Pesq. Nome" and the search panel over the window.
    void enableSearch(const QString &buttonCaption = QStringLiteral("Pesq. Nome"),
                      int limit = 78);
    // The same with the panel's columns given (the rows searched hold the
    // key, by which a pick moves).
    void enableSearch(QList<SearchPanel::Column> columns, const QString &buttonCaption, int limit);
    // A button of the window's own, in the bar before "Retornar".
    QToolButton *addToolButton(const QString &objectName, const QString &caption);
    // The entries' grid (caption in column 0, entry in column 1): a window
    // adds its own rows under the fields.
    QGridLayout *formLayout() const { return m_form; }
    // Binds a column to an entry of the window's own (a picker, a check
    // box); get gives the value to write as it stands. An entry made from
    // the description for that column gives way to it (the new one takes
    // its place when the window has not laid it out elsewhere).
    void bindEditor(const QString &column, QWidget *editor, std::function<QVariant()> get,
                    std::function<void(const QVariant &)> set);
    // The entry bound to a column; nullptr when none.
    QWidget *editor(const QString &column) const;
    // The caption over a column's entry (a window may change its text).
    QLabel *caption(const QString &column) const { return m_labels.value(column.toUpper()); }
    void setDeleteQuestion(const QString &question) { m_deleteQuestion = question; }
    // Moving to another row (navigator, grid, search, "Novo ") drops what
    // was typed instead of saving it, and "Exluir" shows the row as stored
    // before asking. "Confirmar e Salvar" is then the only write and writes
    // the entries as they stand, changed or not. Off unless set.
    void setDropEditsOnMove(bool drop) { m_dropEdits = drop; }
    // Reads the rows and shows the first. Reports a failure.
    void load();

    // --- state ----------------------------------------------------------
    registries::RecordStore &store() { return m_store; }
    registries::RecordCursor &cursor() { return *m_cursor; }
    registries::RecordTableModel &model() { return *m_model; }
    // A new row is being typed ("Novo " was used and it is not saved yet).
    bool isNew() const { return m_new; }
    // The entries differ from what was last shown.
    bool isDirty() const;
    QTableView *grid() const { return m_grid; }
    SearchPanel *searchPanel() const { return m_search; }

    // --- actions (the buttons call these) ------------------------------
    void startNewRecord(); // "Novo "
    bool saveRecord();     // "Confirmar e Salvar": true when stored or nothing to store
    void deleteRecord();   // "Exluir"
    void openNameSearch(); // "Pesq. Nome"
    // Saves changes typed, then moves; false when the save failed.
    bool goToKey(const QVariant &key);
    bool goFirst();
    bool goPrevious();
    bool goNext();
    bool goLast();

    void done(int r) override;

protected:
    // Hooks for the windows built on this one.
    // Before a row is written: may change values or refuse (throw Refusal).
    virtual void validate(registries::Record &values, bool isNew);
    // The values a new row starts with (entries of "Novo ").
    virtual void newRecord(registries::Record &values);
    // After a row (or a new one) is shown in the entries.
    virtual void recordShown(const registries::Record &values);
    // Before the window closes, whichever way; false keeps it open (a
    // window that saves on closing and could not).
    virtual bool leaving();
    // At the start of "Confirmar e Salvar": false ends it quietly (the
    // window has told the operator what stops it, or there is nothing to
    // write yet).
    virtual bool readyToSave();
    // Writes the values: a new row (isNew) or the current one; gives the
    // key of the row written. Throws Refusal or DbError. By default through
    // store().
    virtual QVariant writeRecord(const registries::Record &values, bool isNew);
    // Deletes the row of that key. Throws Refusal or DbError. By default
    // through store().
    virtual void removeRecord(const QVariant &key);
    // Reads the rows into model() and makes key the current row (when it is
    // not there, the row now at the same place or the last). Throws
    // DbError. By default the rows of store().
    virtual void reloadRows(const QVariant &key);
    // What failed, for the message the operator is given.
    enum class Failure {
        Read,            // the rows, when the window opens
        Save,            // a row not written
        Delete,          // a row not deleted
        ReadAfterSave,   // written, the rows not read again
        ReadAfterDelete, // deleted, the rows not read again
    };
    virtual QString failureText(Failure failure) const;
    // Whether the entries (and "Confirmar e Salvar") take typing; by
    // default only on a row or a new one.
    virtual bool entriesOpen() const;
    // After the bar, the entries and "Confirmar e Salvar" are enabled or
    // disabled for the row shown: a window may narrow them.
    virtual void buttonsUpdated();
    // A row picked in the search panel: moves to it.
    virtual void searchPicked();

    // Empties the entries; the current row stays current (and shown again
    // by a move to it).
    void clearEntries();
    // The entries as they stand become a new row, not written yet.
    void takeEntriesAsNew();
    // Reads the rows again (reloadRows), staying on key or where the list
    // was; the grid and the bar follow, the entries are left as they are.
    // Throws DbError.
    void readRowsAgain(const QVariant &key);

    void showEvent(QShowEvent *event) override;

private:
    void buildToolbar(QHBoxLayout *bar);
    void showCurrent();
    void showRecord(const registries::Record &values);
    registries::Record collect() const;
    registries::Record valuesToStore() const;
    bool saveIfEdited();
    bool navigate(const std::function<bool()> &move);
    void syncGrid();
    void updateButtons();
    void fitColumns();
    void onGridRow(int row);
    void placeFirstFocus();
    // Reads the rows through reloadRows(); a failure is told with that text.
    void rereadRows(const QVariant &key, Failure failure);

    registries::RecordStore m_store;
    std::unique_ptr<registries::RecordTableModel> m_model;
    std::unique_ptr<registries::RecordCursor> m_cursor;
    QList<FieldBinding> m_bindings;
    QHash<QString, QLabel *> m_labels; // caption of each entry made, by column
    registries::Record m_shown; // what the entries held when last filled
    bool m_new = false;
    bool m_loaded = false;
    bool m_focusPlaced = false; // the first focus is given once, when first shown
    bool m_syncing = false;
    bool m_dropEdits = false; // setDropEditsOnMove
    QString m_deleteQuestion;

    QHBoxLayout *m_bar = nullptr;
    QGridLayout *m_form = nullptr;
    int m_formRows = 0;
    QToolButton *m_novo = nullptr;
    QToolButton *m_excluir = nullptr;
    QToolButton *m_first = nullptr;
    QToolButton *m_prior = nullptr;
    QToolButton *m_next = nullptr;
    QToolButton *m_last = nullptr;
    QToolButton *m_pesquisa = nullptr;
    QToolButton *m_retornar = nullptr;
    QPushButton *m_salvar = nullptr;
    QTableView *m_grid = nullptr;
    SearchPanel *m_search = nullptr;
};

} // namespace vellamar::gui
