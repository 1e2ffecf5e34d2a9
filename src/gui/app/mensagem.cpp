/*
 * Builds the program's frameless message dialog and sizes it to its text. The constructor measures
 * the text with countLines, makes the text area that many LineHeight rows tall, and grows the
 * dialog and lowers the buttons by the same amount. A click stores "S" or "N" as the answer, which
 * otherwise keeps the message text; showEvent centres the dialog once shown.
 */
#include "gui/app/mensagem.h"

#include "core/app/text.h"
#include "gui/app/titledwindow.h"

#include <QApplication>
#include <QLabel>
#include <QScreen>
#include <QPushButton>
#include <QTextEdit>
#include <QTextLayout>

using namespace Qt::Literals::StringLiterals;

namespace vellamar::gui {

namespace {
// Gap left and right of the text area inside the dialog: with DialogWidth 460 the area is 440
// wide.
constexpr int MemoMargin = 10;
}

int TFormMensagem::countLines(const QString &text, const QFont &font, int width)
{
    int lines = 0;
    // Line breaks are normalised first, so a "\r\n" counts as one break and leaves no stray "\r"
    // in the paragraph.
    const QStringList paragraphs = QString(text).replace(u"\r\n"_s, u"\n"_s).split(QLatin1Char('\n'));
    for (const QString &p : paragraphs) {
        QTextLayout layout(p, font);
        QTextOption opt(Qt::AlignHCenter);
        opt.setWrapMode(QTextOption::WordWrap);
        layout.setTextOption(opt);
        layout.beginLayout();
        int n = 0;
        // Each created line is given the wrap width, and lines are created until the paragraph's
        // text runs out, so n ends as its wrapped line count.
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLineWidth(width);
            ++n;
        }
        layout.endLayout();
        // An empty paragraph still takes one row.
        lines += qMax(1, n);
    }
    return qMax(1, lines);
}

TFormMensagem::TFormMensagem(const QString &title, const QString &text, const QString &kind, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint), m_answer(text)
{
    setObjectName(Names::window);
    setModal(true);
    const QString shownTitle = upperWhole(trimCtl(title));
    setWindowTitle(shownTitle);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(0xee, 0xf1, 0xf4));
    setPalette(pal);
    setStyleSheet(u"QDialog#%1 { border: 3px solid rgb(128,128,128); }"_s.arg(Names::window));

    m_title = new QLabel(shownTitle, this);
    m_title->setObjectName(Names::title);
    m_title->setAlignment(Qt::AlignCenter);
    m_title->setAutoFillBackground(true);
    QPalette tp = m_title->palette();
    tp.setColor(QPalette::Window, TitledWindow::headerColor());
    tp.setColor(QPalette::WindowText, Qt::white);
    m_title->setPalette(tp);
    QFont tf = m_title->font();
    tf.setBold(true);
    tf.setPixelSize(21);
    m_title->setFont(tf);
    m_title->setGeometry(0, 0, DialogWidth, 41);

    m_memo = new QTextEdit(this);
    m_memo->setObjectName(Names::text);
    m_memo->setReadOnly(true);
    m_memo->setFrameShape(QFrame::NoFrame);
    m_memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_memo->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_memo->viewport()->setAutoFillBackground(false);
    m_memo->setStyleSheet(u"QTextEdit { background: transparent; }"_s);
    QFont mf = m_memo->font();
    mf.setPixelSize(16);
    m_memo->setFont(mf);
    const int memoWidth = DialogWidth - 2 * MemoMargin;
    // Measured at 432 pixels, 8 narrower than the 440-pixel area.
    m_lines = countLines(text, mf, memoWidth - 8);
    m_memo->setPlainText(QString(text).replace(u"\r\n"_s, u"\n"_s));
    // Alignment applies to the selected blocks, so every paragraph is selected, centred, and then
    // the selection is cleared.
    m_memo->selectAll();
    m_memo->setAlignment(Qt::AlignHCenter);
    QTextCursor c = m_memo->textCursor();
    c.clearSelection();
    m_memo->setTextCursor(c);
    // Example: 3 lines give a 63-pixel area (69 with the extra 6), placed 20 below the 41-pixel
    // title band, in a dialog 213 high.
    const int memoHeight = LineHeight * m_lines;
    m_memo->setGeometry(MemoMargin, 41 + 20, memoWidth, memoHeight + 6);
    m_memo->setFocusPolicy(Qt::NoFocus);

    const int height = memoHeight + ExtraHeight;
    setFixedSize(DialogWidth, height);

    m_btn1 = new QPushButton(this);
    m_btn1->setObjectName(Names::confirm);
    m_btn2 = new QPushButton(u"Não"_s, this);
    m_btn2->setObjectName(Names::decline);
    // Buttons sit 14 above the bottom edge: in that 213-high dialog at y 157, "Sim"/"Ok" at x 304
    // on the right and "Não" at x 16.
    m_btn1->setGeometry(DialogWidth - 140 - 16, height - 42 - 14, 140, 42);
    m_btn2->setGeometry(16, height - 42 - 14, 140, 42);
    // Kind "1" leaves only the Ok button; any other kind asks Sim/Não.
    if (kind == u"1"_s) {
        m_btn1->setText(u"Ok"_s);
        m_btn2->hide();
    } else {
        m_btn1->setText(u"Sim"_s);
    }
    // "2N": a question that removes something; "Não" is the default.
    QPushButton *preferred = kind == u"2N"_s ? m_btn2 : m_btn1;
    preferred->setDefault(true);
    preferred->setFocus();
    setTabOrder(m_btn1, m_btn2);
    connect(m_btn1, &QPushButton::clicked, this, [this] {
        m_answer = u"S"_s;
        accept();
    });
    connect(m_btn2, &QPushButton::clicked, this, [this] {
        m_answer = u"N"_s;
        reject();
    });
}

void TFormMensagem::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    centreOnOwner(this);
}

} // namespace vellamar::gui
