/*
 * Builds a ribbon in which a tab bar and a stacked widget stay in step: addTab appends a scrolled
 * page and its tab together, so tab i shows page i. Each page holds a horizontal row that ends in
 * a stretch, and addGroup inserts groups and separators before it. A RibbonGroup places its large
 * buttons, records them in its ribbon's item list through the friend declaration, and filters
 * their keys so Enter clicks them. HabilitaItens then enables the ribbon's buttons by object name.
 */
#include "gui/main/ribbon.h"

#include <QFrame>
#include <QKeyEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTabBar>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace vellamar::gui {

RibbonGroup::RibbonGroup(const QString &caption, Ribbon *ribbon, QWidget *parent)
    : QWidget(parent), m_caption(caption), m_ribbon(ribbon)
{
    auto *v = new QVBoxLayout(this);
    v->setContentsMargins(4, 2, 4, 0);
    v->setSpacing(0);
    m_row = new QHBoxLayout;
    m_row->setSpacing(2);
    // The button row takes the spare height, keeping the caption at the bottom.
    v->addLayout(m_row, 1);
    auto *label = new QLabel(caption, this);
    label->setObjectName(Names::caption);
    label->setAlignment(Qt::AlignCenter);
    label->setStyleSheet(u"color: #c8ced6; font-size: 11px;"_s);
    v->addWidget(label);
    // A group with no caption still keeps some width as a gap.
    if (caption.isEmpty())
        setMinimumWidth(24);
}

QToolButton *RibbonGroup::addLargeButton(const QString &name, const QString &caption, const QIcon &icon)
{
    auto *b = new QToolButton(this);
    b->setObjectName(name);
    b->setText(caption);
    b->setToolTip(caption);
    b->setIcon(icon);
    b->setIconSize(QSize(32, 32));
    b->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    b->setAutoRaise(true);
    b->setMinimumWidth(76);
    b->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
    // Lets eventFilter turn Enter on this button into a click.
    b->installEventFilter(this);
    m_row->addWidget(b);
    m_buttons << b;
    // Buttons of a group made without a ribbon never appear in Ribbon::items.
    if (m_ribbon)
        m_ribbon->m_items << b;
    return b;
}

