// A prepared report: pages of positioned items, in millimetres from the
// page's top-left corner. This is what the engine lays out and what every
// output draws; tests read it as data.
#pragma once

#include "report/template.h"

#include <QByteArray>
#include <QList>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QStringList>

namespace vellamar::report {

struct PageItem
{
    TemplateItem::Kind kind = TemplateItem::Text;
    QRectF rect;            // text/rect box; for a line, from topLeft to bottomRight
    QString text;
    Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter;
    bool wrap = false;
    FontStyle font;
    QColor color = Qt::black;
    QColor fill;
    QColor frame;
    double lineWidth = 0.2;
    QString band;           // the band that placed it ("masterData", "groupFooter"...)
    int bandIndex = 0;      // counts the bands placed in the report, from 0
};

struct Page
{
    QSizeF size; // mm
    QList<PageItem> items;
};

struct Document
{
    QString title;
    QList<Page> pages;
    QStringList warnings; // unknown fields and sources met while laying out
    QStringList bands;    // the kind of every band placed, in order (bandIndex)

    // The texts of every text item, page after page, in placing order.
    QStringList texts() const;
    // Text items placed by bands of that kind ("groupFooter"...), in order.
    QList<PageItem> itemsOfBand(const QString &band) const;
    // How many bands of that kind were placed.
    int bandCount(const QString &band) const;
    // The pages holding text that contains needle (case-blind).
    QList<int> find(const QString &needle) const;

    // Saved prepared report (the preview's "Salvar"/"Abrir").
    QByteArray toJson() const;
    static bool fromJson(const QByteArray &json, Document *out, QString *error);
};

} // namespace vellamar::report
