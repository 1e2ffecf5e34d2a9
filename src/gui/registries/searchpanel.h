// The name search every look-up shares: an upper-case entry and a list
// re-filled on every change of the text with the first N matches by name.
// A double click, Enter in the list (or, where asked, any character typed
// in it) picks the current result; the owner decides what a pick does.
#pragma once

#include "core/app/resultset.h"

#include <QLatin1StringView>
#include <QWidget>
#include <functional>

class QLabel;
class QLineEdit;
class QTableWidget;
class QToolButton;

namespace vellamar::gui {

class SearchPanel : public QWidget
{
    Q_OBJECT
public:
    // The object names of this panel's controls: the panel sets them,
    // tests and the settings kept on each workstation find controls by them.
    // An owner may rename the panel and its list (see registrywidgets.h).
    struct Names
    {
        static constexpr QLatin1StringView panel{"SearchPanel"};
        static constexpr QLatin1StringView caption{"LabelPesquisa"};
        static constexpr QLatin1StringView close{"FecharPesquisa"};
        static constexpr QLatin1StringView entry{"Edit1"};
        static constexpr QLatin1StringView error{"LabelErroPesquisa"};
        static constexpr QLatin1StringView list{"DBGrid1"};
    };

    struct Column
    {
        enum Format { Text, Number, Money };
        QString column; // in the fetched rows
        QString title;  // list header
        Format format = Text;
    };
    // Gives the rows for the typed text, at most limit of them. May throw
    // DbError: the list is then emptied and the failure shown in the panel.
    using Fetch = std::function<ResultSet(const QString &typed, int limit)>;

    // caption: the text over the entry (empty: none). closeButton: a button
    // at the right of the caption that hides the panel.
    SearchPanel(QList<Column> columns, Fetch fetch, QWidget *parent = nullptr, const QString &caption = {},
                bool closeButton = false);

    static constexpr int kDefaultLimit = 78;
    void setLimit(int limit) { m_limit = limit; }
    // A single click on a row picks it too (a pick list; Enter and a
    // double click always do).
    void setPickOnClick(bool on) { m_pickOnClick = on; }
    int limit() const { return m_limit; }
    // A character typed in the list picks (registries); off by default.
    void setPickOnTypedCharacter(bool on) { m_pickOnChar = on; }
    // The column the list's current cell stands in (the name).
    void setNameColumn(int column) { m_nameColumn = column; }

    QLineEdit *entry() const { return m_entry; }
    QTableWidget *list() const { return m_list; }
    QLabel *errorLabel() const { return m_error; }
    QToolButton *closeButton() const { return m_close; }

    // Re-runs the search for the entry's text.
    void refresh();
    // Empties the entry, lists the first rows, puts the focus in the entry.
    void start();

    // The current result (the first when none was chosen); -1 when empty.
    int currentRow() const;
    QVariant currentValue(const QString &column) const;
    const ResultSet &results() const { return m_rows; }

signals:
    void picked();
    // Esc in the entry or the list.
    void escapePressed();
    void searchFailed(const QString &message);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QList<Column> m_columns;
    Fetch m_fetch;
    int m_limit = kDefaultLimit;
    bool m_pickOnClick = false;
    bool m_pickOnChar = false;
    int m_nameColumn = 1;
    QLineEdit *m_entry = nullptr;
    QTableWidget *m_list = nullptr;
    QLabel *m_error = nullptr;
    QToolButton *m_close = nullptr;
    ResultSet m_rows;
};

} // namespace vellamar::gui
