/*
 * Builds the pieces that registry windows share: the bar's tool buttons, the four-button record
 * navigator, the "Confirmar e Salvar" row, the read-only record grid and the search panel drawn
 * over the entries. Each function creates its widgets under the parent it is given, sets their
 * object names from RegistryWidgetNames and returns them; the caller connects their signals. The
 * grid refits its columns by the model's weights on every resize, and selectGridRow moves its
 * current row while the caller's syncing flag is raised.
 */
#include "gui/registries/registrywidgets.h"

#include "core/registries/recordmodel.h"
#include "gui/app/ajustacolunas.h"

#include <QBoxLayout>
#include <QEvent>
#include <QHeaderView>
#include <QLayout>
#include <QPushButton>
#include <QTableView>
#include <QTableWidget>
#include <QToolButton>

using namespace Qt::Literals::StringLiterals;

namespace vellamar::gui {

namespace {

// Fits a grid's columns each time the grid is resized.
class ColumnFitter : public QObject
{
public:
    // Parented to the grid, so it is deleted with it; the model is read on every resize, so it
    // must live as long as the grid.
    ColumnFitter(QTableView *grid, const registries::RecordTableModel *model)
        : QObject(grid), m_grid(grid), m_model(model)
    {
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == m_grid && event->type() == QEvent::Resize)
            fitRecordGrid(m_grid, *m_model);
        // The event is not consumed: the grid still handles its own resize.
        return QObject::eventFilter(watched, event);
    }

private:
    QTableView *m_grid;
    const registries::RecordTableModel *m_model;
};

} // namespace

QToolButton *barButton(const QString &objectName, const QString &text, const QString &tip, QWidget *parent)
{
    auto *b = new QToolButton(parent);
    b->setObjectName(objectName);
    b->setText(text);
    b->setToolTip(tip);
    b->setMinimumHeight(30);
    // A click on a bar button leaves the focus in the entry being typed.
    b->setFocusPolicy(Qt::NoFocus);
    return b;
}

RecordNavigator makeNavigator(QWidget *parent)
{
    RecordNavigator nav;
    nav.box = new QWidget(parent);
    nav.box->setObjectName(RegistryWidgetNames::navigator);
    auto *h = new QHBoxLayout(nav.box);
    h->setContentsMargins(6, 0, 6, 0);
    h->setSpacing(1);
    nav.first = barButton(RegistryWidgetNames::first, u"|◀"_s, u"Primeiro"_s, nav.box);
    nav.prior = barButton(RegistryWidgetNames::previous, u"◀"_s, u"Anterior"_s, nav.box);
    nav.next = barButton(RegistryWidgetNames::next, u"▶"_s, u"Próximo"_s, nav.box);
    nav.last = barButton(RegistryWidgetNames::last, u"▶|"_s, u"Último"_s, nav.box);
    for (QToolButton *b : {nav.first, nav.prior, nav.next, nav.last})
        h->addWidget(b);
    return nav;
}

QPushButton *addSaveButton(QBoxLayout *layout, QWidget *parent)
{
    auto *row = new QHBoxLayout;
    // The stretch pushes the button to the right edge of its row.
    row->addStretch(1);
    auto *salvar = new QPushButton(u"Confirmar e Salvar"_s, parent);
    salvar->setObjectName(RegistryWidgetNames::save);
    salvar->setMinimumSize(160, 34);
    row->addWidget(salvar);
    layout->addLayout(row);
    return salvar;
}

QTableView *makeRecordGrid(registries::RecordTableModel *model, QWidget *parent)
{
    auto *grid = new QTableView(parent);
    grid->setObjectName(RegistryWidgetNames::recordGrid);
    grid->setModel(model);
    // Records are changed in the entries above, never in the cells.
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // A list of records, not cells to fill: Tab leaves it for the next field.
    grid->setTabKeyNavigation(false);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->verticalHeader()->setDefaultSectionSize(22);
    grid->verticalHeader()->setFixedWidth(11);
    grid->horizontalHeader()->setHighlightSections(false);
    grid->installEventFilter(new ColumnFitter(grid, model));
    return grid;
}

void fitRecordGrid(QTableView *grid, const registries::RecordTableModel &model)
{
    AjustaColunas(grid, model.weights());
}

void selectGridRow(QTableView *grid, int row, bool &syncing)
{
    // The flag is raised for the move so that the grid's handlers can tell it came from code; the
    // earlier value is restored, so a nested call does not lower the outer caller's flag.
    const bool was = syncing;
    syncing = true;
    QAbstractItemModel *model = grid->model();
    if (row >= 0 && row < model->rowCount()) {
        grid->setCurrentIndex(model->index(row, 0));
        grid->scrollTo(model->index(row, 0));
    } else {
        grid->clearSelection();
        grid->selectionModel()->setCurrentIndex(QModelIndex(), QItemSelectionModel::NoUpdate);
    }
    syncing = was;
}

SearchPanel *makeSearchOverlay(QList<SearchPanel::Column> columns, SearchPanel::Fetch fetch, int limit,
                               QWidget *parent)
{
    auto *panel = new SearchPanel(std::move(columns), std::move(fetch), parent, u"Nome Pesquisa"_s, true);
    panel->setObjectName(RegistryWidgetNames::searchOverlay);
    panel->list()->setObjectName(RegistryWidgetNames::searchList);
    panel->setLimit(limit);
    panel->setPickOnTypedCharacter(true);
    // Drawn over the entries: an opaque panel with a grey border.
    panel->setAttribute(Qt::WA_StyledBackground);
    // The object-name selector styles only the panel itself, not the list and fields inside it.
    panel->setStyleSheet(u"#%1 { background: palette(window); border: 1px solid rgb(128,128,128); }"_s.arg(
        RegistryWidgetNames::searchOverlay));
    panel->layout()->setContentsMargins(6, 6, 6, 6);
    panel->hide();
    QObject::connect(panel, &SearchPanel::escapePressed, panel, &QWidget::hide);
    return panel;
}

void openSearchOverlay(SearchPanel *panel, const QWidget *below)
{
    const QWidget *area = panel->parentWidget();
    // Example: below's bottom at 100 in an area 600 by 500 gives top 106, width min(460, 584) =
    // 460 and height min(320, 386) = 320; a smaller area is still given at least 200 by 160.
    const int top = below->geometry().bottom() + 6;
    const int width = qMin(460, area->width() - 16);
    const int height = qMin(320, area->height() - top - 8);
    panel->setGeometry(8, top, qMax(200, width), qMax(160, height));
    panel->show();
    // Raised so it is drawn over the entries, which were added to the area after it.
    panel->raise();
    panel->start();
}

} // namespace vellamar::gui
