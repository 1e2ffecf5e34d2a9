#include "core/agreements/agreementstays.h"

#include "core/app/database.h"
#include "core/app/refusal.h"
#include "core/app/text.h"
#include "core/registries/guests.h"

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace vellamar::agreements {

ResultSet guestsMatching(Database &db, const QString &typed, int limit)
{
    const QString text = trimCtl(typed);
    QStringList forms = registries::cpfStoredForms(text);
    while (forms.size() < 3)
        forms << forms.value(0);
    // The first digits of a CPF (three at least, dots and dash or not)
    // find the guests whose CPF starts with them, kept as digits or, as
    // older workstations kept it, with dots and dash.
    const QString digits = registries::cpfAsTyped(text);
    const bool prefix = digits.size() >= 3 && digits.size() < 11
        && std::all_of(digits.cbegin(), digits.cend(), [](QChar c) { return c.isDigit(); });
    // A CPF found comes first (rank 0), then CPFs starting with the digits,
    // then the names, by name.
    const QString sql =
        u"select first %1 ID, NOME, CNPJ from CLIENTES "
        "where CNPJ in (:cpf1, :cpf2, :cpf3) or CNPJ starting with :inicio or CNPJ starting with :pontuado "
        "or %2 like :padrao escape '\\' "
        "order by case when CNPJ in (:cpf1, :cpf2, :cpf3) then 0 "
        "when CNPJ starting with :inicio or CNPJ starting with :pontuado then 1 else 2 end, "
        "NOME, ID"_s.arg(qMax(limit, 1)).arg(searchColumn(u"NOME"_s));
    // Nothing typed: no CPF to look for (a guest without one is no match).
    const QVariant none(QMetaType(QMetaType::QString));
    return db.select(sql, {{"cpf1", text.isEmpty() ? none : QVariant(forms.at(0))},
                           {"cpf2", text.isEmpty() ? none : QVariant(forms.at(1))},
                           {"cpf3", text.isEmpty() ? none : QVariant(forms.at(2))},
                           {"inicio", prefix ? QVariant(digits) : none},
                           {"pontuado", prefix ? QVariant(registries::cpfDottedPrefix(digits)) : none},
                           {"padrao", likeContaining(text)}});
}

void openAgreementStay(Database &db, int nota, const QString &code, const QDate &entrada, const AgreementStay &stay)
{
    // Both rows are locked: deleting the agreement or the guest waits for
    // this stay and then finds it, or this check-in waits for the deletion
    // and finds them gone.
    const ResultSet agreement =
        db.select(u"select TAXA from TIPORESERVA where ID = :id with lock"_s, {{"id", stay.convenio}});
    if (agreement.isEmpty())
        throw Refusal(u"O convênio escolhido não está mais cadastrado. O check-in não foi feito."_s);
    const ResultSet guest = db.select(u"select ID from CLIENTES where ID = :id with lock"_s, {{"id", stay.cliente}});
    if (guest.isEmpty())
        throw Refusal(u"O hóspede escolhido não está mais cadastrado. O check-in não foi feito."_s);
    const ResultSet rate = db.select(u"select C.VALOR from QUARTOS Q left join CATEGORIA C on C.ID = Q.CATEGORIA "
                                     "where Q.CODIGO = :codigo"_s,
                                     {{"codigo", code}});
    db.exec(u"insert into RESERVA (ID, CLIENTE, QUARTO, ENTRADA, CHECKIN, CONVENIO, DIARIA, TAXAS) "
            "values (:id, :cliente, :quarto, :entrada, 1, :convenio, :diaria, :taxas)"_s,
            {{"id", nota},
             {"cliente", stay.cliente},
             {"quarto", code},
             {"entrada", entrada},
             {"convenio", stay.convenio},
             {"diaria", rate.isEmpty() ? 0.0 : rate.number(0, u"VALOR"_s)},
             {"taxas", agreement.number(0, u"TAXA"_s)}});
}

Money agreementFee(Database &db, int nota, const QString &code)
{
    if (nota <= 0)
        return {};
    return Money::fromVariant(db.scalar(u"select TAXAS from RESERVA where ID = :id and QUARTO = :quarto and CHECKIN = 1"_s,
                                        {{"id", nota}, {"quarto", code}}));
}

bool closeAgreementStay(Database &db, int nota, const QString &code, const QDate &saida, const QString &historico,
                        const std::optional<Money> &estadia)
{
    if (nota <= 0)
        return false;
    const int closed = db.exec(u"update RESERVA set CHECKIN = 2, SAIDA = :saida, ESTADIA = :estadia "
                               "where ID = :id and QUARTO = :quarto and CHECKIN = 1"_s,
                               {{"saida", saida},
                                {"estadia", estadia ? estadia->toVariant() : QVariant(QMetaType::fromType<double>())},
                                {"id", nota},
                                {"quarto", code}});
    if (closed < 1)
        return false;
    db.exec(u"update FINANCEIRO set RESERVA = :id, CREDITO = VALOR "
            "where NOTA = :id and HISTORICO = :historico and RESERVA is null"_s,
            {{"id", nota}, {"historico", historico}});
    return true;
}

bool moveAgreementStay(Database &db, int nota, const QString &from, const QString &to)
{
    if (nota <= 0)
        return false;
    return db.exec(u"update RESERVA set QUARTO = :para, DIARIA = coalesce((select first 1 C.VALOR from QUARTOS Q "
                   "join CATEGORIA C on C.ID = Q.CATEGORIA where Q.CODIGO = :para), 0) "
                   "where ID = :id and QUARTO = :de and CHECKIN = 1"_s,
                   {{"para", to}, {"id", nota}, {"de", from}})
        > 0;
}

} // namespace vellamar::agreements
