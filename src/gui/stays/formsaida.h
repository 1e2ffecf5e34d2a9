// TFormSaida: the account of an occupied room ("Finalizar / Conferir
// Quarto"): the stay priced up to now, the consumption, the exit coupon and
// the way to payment, or to another room ("F6-Trocar Apartamento").
#pragma once

#include "core/app/clock.h"
#include "core/stays/checkout.h"
#include "core/stays/consumption.h"
#include "gui/app/titledwindow.h"
#include "report/data.h"

#include <QLatin1StringView>

class QLabel;
class QTableWidget;

namespace vellamar {
class Database;
}

namespace vellamar::gui {

class TFormSaida : public TitledWindow
{
    Q_OBJECT
public:
    // The object names of this window's controls: the window sets them,
    // tests and the settings kept on each workstation find controls by them.
    struct Names
    {
        static constexpr QLatin1StringView window{"TFormSaida"};
        static constexpr QLatin1StringView roomCode{"Label11"};
        static constexpr QLatin1StringView roomName{"Label4"};
        static constexpr QLatin1StringView entryDate{"LabelEntrada"};
        static constexpr QLatin1StringView entryTime{"LabelHoraEntrada"};
        static constexpr QLatin1StringView exitDate{"LabelSaida"};
        static constexpr QLatin1StringView exitTime{"LabelHoraSaida"};
        static constexpr QLatin1StringView guestOrPlate{"LabelHospedePlaca"};
        static constexpr QLatin1StringView stay{"LabelPermanencia"};
        static constexpr QLatin1StringView duration{"LabelDuracao"};
        static constexpr QLatin1StringView minimum{"LabelMinima"};
        static constexpr QLatin1StringView charged{"LabelCobrar"};
        static constexpr QLatin1StringView stayLine{"LabelEstadia"};
        static constexpr QLatin1StringView agreementFeeLine{"LabelTaxaConvenio"};
        static constexpr QLatin1StringView extraLine{"LabelExcedente"};
        static constexpr QLatin1StringView addProduct{"SpeedButton9"};
        static constexpr QLatin1StringView consumptionGrid{"DBGrid1"};
        static constexpr QLatin1StringView consumptionTotal{"LabelTotalConsumo"};
        static constexpr QLatin1StringView grandTotal{"LabelTotalGeral"};
        static constexpr QLatin1StringView close{"SpeedButton4"};
        static constexpr QLatin1StringView printCoupon{"BitBtn1"};
        static constexpr QLatin1StringView checkOut{"BitBtn3"};
        static constexpr QLatin1StringView transfer{"btnTrocarApto"};
        static constexpr QLatin1StringView refresh{"BitBtn2"};
    };

    TFormSaida(Database &db, const QString &code, const QString &nome, QWidget *parent = nullptr);

    // FormShow's work: prices the stay up to now. False (after telling the
    // operator why) when the room cannot be checked out.
    bool load(const QDateTime &now = clock::now());

    const stays::CheckOutView &view() const { return m_view; }
    const stays::AccountRecord &record() const { return m_view.record; }
    Money consumptionTotal() const { return m_consumption.total; }
    Money total() const;
    int nota() const { return m_nota; }
    // The stay this window shows: its lines are written only while the
    // room still holds it.
    stays::StayKey stayKey() const;

    // The exit coupon's sources: the account record, the room's lines and
    // the company row.
    report::DataSources couponData(const ResultSet &empresa) const;

    void refreshConsumption(); // refresh the consumption
    void deleteLineOnActionCell(int row, int column);
    void addProduct();         // "F3-Incluir Produto"
    void printCoupon();        // "Imprimir Cupom"
    void checkOut();           // "Check-out / Pagamento"
    void btnTrocarAptoClick(); // "F6-Trocar Apartamento"

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool settleNote();
    // Asks "Deseja excluir este registro?" and removes the grid's line row.
    void excluirLinha(int row);

    Database &m_db;
    QString m_code;
    QString m_nome;
    stays::CheckOutView m_view;
    stays::ConsumptionList m_consumption;
    int m_nota = 0;
    QTableWidget *m_grid = nullptr;
    QLabel *m_entrada = nullptr, *m_horaEntrada = nullptr, *m_saida = nullptr, *m_horaSaida = nullptr;
    QLabel *m_permanencia = nullptr, *m_duracao = nullptr, *m_minima = nullptr, *m_cobrar = nullptr;
    QLabel *m_estadia = nullptr, *m_excedente = nullptr;
    QLabel *m_taxa = nullptr; // the agreement's fee, shown only when the stay has one
    QLabel *m_totalConsumo = nullptr, *m_totalGeral = nullptr;
};

} // namespace vellamar::gui
