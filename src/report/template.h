// A report template: the page, the bands and what each band draws, read
// from our own XML format (reports/*.fr3). Positions and sizes are in
// millimetres; an item's position is relative to its band's top-left corner
// inside the page margins.
//
// <report title="...">
//   <page width="80" height="0" margin="2"/>   height 0: a roll as tall as
//                                              its content; marginLeft,
//                                              marginTop... override margin
//   <font family="DejaVu Sans" size="8" bold="false"/>   default text font
//   <pageHeader height=".."> items </pageHeader>   top of every page
//   <header height="..">          once, before the first row (column titles)
//   <group field="Source.FIELD">  a new group whenever the field changes
//     <groupHeader height=".."/> <groupFooter height=".."/>
//   </group>                      (several groups nest, outermost first)
//   <masterData source="Source" height="..">   once per row of Source
//   <footer height="..">          once, after the rows (also with no rows)
//   <summary height="..">         once, after the footer
//   <summaryData source="Other" height="..">  once per row of another
//                                 source, after the summary (figures that
//                                 close the report: [Other.FIELD] is the
//                                 current row of Other there)
//   <pageFooter height="..">      bottom of every page
// </report>
// Any band may carry printIf="Source.FIELD": it is put out (and takes its
// height) only when that field holds something, i.e. is neither null nor
// blank text; a line such as a guest's name is then left out with no gap.
//
// Items:
//   <text x y w h align="left|center|right" valign="top|center|bottom"
//         size bold italic family color fill wrap format="%2.2f">
//       any text with [expressions]</text>
//   <rect x y w h fill="dark|grey|light|#rrggbb" frame=".." width="0.2"/>
//   <line x1 y1 x2 y2 width="0.3" color=".."/>
// Expressions: [Source.FIELD] (the current row of the master source, the
// first row of any other), [SUM(Source.FIELD)] (over the group in a group
// footer, over every row in a footer or summary), [DATE], [TIME], [PAGE],
// [PAGES]. format applies to every value of the text (see format.h).
#pragma once

#include <QColor>
#include <QList>
#include <QSizeF>
#include <QString>

namespace vellamar::report {

struct FontStyle
{
    QString family = QStringLiteral("DejaVu Sans");
    double size = 8.0; // points
    bool bold = false;
    bool italic = false;
};

struct TemplateItem
{
    enum Kind { Text, Rect, Line };
    Kind kind = Text;
    // Text and Rect: box; Line: from (x, y) to (x2, y2).
    double x = 0, y = 0, w = 0, h = 0;
    double x2 = 0, y2 = 0;
    QString text;           // with [expressions]
    QString format;         // "%2.2f", "%2.2n", "%g", "0.00", "dd/mm/yyyy"...
    Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter;
    bool wrap = false;
    FontStyle font;
    QColor color = Qt::black;        // text or line colour
    QColor fill;                     // rect fill (invalid: none)
    QColor frame;                    // rect border (invalid: none)
    double lineWidth = 0.2;          // mm
};

struct Band
{
    enum Kind { PageHeader, Header, GroupHeader, MasterData, GroupFooter, Footer, Summary, PageFooter, SummaryData };
    Kind kind = MasterData;
    double height = 0;              // mm
    QString source;                 // summaryData: the source it runs over
    QString printIf;                // "Source.FIELD": put out only when it holds something
    QList<TemplateItem> items;
};

struct Group
{
    QString field;   // "source.FIELD" whose change starts a new group
    Band header;
    Band footer;
    bool hasHeader = false;
    bool hasFooter = false;
};

struct Template
{
    QString title;
    QSizeF pageSize{210, 297}; // mm; height 0 = roll of unlimited height
    double marginLeft = 10, marginTop = 10, marginRight = 10, marginBottom = 10;
    FontStyle font;

    QList<Band> pageHeader, header, masterData, footer, summary, pageFooter;
    QList<Band> summaryData;  // each with its own source
    QString masterSource;     // the data source the master band runs over
    QList<Group> groups;      // outermost first

    bool isRoll() const { return pageSize.height() <= 0; }
    bool isEmpty() const;
};

QString bandName(Band::Kind kind);

// Parses template text. False with a Portuguese reason in *error (line and
// column included) when the text is not a valid template.
bool parseTemplate(const QByteArray &xml, Template *out, QString *error);

} // namespace vellamar::report
