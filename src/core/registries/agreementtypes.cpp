/*
 * Builds the table's description once, on the first call, through a static initialised by a
 * lambda, and returns the same object on every later call. referencedBy names RESERVA.CONVENIO as
 * the column whose rows refer to a type.
 */
#include "core/registries/agreementtypes.h"

using namespace Qt::Literals::StringLiterals;

namespace vellamar::registries {

const TableSpec &agreementTypesTable()
{
    static const TableSpec tableSpec = [] {
        TableSpec t = keyedTable(u"TIPORESERVA"_s);
        const Field id = keyField(u"Codigo"_s);
        const Field nome = nameField(u"Descrição"_s, 40, u"DESCRIÇÂO"_s);
        const Field contato = textField(u"CONTATO"_s, u"Contato"_s, 40, u"DBEdit3"_s);
        const Field fone = textField(u"FONE"_s, u"Telefone"_s, 20, u"DBEdit4"_s);
        // The fee's entry is the window's own (comma keys only).
        const Field taxa = makeField(u"TAXA"_s, u"Taxa"_s, FieldKind::Money);
        Field obs = makeField(u"OBS"_s, u"Observações"_s, FieldKind::Memo, u"DBMemo1"_s);
        // Notes are capped at a length of 2000.
        obs.maxLength = 2000;
        t.fields = {id, nome, contato, fone, taxa, obs};
        t.referencedBy = {{u"RESERVA"_s, u"CONVENIO"_s, u"reserva(s)"_s}};
        return t;
    }();
    return tableSpec;
}

} // namespace vellamar::registries
