/*
 * Builds a dark, fixed-height band of labelled figures and keeps each label's text in step with
 * the last glance and below-minimum count it was given. Each addItem call appends an Item, and its
 * place in m_items must match the place of its figure in setGlance's list of values. setGlance and
 * setBelowMinimum both refresh the figures, the strip's accessible description and the compact
 * flag, then rewrite the labels. resizeEvent rewrites them only when the width crosses the point
 * where the full captions stop fitting.
 */
#include "gui/main/glancestrip.h"

#include "core/app/text.h"

#include <QHBoxLayout>
#include <QLabel>

using namespace Qt::Literals::StringLiterals;

namespace vellamar::gui {

namespace {
// Used both by the layout and by widthNeeded, so the measured width stays in step with what the
// layout actually places.
constexpr int Spacing = 18;
constexpr int Margin = 10;
} // namespace

GlanceStrip::GlanceStrip(QWidget *parent) : QFrame(parent)
{
    setObjectName(Names::strip);
    setAccessibleName(u"A casa agora"_s);
    setFixedHeight(26);
    // An ignored width lets the parent make the strip narrower than its size hint; the captions
    // then switch to their short forms instead of the strip widening the window.
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    // The application's style sheet decides the labels' colours: the
    // strip's own sheet makes them white on the dark band.
    setAttribute(Qt::WA_StyledBackground, true);
    setStyleSheet(
        u"QFrame#%1 { background: #262626; } QLabel { color: white; background: transparent; }"_s.arg(
            Names::strip));
    // widthNeeded measures with this font, which the labels inherit, so a change here changes the
    // measure and the labels together.
    QFont f = font();
    f.setBold(true);
    f.setPixelSize(13);
    setFont(f);

    auto *h = new QHBoxLayout(this);
    h->setContentsMargins(Margin, 0, Margin, 0);
    h->setSpacing(Spacing);
    // The order of these calls sets each item's index, and setGlance pairs that index with its
    // list of values, so a new item needs its value at the same place in that list.
    addItem(Names::freeRooms, u"Livres"_s, u"Liv."_s, u"Apartamentos livres"_s);
    addItem(Names::occupiedRooms, u"Ocupados"_s, u"Ocup."_s, u"Apartamentos ocupados"_s);
    addItem(Names::cleaningRooms, u"Limpeza"_s, u"Limp."_s, u"Apartamentos aguardando limpeza"_s);
    addItem(Names::maintenanceRooms, u"Manutenção"_s, u"Man."_s, u"Apartamentos em manutenção"_s);
    addItem(Names::reservedToday, u"Reservas hoje"_s, u"Res."_s,
            u"Apartamentos com reserva ativa para hoje"_s);
    addItem(Names::occupancy, u"Ocupação"_s, u"Ocup. %"_s,
            u"Ocupados sobre os apartamentos disponíveis (fora os em manutenção)"_s);
    addItem(Names::lowStock, u"Estoque baixo"_s, u"Est. baixo"_s,
            u"Produtos abaixo do estoque mínimo: veja \"Relatório Estoque Atual\", \"Abaixo do Mínimo\""_s);
    // The stretch pushes the balance item to the right end of the strip.
    h->addStretch(1);
    addItem(Names::houseBalance, u"Saldo na casa"_s, u"Saldo"_s,
            u"O que os apartamentos ocupados devem agora: as estadias até agora, pelas regras de cobrança, "
            "o consumo e as taxas de convênio"_s);
    // An empty glance and an unknown stock count (-1) fill every label, and setBelowMinimum hides
    // the low-stock one until a positive count arrives.
    setGlance(HouseGlance{});
    setBelowMinimum(-1);
}

void GlanceStrip::addItem(const QString &name, const QString &caption, const QString &shortCaption,
                          const QString &tip)
{
    auto *label = new QLabel(this);
    label->setObjectName(name);
    label->setToolTip(tip);
    label->setAccessibleDescription(tip);
    layout()->addWidget(label);
    // The value stays empty until setGlance or setBelowMinimum fills it.
    m_items.append({label, caption, shortCaption, {}});
}

QLabel *GlanceStrip::item(const QString &name) const
{
    // Linear search by object name; nullptr when no item has that name.
    for (const Item &i : m_items)
        if (i.label->objectName() == name)
            return i.label;
    return nullptr;
}

void GlanceStrip::setGlance(const HouseGlance &g)
{
    m_glance = g;
    // Indexed in the order the items were added: the seventh entry is the below-minimum count and
    // the eighth the balance with its currency prefix; values.value(i) gives an empty string past
    // the end of the list.
    const QStringList values = {QString::number(g.free),          QString::number(g.occupied),
                                QString::number(g.cleaning),      QString::number(g.maintenance),
                                QString::number(g.reservedToday), occupancyText(g.occupancyPercent),
                                QString::number(m_belowMinimum), u"R$ "_s + g.balance.text()};
    for (int i = 0; i < m_items.size(); ++i)
        m_items[i].value = values.value(i);
    describe();
    // Compact only when the full captions do not fit the current width.
    m_compact = widthNeeded(false) > width();
    showTexts();
}

void GlanceStrip::describe()
{
    QString text = glanceSummary(m_glance);
    // Zero and negative counts add nothing, matching the hidden low-stock label.
    if (m_belowMinimum > 0)
        text += u", estoque baixo %1"_s.arg(m_belowMinimum);
    setAccessibleDescription(text);
}

void GlanceStrip::setBelowMinimum(int count)
{
    m_belowMinimum = count;
    for (Item &i : m_items) {
        if (i.label->objectName() == Names::lowStock) {
            i.value = QString::number(count);
            // Hidden unless at least one product is short; widthNeeded then leaves it out of the
            // measure.
            i.label->setVisible(count > 0);
            i.label->setStyleSheet(u"color: #ffb0b0;"_s);
        }
    }
    describe();
    m_compact = widthNeeded(false) > width();
    showTexts();
}

int GlanceStrip::widthNeeded(bool compact) const
{
    const QFontMetrics fm(font());
    // For example, a margin of 10 on each side starts the total at 20, and each visible item then
    // adds its text's advance plus one spacing of 18.
    int w = 2 * Margin;
    for (const Item &i : m_items)
        if (!i.label->isHidden())
            w += fm.horizontalAdvance((compact ? i.shortCaption : i.caption) + u": "_s + i.value) + Spacing;
    return w;
}

void GlanceStrip::showTexts()
{
    for (const Item &i : m_items) {
        i.label->setText((m_compact ? i.shortCaption : i.caption) + u": "_s + i.value);
        i.label->setAccessibleName(i.caption + u": "_s + i.value);
    }
}

void GlanceStrip::resizeEvent(QResizeEvent *event)
{
    QFrame::resizeEvent(event);
    // The labels are rewritten only when the choice flips, not on every pixel of a resize.
    const bool compact = widthNeeded(false) > width();
    if (compact != m_compact) {
        m_compact = compact;
        showTexts();
    }
}

QSize GlanceStrip::minimumSizeHint() const
{
    // Never what makes the window wider: the captions shorten instead.
    return {0, height()};
}

QSize GlanceStrip::sizeHint() const
{
    // Asks for the width of the full captions, so the layout gives them room when it can.
    return {widthNeeded(false), height()};
}

} // namespace vellamar::gui
