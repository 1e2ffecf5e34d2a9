// The pieces the registry windows are built of, made in one place so that
// every window has the same bar, navigator, grid and search panel: the
// base RegistryWindow and the windows that keep their own flow (users)
// alike.
#pragma once

#include "gui/registries/searchpanel.h"

#include <QLatin1StringView>
#include <QList>
#include <QString>

class QBoxLayout;
class QPushButton;
class QTableView;
class QToolButton;
class QWidget;

namespace vellamar::registries {
class RecordTableModel;
}

namespace vellamar::gui {

// The object names of the pieces made here: these builders set them, the
// windows built of them, tests and the settings kept on each workstation
// find controls by them.
struct RegistryWidgetNames
{
    static constexpr QLatin1StringView navigator{"DBNavigator1"};
    static constexpr QLatin1StringView first{"NavPrimeiro"};
    static constexpr QLatin1StringView previous{"NavAnterior"};
    static constexpr QLatin1StringView next{"NavProximo"};
    static constexpr QLatin1StringView last{"NavUltimo"};
    static constexpr QLatin1StringView save{"BitBtn1"};
    static constexpr QLatin1StringView recordGrid{"DBGrid1"};
    static constexpr QLatin1StringView searchOverlay{"PanelPesquisa"};
    static constexpr QLatin1StringView searchList{"DBGrid2"};
};

// A button of a window's bar. It acts on click and never takes the focus
// from the entries, as a speed button.
QToolButton *barButton(const QString &objectName, const QString &text, const QString &tip, QWidget *parent);

// The navigator "DBNavigator1": first, previous, next and last row.
struct RecordNavigator
{
    QWidget *box = nullptr;
    QToolButton *first = nullptr;
    QToolButton *prior = nullptr;
    QToolButton *next = nullptr;
    QToolButton *last = nullptr;
};
RecordNavigator makeNavigator(QWidget *parent);

// "Confirmar e Salvar" ("BitBtn1") at the right end of a row of its own,
// added to layout.
QPushButton *addSaveButton(QBoxLayout *layout, QWidget *parent);

// The read-only grid "DBGrid1" over model: whole rows, one at a time. Its
// columns are fitted to its width whenever it is resized.
QTableView *makeRecordGrid(registries::RecordTableModel *model, QWidget *parent);
// Fits the grid's columns to its width now (when the window is shown).
void fitRecordGrid(QTableView *grid, const registries::RecordTableModel &model);
// Makes row the grid's current row and scrolls to it; a row out of range
// (-1) leaves no row current. syncing is held true meanwhile, so that the
// window's own reaction to the grid's row changing ignores the move.
void selectGridRow(QTableView *grid, int row, bool &syncing);

// The search panel "PanelPesquisa" (list "DBGrid2") drawn over the
// entries: hidden until opened, hidden again by Escape.
SearchPanel *makeSearchOverlay(QList<SearchPanel::Column> columns, SearchPanel::Fetch fetch, int limit,
                               QWidget *parent);
// Places the panel under the bar button below and opens it for typing.
void openSearchOverlay(SearchPanel *panel, const QWidget *below);

} // namespace vellamar::gui
