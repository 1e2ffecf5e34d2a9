// TFormTrocaApto ("Trocar Apartamento"): moves the stay of an occupied room
// to a free one. The operator picks the room in a list (arrows, or typing
// its code) and sees what the stay costs so far in either room; confirming
// moves the stay, its consumption and its entry moment.
#pragma once

#include "core/app/clock.h"
#include "core/stays/transfer.h"
#include "gui/app/titledwindow.h"

#include <QDateTime>
#include <QLatin1StringView>
#include <QList>
#include <QString>

#include <optional>

class QLabel;
class QListWidget;
class QPushButton;

namespace vellamar {
class Database;
}

namespace vellamar::gui {

class TFormTrocaApto : public TitledWindow
{
    Q_OBJECT
public:
    // The object names of this window's controls: the window sets them,
    // tests and the settings kept on each workstation find controls by them.
    struct Names
    {
        static constexpr QLatin1StringView window{"TFormTrocaApto"};
        static constexpr QLatin1StringView fromRoom{"lblOrigem"};
        static constexpr QLatin1StringView rooms{"lstQuartos"};
        static constexpr QLatin1StringView comparison{"lblComparacao"};
        static constexpr QLatin1StringView close{"btnRetornar"};
        static constexpr QLatin1StringView confirm{"btnConfirmar"};
    };

    TFormTrocaApto(Database &db, const QString &code, QWidget *parent = nullptr);

    // Reads the free rooms and compares the first one. False (after telling
    // the operator) when no room is free or they cannot be read: the window
    // is then not to be shown.
    bool load(const QDateTime &now = clock::now());

    // The room the stay went to (after a transfer), else empty.
    QString movedTo() const { return m_movedTo; }
    // The comparison shown for the chosen room; nullopt when it could not be made.
    const std::optional<stays::TransferPreview> &preview() const { return m_preview; }

    void btnConfirmarClick();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    // Fills the list; false when no room is free (or on a failure), after
    // telling the operator.
    bool fillRooms(const QString &keep = QString());
    void compare();
    QString chosenCode() const;
    // Moves to the first room whose code matches what was typed so far;
    // false when none does.
    bool seekTyped();

    Database &m_db;
    QString m_code;
    QDateTime m_now;
    QList<stays::FreeRoom> m_rooms;
    std::optional<stays::TransferPreview> m_preview;
    QString m_typed;
    QString m_movedTo;
    QListWidget *m_list = nullptr;
    QLabel *m_comparacao = nullptr;
    QPushButton *m_confirmar = nullptr;
};

} // namespace vellamar::gui
