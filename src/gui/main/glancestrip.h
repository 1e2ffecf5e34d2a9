// The strip under the status band: the house at a glance (rooms free,
// occupied, in cleaning, in maintenance, reserved for today, the occupancy
// and the stays' balance so far; the products short of stock when some
// are). It shows what the board worked out for its tiles and the count it
// is given; it reads nothing. On a narrow window the captions shorten so
// every figure stays in sight.
#pragma once

#include "core/main/glance.h"

#include <QFrame>
#include <QLatin1StringView>

class QLabel;

namespace vellamar::gui {

class GlanceStrip : public QFrame
{
    Q_OBJECT
public:
    // The object names of this widget's controls: the widget sets them,
    // tests and the settings kept on each workstation find controls by them.
    struct Names
    {
        static constexpr QLatin1StringView strip{"PainelCasa"};
        static constexpr QLatin1StringView freeRooms{"lblLivres"};
        static constexpr QLatin1StringView occupiedRooms{"lblOcupados"};
        static constexpr QLatin1StringView cleaningRooms{"lblLimpeza"};
        static constexpr QLatin1StringView maintenanceRooms{"lblManutencao"};
        static constexpr QLatin1StringView reservedToday{"lblReservasHoje"};
        static constexpr QLatin1StringView occupancy{"lblOcupacao"};
        static constexpr QLatin1StringView houseBalance{"lblSaldoCasa"};
        static constexpr QLatin1StringView lowStock{"lblEstoqueBaixo"};
    };

    explicit GlanceStrip(QWidget *parent = nullptr);

    void setGlance(const HouseGlance &glance);
    // How many products are below their minimum stock; shown only when
    // some are (negative: unknown, not shown).
    void setBelowMinimum(int count);
    int belowMinimum() const { return m_belowMinimum; }
    const HouseGlance &glance() const { return m_glance; }

    // The figure shown by one item, by its name (Names::freeRooms, ...).
    QLabel *item(const QString &name) const;
    // True while the short captions are shown.
    bool compact() const { return m_compact; }

    QSize minimumSizeHint() const override;
    QSize sizeHint() const override;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    struct Item
    {
        QLabel *label = nullptr;
        QString caption;
        QString shortCaption;
        QString value;
    };
    void addItem(const QString &name, const QString &caption, const QString &shortCaption, const QString &tip);
    void showTexts();
    void describe(); // the strip's accessible description: the glance, and the stock when short
    int widthNeeded(bool compact) const;

    QVector<Item> m_items;
    HouseGlance m_glance;
    int m_belowMinimum = -1;
    bool m_compact = false;
};

} // namespace vellamar::gui
