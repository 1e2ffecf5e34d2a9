// TFormCheckIn: starts a stay in a free room ("Iniciar Período").
#pragma once

#include "gui/app/titledwindow.h"

#include "core/agreements/agreementreport.h"
#include "core/agreements/agreementstays.h"
#include "core/main/reservations.h"

#include <QDateTime>
#include <QLatin1StringView>
#include <optional>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace vellamar {
class Database;
}

namespace vellamar::gui {

class SearchPanel;

class TFormCheckIn : public TitledWindow
{
    Q_OBJECT
public:
    // The object names of this window's controls: the window sets them,
    // tests and the settings kept on each workstation find controls by them.
    struct Names
    {
        static constexpr QLatin1StringView window{"TFormCheckIn"};
        static constexpr QLatin1StringView roomCode{"Label11"};
        static constexpr QLatin1StringView roomName{"Label4"};
        static constexpr QLatin1StringView date{"LabelData"};
        static constexpr QLatin1StringView time{"LabelHora"};
        static constexpr QLatin1StringView guestOrPlate{"edtHospede"};
        static constexpr QLatin1StringView agreement{"ComboConvenio"};
        static constexpr QLatin1StringView guestSearch{"PesquisaHospede"};
        static constexpr QLatin1StringView guest{"LabelHospede"};
        static constexpr QLatin1StringView reservation{"LabelReserva"};
        static constexpr QLatin1StringView close{"SpeedButton4"};
        static constexpr QLatin1StringView confirm{"BitBtn3"};
    };

    TFormCheckIn(Database &db, const QString &code, const QString &nome, QWidget *parent = nullptr);

    // The moment the confirmation writes (taken when the window is shown).
    QDateTime moment() const { return m_moment; }
    void setMoment(const QDateTime &moment);

    // The agreement and guest the stay is entered under; none when no
    // agreement is chosen (or no guest picked yet).
    std::optional<agreements::AgreementStay> agreementStay() const;

    // Checks in the guest of a reservation for today: the guest's name
    // filled in, the reservation shown and marked used with the check-in.
    void useReservation(const ResSpan &span);
    int reservation() const { return m_reservation; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    void checkIn();
    // Lines left on the room by no stay: shown, and removed on the
    // operator's word; false when the check-in must not go on.
    bool settleLeftovers();
    void agreementChanged(int index);
    void guestPicked();

    Database &m_db;
    QString m_code;
    QDateTime m_moment;
    bool m_shown = false;
    QLabel *m_data = nullptr;
    QLabel *m_hora = nullptr;
    QLineEdit *m_hospedePlaca = nullptr; // guest's name or car plate, optional
    QList<agreements::Agreement> m_agreements;
    QComboBox *m_convenio = nullptr;
    SearchPanel *m_hospedes = nullptr;
    QLabel *m_hospede = nullptr;
    int m_cliente = 0; // the guest picked (CLIENTES.ID); 0: none
    QLabel *m_reserva = nullptr;
    int m_reservation = 0; // RESERVATION.RES_ID checked in; 0: none
};

} // namespace vellamar::gui