bool RibbonGroup::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        auto *b = qobject_cast<QToolButton *>(watched);
        const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
        // The keypad flag is masked out so Enter on the keypad counts as plain.
        const bool plain = (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
        if (b && enter && plain && m_buttons.contains(b)) {
            // The command runs once per press, not again while the key is held.
            if (b->isEnabled() && !key->isAutoRepeat())
                b->click();
            // The press is consumed even when disabled or auto-repeated, so a held Enter goes no
            // further.
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

Ribbon::Ribbon(QWidget *parent) : QWidget(parent)
{
    setObjectName(Names::ribbon);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(0x44, 0x47, 0x4c));
    pal.setColor(QPalette::WindowText, Qt::white);
    pal.setColor(QPalette::ButtonText, Qt::white);
    setPalette(pal);
    setStyleSheet(
        u"QTabBar::tab { background: #44474c; color: #e8ebef; padding: 5px 16px; border: none; }"
        "QTabBar::tab:selected { background: #5b5f66; color: white; border-bottom: 2px solid #2b8cc4; }"
        "QToolButton { color: white; font-size: 11px; padding: 2px; border: 2px solid transparent;"
        " border-radius: 3px; }"
        "QToolButton:hover { background: #2b8cc4; }"
        // The button with the keyboard is ringed; the border is always there
        // so the ring does not move the buttons.
        "QToolButton:focus { border: 2px solid #8fd0ff; }"
        "QToolButton:disabled { color: #8c9299; }"
        // The tab row with the keyboard: its current tab is ringed (Left and
        // Right change the tab, Tab goes on to the tab's buttons).
        "QTabBar::tab:selected:focus { border: 2px solid #8fd0ff; padding: 3px 14px; }"
        "QWidget#%1 { background: #5b5f66; }"_s.arg(Names::page));
    auto *v = new QVBoxLayout(this);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(0);
    m_tabs = new QTabBar(this);
    m_tabs->setObjectName(Names::tabs);
    m_tabs->setExpanding(false);
    m_tabs->setDrawBase(false);
    // The tab row is reached with Tab but not by clicking, so a click on a tab leaves focus where
    // it was.
    m_tabs->setFocusPolicy(Qt::TabFocus);
    v->addWidget(m_tabs);
    m_pages = new QStackedWidget(this);
    m_pages->setObjectName(Names::pages);
    m_pages->setFixedHeight(86);
    v->addWidget(m_pages);
    // This keeps the page index equal to the tab index, which relies on addTab adding both at
    // once.
    connect(m_tabs, &QTabBar::currentChanged, m_pages, &QStackedWidget::setCurrentIndex);
}

int Ribbon::addTab(const QString &caption)
{
    auto *page = new QWidget(m_pages);
    page->setObjectName(Names::page);
    page->setAttribute(Qt::WA_StyledBackground);
    auto *h = new QHBoxLayout(page);
    h->setContentsMargins(4, 2, 4, 2);
    h->setSpacing(0);
    // The stretch stays the layout's last item; addGroup inserts before it.
    h->addStretch(1);
    // A window narrower than the tab's buttons scrolls them rather than
    // making the whole window that wide.
    auto *scroll = new QScrollArea(m_pages);
    scroll->setObjectName(Names::pageScroll);
    scroll->setFrameShape(QFrame::NoFrame);
    // A resizable widget lets the page fill the width when there is room and scroll horizontally
    // when there is not.
    scroll->setWidgetResizable(true);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setWidget(page);
    // Tab goes from the tab row straight to the buttons: the area that
    // scrolls them is no stop of its own, where the keyboard would be lost.
    scroll->setFocusPolicy(Qt::NoFocus);
    // The page is added before the tab, because the first addTab emits currentChanged, which
    // switches the stack to a page that must already exist.
    m_pages->addWidget(scroll);
    m_groups.append(QList<RibbonGroup *>());
    return m_tabs->addTab(caption);
}

RibbonGroup *Ribbon::addGroup(int tab, const QString &caption)
{
    // Assumes a tab index returned by addTab; the cast relies on every page being the scroll area
    // built there.
    QWidget *page = static_cast<QScrollArea *>(m_pages->widget(tab))->widget();
    auto *h = static_cast<QHBoxLayout *>(page->layout());
    auto *group = new RibbonGroup(caption, this, page);
    group->setObjectName(caption.isEmpty() ? QString(Names::spacerGroup) : u"RibbonGroup_"_s + caption);
    // Keep the stretch last; a thin separator after each group.
    const int at = h->count() - 1;
    h->insertWidget(at, group);
    auto *line = new QFrame(page);
    line->setFrameShape(QFrame::VLine);
    line->setStyleSheet(u"color: #74787f;"_s);
    h->insertWidget(at + 1, line);
    m_groups[tab].append(group);
    return group;
}

int Ribbon::tabCount() const
{
    return m_tabs->count();
}

QString Ribbon::tabCaption(int tab) const
{
    return m_tabs->tabText(tab);
}

QList<RibbonGroup *> Ribbon::groups(int tab) const
{
    // An unknown tab gives an empty list.
    return m_groups.value(tab);
}

void Ribbon::setCurrentTab(int tab)
{
    m_tabs->setCurrentIndex(tab);
}

int Ribbon::currentTab() const
{
    return m_tabs->currentIndex();
}

bool Ribbon::isTabVisible(int tab) const
{
    return m_tabs->isTabVisible(tab);
}

void HabilitaItens(const QList<QToolButton *> &items, const QString &nome1, const QString &nome2)
{
    // Updates are suspended on the window of the first button, so the window repaints once rather
    // than once per button; an empty list changes nothing.
    QWidget *top = items.isEmpty() ? nullptr : items.first()->window();
    if (top)
        top->setUpdatesEnabled(false);
    for (QToolButton *b : items) {
        // Names compare without regard to case, so "BTNa" matches "btna".
        const bool keep = b->objectName().compare(nome1, Qt::CaseInsensitive) == 0
            || b->objectName().compare(nome2, Qt::CaseInsensitive) == 0;
        b->setEnabled(keep);
    }
    if (top)
        top->setUpdatesEnabled(true);
}

} // namespace vellamar::gui
