// A small command ribbon of our own: tabs, each with groups of large
// buttons (32 x 32 picture over the caption) and the group's caption
// under them.
#pragma once

#include <QIcon>
#include <QLatin1StringView>
#include <QList>
#include <QString>
#include <QWidget>

class QTabBar;
class QStackedWidget;
class QHBoxLayout;
class QToolButton;

namespace vellamar::gui {

class Ribbon;

class RibbonGroup : public QWidget
{
    Q_OBJECT
public:
    // The object names of this widget's controls: the widget sets them,
    // tests and the settings kept on each workstation find controls by them.
    struct Names
    {
        static constexpr QLatin1StringView caption{"RibbonGroupCaption"};
    };

    RibbonGroup(const QString &caption, Ribbon *ribbon, QWidget *parent);
    QString caption() const { return m_caption; }
    QToolButton *addLargeButton(const QString &name, const QString &caption, const QIcon &icon);
    QList<QToolButton *> buttons() const { return m_buttons; }

protected:
    // Enter (either key) on a focused button activates it, as Space does.
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QString m_caption;
    Ribbon *m_ribbon = nullptr;
    QHBoxLayout *m_row = nullptr;
    QList<QToolButton *> m_buttons;
};

class Ribbon : public QWidget
{
    Q_OBJECT
public:
    // The object names of this widget's controls: the widget sets them,
    // tests and the settings kept on each workstation find controls by them.
    struct Names
    {
        static constexpr QLatin1StringView ribbon{"dxRibbon"};
        static constexpr QLatin1StringView tabs{"RibbonTabs"};
        static constexpr QLatin1StringView pages{"RibbonPages"};
        static constexpr QLatin1StringView page{"RibbonPage"};
        static constexpr QLatin1StringView pageScroll{"RibbonPageScroll"};
        // A group with no caption; the others are named "RibbonGroup_" and
        // their caption.
        static constexpr QLatin1StringView spacerGroup{"RibbonGroupVazio"};
    };

    explicit Ribbon(QWidget *parent = nullptr);

    int addTab(const QString &caption);
    // A group at the end of the tab; an empty caption gives a spacer group.
    RibbonGroup *addGroup(int tab, const QString &caption);

    int tabCount() const;
    QString tabCaption(int tab) const;
    QList<RibbonGroup *> groups(int tab) const;
    void setCurrentTab(int tab);
    int currentTab() const;
    bool isTabVisible(int tab) const;

    // Every large button, in the order they were added (the item collection).
    QList<QToolButton *> items() const { return m_items; }

    QTabBar *tabBar() const { return m_tabs; }

private:
    QTabBar *m_tabs = nullptr;
    QStackedWidget *m_pages = nullptr;
    QList<QList<RibbonGroup *>> m_groups;
    QList<QToolButton *> m_items;
    friend class RibbonGroup;
};

// Enables exactly the items whose object name is one of the two names
// (compared without regard to case) and disables the others, repainting
// once at the end.
void HabilitaItens(const QList<QToolButton *> &items, const QString &nome1, const QString &nome2);

} // namespace vellamar::gui
