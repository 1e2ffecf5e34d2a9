// TFormMensagem: the program's own message dialog. A grey title band, the
// centred text, and "Ok" or "Sim"/"Não". Shown only through Prompts.
#pragma once

#include <QDialog>
#include <QLatin1StringView>

class QLabel;
class QPushButton;
class QTextEdit;

namespace vellamar::gui {

class TFormMensagem : public QDialog
{
    Q_OBJECT
public:
    // The object names of this window's controls: the window sets them,
    // tests and the settings kept on each workstation find controls by them.
    struct Names
    {
        static constexpr QLatin1StringView window{"TFormMensagem"};
        static constexpr QLatin1StringView title{"Panel4"};
        static constexpr QLatin1StringView text{"Memo1"};
        static constexpr QLatin1StringView confirm{"BitBtn1"}; // "Ok" or "Sim"
        static constexpr QLatin1StringView decline{"BitBtn2"}; // "Não"
    };

    static constexpr int LineHeight = 21;
    static constexpr int ExtraHeight = 150;
    static constexpr int DialogWidth = 460;

    TFormMensagem(const QString &title, const QString &text, const QString &kind,
                  QWidget *parent = nullptr);

    // "S" for Sim/Ok, "N" for Não, the message itself when closed otherwise.
    QString resposta() const { return m_answer; }
    int displayedLines() const { return m_lines; }

    // Lines the text takes in the text area (wrapped lines count).
    static int countLines(const QString &text, const QFont &font, int width);

protected:
    // Centred on the window it belongs to (the screen when none).
    void showEvent(QShowEvent *event) override;

private:
    QString m_answer;
    int m_lines = 1;
    QLabel *m_title = nullptr;
    QTextEdit *m_memo = nullptr;
    QPushButton *m_btn1 = nullptr;
    QPushButton *m_btn2 = nullptr;
};

} // namespace vellamar::gui
